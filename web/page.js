// The page as a phone app, before the game starts (a --pre-js of index.js): the address's
// options, the save folder in IndexedDB, leaving and coming back, the back button and the
// notches. The game reads all of it through Module.page (web/library_page.js).
//
// Options: ?trace prints the game's events to the console, ?seed=N fixes its random source, ?bot
// (or ?bot=skilled) lets the game's own bot fight, ?renderer=software draws without WebGL,
// ?dpr=N draws at most N pixels per CSS pixel (1 to 4, default 2). Anything else is told and
// left aside.
(function () {
  const SAVE_DIR = "/save";
  const OPTIONS = ["trace", "seed", "bot", "renderer", "dpr"];
  // A write-back that has not ended by then is taken as refused.
  const SYNC_TIMEOUT_MS = 5000;
  // Waits before trying a refused write-back again, the last repeating.
  const RETRY_MS = [2000, 5000, 15000, 30000];
  const DEFAULT_PIXEL_RATIO_CAP = 2;

  const query = new URLSearchParams(location.search);
  const notices = [];
  const args = [];
  for (const key of new Set(query.keys()))
    if (!OPTIONS.includes(key)) notices.push(`Unknown page option "${key}" left aside (options: ${OPTIONS.join(", ")}).`);
  if (query.has("trace")) args.push("--trace", "/dev/stdout");
  if (query.has("seed")) {
    if (/^\d{1,19}$/.test(query.get("seed"))) args.push("--seed", query.get("seed"));
    else notices.push(`?seed= takes a whole number, not "${query.get("seed")}": left aside.`);
  }
  if (query.has("bot")) {
    if (["", "skilled"].includes(query.get("bot"))) args.push("--bot", ...(query.get("bot") ? ["skilled"] : []));
    else notices.push(`?bot takes nothing or "skilled", not "${query.get("bot")}": left aside.`);
  }
  let pixelRatioCap = DEFAULT_PIXEL_RATIO_CAP;
  if (query.has("dpr")) {
    const cap = Number(query.get("dpr"));
    if (query.get("dpr") !== "" && cap >= 1 && cap <= 4) pixelRatioCap = cap;
    else notices.push(`?dpr= takes a number from 1 to 4, not "${query.get("dpr")}": drawing at most ${DEFAULT_PIXEL_RATIO_CAP}.`);
  }
  args.push("--size", Math.max(64, innerWidth) + "x" + Math.max(64, innerHeight));
  Module.arguments = args;

  // --- the save folder ----------------------------------------------------------------------
  // "idb": read back from IndexedDB and written back after each change; "memory": kept only while
  // the page is open (no IndexedDB, or what is there could not be read and must not be overwritten).
  let storage = "idb";
  let syncing = false, again = false, failing = "", retries = 0, retryTimer = 0;

  const page = {
    pixelRatioCap,
    notices,
    storageNote: "",
    // Why the last write-back was refused, until one gets through ("" then).
    unsaved: () => failing,
    covered: () => portrait.matches,
    takeBack,
    answerBack,
    safeArea,
    keepSaves,
  };
  Module.page = page;

  // Calls `start(done)` and hands `done`'s error to `then`, or a time-out's once `ms` pass.
  function withTimeout(start, ms, then) {
    let over = false;
    const timer = setTimeout(() => finish(new Error("timeout")), ms);
    const finish = (err) => {
      if (over) return;
      over = true;
      clearTimeout(timer);
      then(err);
    };
    try { start(finish); } catch (err) { finish(err); }
  }

  function describe(err) {
    const name = (err && err.name) || "";
    if (err && err.message === "timeout") return "the browser's storage did not answer";
    if (name === "QuotaExceededError" || /quota/i.test(String(err && err.message))) return "the browser's storage is full";
    return "the browser's storage refused it" + (name ? ` (${name})` : "");
  }

  function inMemory(why) {
    storage = "memory";
    page.storageNote = "Storage: none, progress lasts until the page closes";
    notices.push(`${why}: playing with a save kept only while this page is open.`);
  }

  function mountSave() {
    FS.mkdir(SAVE_DIR);
    ENV.VALDRIN_SAVE_DIR = SAVE_DIR;
    if (query.get("renderer")) ENV.SDL_RENDER_DRIVER = query.get("renderer");
    let idb = null;
    try { idb = typeof indexedDB === "undefined" ? null : indexedDB; } catch (err) { idb = null; }
    if (!idb) return inMemory("This browser gives the page no storage");
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency("save");
    withTimeout((done) => FS.syncfs(true, done), SYNC_TIMEOUT_MS, (err) => {
      // Writing back over a save that could not be read would lose it: it stays as it is.
      if (err) inMemory(`The saved game could not be read back (${describe(err)})`);
      else askToKeep();
      removeRunDependency("save");
    });
  }
  Module.preRun = [].concat(Module.preRun || [], [mountSave]);

  // The browser may clear a page's storage when space runs short, unless it agreed to keep it.
  function askToKeep() {
    const s = navigator.storage;
    // Said until the browser answers, which it may never do (a prompt nobody sees).
    page.storageNote = "Storage: the browser may clear it";
    if (!s || !s.persist) return;
    s.persisted()
      .then((kept) => kept || s.persist())
      .then((kept) => { page.storageNote = kept ? "Storage: kept by the browser" : "Storage: the browser may clear it"; })
      .catch(() => {});
  }

  function keepSaves() {
    if (storage !== "idb" || !Module.calledRun) return;
    if (syncing) { again = true; return; }
    syncing = true;
    clearTimeout(retryTimer);
    withTimeout((done) => FS.syncfs(false, done), SYNC_TIMEOUT_MS, (err) => {
      syncing = false;
      if (err) refused(err);
      else { failing = ""; retries = 0; }
      if (again) { again = false; keepSaves(); }
    });
  }

  // Told once until a write-back gets through again; what was not written stays in the page's
  // folder and goes with the next try.
  function refused(err) {
    const reason = describe(err);
    console.warn("valdrin: the game could not be saved: " + (err && (err.message || err)));
    if (!failing) notices.push(`Progress cannot be saved: ${reason}.`);
    failing = reason;
    retryTimer = setTimeout(keepSaves, RETRY_MS[Math.min(retries++, RETRY_MS.length - 1)]);
  }

  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") keepSaves(); });
  addEventListener("pagehide", keepSaves);
  Module.onGameOver = keepSaves;

  // --- upright ------------------------------------------------------------------------------
  const portrait = matchMedia("(orientation: portrait)");

  // --- the back button ----------------------------------------------------------------------
  // An entry of our own sits on top of the page's: back pops it and the game answers; it acted
  // (closed a popup, paused the fight) and the entry goes back on, or it had nothing to undo and
  // the page leaves. Browsers skip entries made without a touch, so it goes back on at a touch.
  let armed = false, presses = 0;
  const arm = () => {
    if (armed) return;
    armed = true;
    history.pushState({ valdrin: true }, "");
  };
  addEventListener("pointerdown", arm, true);
  addEventListener("touchstart", arm, true);
  addEventListener("popstate", () => {
    if (!armed) return;
    armed = false;
    presses++;
  });
  function takeBack() {
    if (!presses) return false;
    presses--;
    return true;
  }
  function answerBack(acted) {
    if (acted) arm();
    else history.back();
  }

  // --- the notches --------------------------------------------------------------------------
  const probe = document.createElement("div");
  probe.style.cssText = "position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;" +
    "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
  document.body.appendChild(probe);
  let insets = null;
  const measure = () => {
    const s = getComputedStyle(probe);
    insets = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom].map((v) => parseFloat(v) || 0);
  };
  addEventListener("resize", () => { insets = null; });
  function safeArea() {
    if (!insets) measure();
    return insets;
  }
})();
