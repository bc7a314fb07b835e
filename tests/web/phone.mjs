// The browser build as a phone app, on a 932x430 phone at pixel ratio 3 with touch: the canvas
// drawn at the capped ratio (and at ?dpr=3), frame times at 1x, 4x and 6x CPU throttling, a
// hidden page pausing the fight, the back button (pauses a fight, closes a popup, leaves from the
// home screen), the notch's safe area, vibration with and without navigator.vibrate, and storage
// in trouble: storage full, no IndexedDB, a folder where the save should be, bad page options.
// `t` is the driver's: its checks, its DevTools connection and the game's trace events.
export async function phoneChecks(t) {
  const { opts, check, send, sleep, open, tap, nextFrame, screenshot, savedValues, events, waitFor } = t;

  // A dpr-3 phone held sideways, in CSS pixels.
  const DENSE = { width: 932, height: 430, ratio: 3 };

  async function densePhone(safe = null) {
    await send("Emulation.setDeviceMetricsOverride", {
      width: DENSE.width, height: DENSE.height, deviceScaleFactor: DENSE.ratio, mobile: true,
      screenOrientation: { type: "landscapePrimary", angle: 90 },
    });
    await send("Emulation.setSafeAreaInsetsOverride", { insets: safe ?? {} }).catch(() => {});
  }

  const evaluate = async (expression, awaitPromise = false) =>
    (await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise })).result.value;

  // Taps at fractions of the dense phone's screen.
  const tapAt = (fx, fy) => tap(DENSE.width * fx, DENSE.height * fy);

  async function playDense() {
    const from = events.length;
    await tapAt(0.88, 0.87);
    return await waitFor((e) => e.ev === "level_start", 15000, from);
  }

  // The page's own frame times over `ms`, from requestAnimationFrame.
  async function frameTimes(ms) {
    return await evaluate(`new Promise((done) => {
      const times = [];
      let last = 0;
      const end = performance.now() + ${ms};
      // Past the game's timing hook, if any: these callbacks are the measurement, not the game.
      const raf = window.__rawRaf || requestAnimationFrame;
      const step = (now) => {
        if (last) times.push(now - last);
        last = now;
        if (now < end) raf(step); else done(times);
      };
      raf(step);
    })`, true);
  }

  // The bot's fight on the dense phone at `query`: frame rates at 1x, 4x and 6x, the game's own
  // work per animation frame at 4x (its callbacks timed by a hook on requestAnimationFrame), and
  // the longest frame from the home screen through Play at 4x.
  async function fightFigures(query) {
    const { identifier } = await send("Page.addScriptToEvaluateOnNewDocument", {
      source: `window.__busy = [];
        const raf = window.__rawRaf = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (cb) => raf((t) => {
          const s = performance.now(); cb(t); window.__busy.push(performance.now() - s); });`,
    });
    check((await open("trace&seed=4&bot=skilled" + query)) !== null, `the dense phone opens the bot's page${query}`);
    await send("Page.removeScriptToEvaluateOnNewDocument", { identifier });
    await sleep(1000);
    await send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const measuring = frameTimes(8000);
    await sleep(300);
    const started = (await playDense()) !== null;
    const times = await measuring;
    const rateOf = (t) => t.length / (t.reduce((a, b) => a + b, 0) / 1000);
    const fps = {};
    let busy = [];
    for (const rate of [4, 6, 1]) {
      await send("Emulation.setCPUThrottlingRate", { rate });
      await evaluate("window.__busy.length = 0");
      fps[rate] = rateOf(await frameTimes(4000));
      if (rate === 4) busy = (await evaluate("window.__busy.slice()")).sort((a, b) => a - b);
    }
    const at = (share) => busy[Math.min(busy.length - 1, Math.floor(busy.length * share))] ?? Infinity;
    return { started, fps, busy50: at(0.5), busy95: at(0.95), worst: Math.max(...times.slice(1)) };
  }

  // The first notice to the player from `from` on whose text matches, or null within `ms`.
  const told = (from, pattern, ms = 5000) => waitFor((e) => e.ev === "inform" && pattern.test(e.text), ms, from);

  async function densityAndFrames() {
    await densePhone();
    for (const [query, ratio] of [["", 2], ["dpr=3", 3]]) {
      check((await open("trace&seed=3&" + query)) !== null, `the dense phone opens the home screen (${query || "default cap"})`);
      await nextFrame();
      const size = await evaluate(`(() => { const c = document.getElementById("canvas");
        return [c.width, c.height, c.clientWidth, c.clientHeight]; })()`);
      console.log(`canvas at ${query || "the default cap"}: backing ${size[0]}x${size[1]} for ${size[2]}x${size[3]} CSS px`);
      check(size[0] === Math.floor(size[2] * ratio) && size[1] === Math.floor(size[3] * ratio),
        `the canvas's backing is its CSS size times ${ratio} (${query || "the default cap"})`);
    }
    if (opts.shots) {
      await open("trace&seed=3");
      await sleep(1500);
      await screenshot("phone-home");
    }

    // Frame times at 1x, 4x and 6x CPU throttling: the home screen, Play, and a fight by the bot,
    // at the cap and at ?dpr=1. Headless Chromium draws WebGL with SwiftShader, in software, far
    // slower than a phone's GPU, on the same cores as everything else the machine runs: these are
    // figures to read (and README's), not checks that a busy machine would fail at random.
    const capped = await fightFigures("");
    const sparse = await fightFigures("&dpr=1");
    for (const [what, f] of [["at the cap (1864x860)", capped], ["at ?dpr=1 (932x430)", sparse]])
      console.log(`a fight on the dense phone ${what}, drawn by SwiftShader: ${f.fps[1].toFixed(1)} fps at 1x, ` +
        `${f.fps[4].toFixed(1)} at 4x, ${f.fps[6].toFixed(1)} at 6x CPU throttling; the game's frame at 4x: ` +
        `median ${f.busy50.toFixed(1)} ms, 95% ${f.busy95.toFixed(1)} ms; the longest frame around Play at 4x ` +
        `${f.worst.toFixed(0)} ms (the fight's scene is built in one frame; the sounds are made a few ms a frame)`);
    check(capped.started && sparse.started, "Play starts the bot's fight at 4x");
    if (opts.shots) await screenshot("phone-fight");
  }

  async function leavingAndBack() {
    // Hidden: the fight pauses (and saves); visible again, the pause panel waits.
    check((await open("trace&seed=5&bot=skilled")) !== null, "the page opens for leaving and back");
    await playDense();
    await sleep(1500);
    let from = events.length;
    await evaluate(`Object.defineProperty(document, "visibilityState", { get: () => "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange")); 1`);
    const paused = await waitFor((e) => e.ev === "hud.pause", 3000, from);
    await sleep(1500);
    const thrown = events.slice(from).filter((e) => e.ev === "throw" && e.at > (paused?.at ?? 0) + 100).length;
    check(paused !== null && thrown === 0, "a hidden page pauses the fight");
    from = events.length;
    await evaluate(`delete document.visibilityState; document.dispatchEvent(new Event("visibilitychange")); 1`);
    await sleep(1500);
    check(!events.slice(from).some((e) => e.ev === "throw"), "back on the page, the pause panel waits");

    // Back in the fight pauses it; on the home screen it closes the newest popup, then leaves.
    check((await open("trace&seed=5&bot=skilled")) !== null, "the page opens again for the back button");
    await playDense();
    await sleep(1000);
    from = events.length;
    await evaluate("history.back(); 1");
    check((await waitFor((e) => e.ev === "back", 3000, from))?.did === "pause", "back in a fight pauses it");

    check((await open("trace&seed=5")) !== null, "the home screen opens for the back button");
    await sleep(1000);
    await tapAt(0.86, 0.1); // Settings, top right
    await sleep(800);
    if (opts.shots) await screenshot("phone-settings");
    from = events.length;
    await evaluate("history.back(); 1");
    check((await waitFor((e) => e.ev === "back", 3000, from))?.did === "close", "back closes the open popup");
    from = events.length;
    const url = await evaluate("location.href");
    await evaluate("history.back(); 1");
    const last = await waitFor((e) => e.ev === "back", 3000, from);
    await sleep(1000);
    check(last?.did === "nothing" && (await evaluate("location.href")) !== url, "back with nothing open leaves the page");
  }

  // Opens the settings (top right) and flips the music switch (the first row's); its `setting`
  // event, or null.
  async function flipMusic(from) {
    await sleep(500);
    await tapAt(0.86, 0.1);
    if (!(await waitFor((e) => e.ev === "popup_open" && e.name === "PopUpSettings", 5000, from))) return null;
    await sleep(1000); // the popup's opening motion
    for (let tries = 0; tries < 3; ++tries) {
      const at = events.length;
      await tapAt(0.7, 0.326);
      const flipped = await waitFor((e) => e.ev === "setting", 2000, at);
      if (flipped) return flipped;
    }
    return null;
  }

  async function storageTrouble() {
    // Storage full: IndexedDB refuses every write as a full quota does (QuotaExceededError). The
    // game's notice shows, play goes on, and once writes go through again the change that was
    // refused is written and nothing saved before was lost.
    check((await open("trace&seed=6")) !== null, "the page opens before storage fills up");
    const before = await savedValues();
    const { identifier: full } = await send("Page.addScriptToEvaluateOnNewDocument", {
      source: `const put = IDBObjectStore.prototype.put;
        window.__roomAgain = () => { IDBObjectStore.prototype.put = put; };
        IDBObjectStore.prototype.put = function () { throw new DOMException("no room", "QuotaExceededError"); };`,
    });
    let from = events.length;
    check((await open("trace&seed=6")) !== null, "with storage full the home screen opens");
    await send("Page.removeScriptToEvaluateOnNewDocument", { identifier: full });
    // A switch of the settings popup stores its change at once: the first row's, the music.
    const switched = await flipMusic(from);
    const unsaved = await told(from, /Progress cannot be saved/, 10000);
    console.log(`with storage full: ${unsaved ? JSON.stringify(unsaved.text) : "nothing told"}`);
    await evaluate("history.back(); 1");
    // The popup's closing motion and the notice may take the first tap.
    await sleep(1500);
    const fightStart = (await playDense()) ?? (await playDense());
    console.log(`storage full: switched ${switched !== null}, told ${unsaved !== null}, fight ${fightStart !== null}`);
    const onward = await waitFor((e) => e.ev === "spawn", 15000, fightStart ? events.indexOf(fightStart) : from);
    check(switched !== null && unsaved !== null && fightStart !== null && onward !== null,
      "storage full: the notice shows and play goes on");
    await evaluate("window.__roomAgain(); 1");
    // The next try comes at most 30 s after the last refusal.
    let caughtUp = false;
    for (let waited = 0; waited < 40000 && !caughtUp; waited += 1000) {
      await sleep(1000);
      caughtUp = (await evaluate("Module.page.unsaved()")) === "";
    }
    await open("trace&seed=6");
    const after = await savedValues();
    console.log(`the save before storage filled up ${JSON.stringify(before)}, after it ${JSON.stringify(after)}`);
    check(caughtUp && after.gold === before.gold && after.level_key === before.level_key && switched !== null &&
      Number(after.bgm_settings) === (switched.on ? 1 : 0),
    "once storage has room again the refused change is written and nothing saved was lost");

    // No IndexedDB at all: the game starts with a save in memory and says so.
    const { identifier } = await send("Page.addScriptToEvaluateOnNewDocument", {
      source: "Object.defineProperty(window, 'indexedDB', { value: undefined });",
    });
    from = events.length;
    const home = await open("trace&seed=6");
    check(home !== null && (await told(from, /no storage/)) !== null, "without IndexedDB the game starts and says its save lasts only the page");
    await send("Page.removeScriptToEvaluateOnNewDocument", { identifier });

    // A damaged entry (a folder where the save should be) is set aside and the game starts fresh.
    await open("trace&seed=6");
    await evaluate(`new Promise((done) => {
      for (const name of Module.FS.readdir("/save")) if (name.startsWith("save.db")) Module.FS.unlink("/save/" + name);
      Module.FS.mkdir("/save/save.db");
      Module.FS.syncfs(false, () => done(1));
    })`, true);
    from = events.length;
    check((await open("trace&seed=6", true)) !== null, "a folder where the save should be: the home screen opens");
    const aside = await evaluate(`Module.FS.readdir("/save").filter((n) => n.startsWith("save.db.broken-"))`);
    check(aside.length > 0 && (await told(from, /.+/)) !== null, "the damaged entry is set aside and the player told");

    // An unknown page option and a bad value are told in the page.
    from = events.length;
    check((await open("trace&seed=6&dpr=lots&zoom=2")) !== null, "a page with bad options still opens");
    check((await told(from, /Unknown page option "zoom"/)) !== null && (await told(from, /\?dpr= takes a number/)) !== null,
      "an unknown page option and a bad ?dpr= are told in the page");
  }

  async function vibration() {
    // Where the browser vibrates, the fight's hits do as natively; where it cannot, nothing fails.
    const { identifier } = await send("Page.addScriptToEvaluateOnNewDocument", {
      source: "window.__vibrations = []; navigator.vibrate = (ms) => { window.__vibrations.push(ms); return true; };",
    });
    check((await open("trace&seed=7&bot=skilled")) !== null, "the page opens with a vibrator");
    let from = events.length;
    await playDense();
    const shaken = await waitFor((e) => e.ev === "vibrate", 60000, from);
    await sleep(200);
    const calls = await evaluate("window.__vibrations.length");
    check(shaken !== null && calls > 0, "a vibration of the game reaches navigator.vibrate");
    await send("Page.removeScriptToEvaluateOnNewDocument", { identifier });
    const without = await send("Page.addScriptToEvaluateOnNewDocument", {
      source: "Object.defineProperty(Navigator.prototype, 'vibrate', { value: undefined });",
    });
    check((await open("trace&seed=7&bot=skilled")) !== null, "the page opens without a vibrator");
    from = events.length;
    await playDense();
    const later = await waitFor((e) => e.ev === "vibrate", 60000, from);
    const still = await waitFor((e) => e.ev === "throw", 5000, events.indexOf(later ?? events[events.length - 1]));
    check(later !== null && still !== null, "without navigator.vibrate the fight goes on");
    await send("Page.removeScriptToEvaluateOnNewDocument", { identifier: without.identifier });
  }

  async function notch() {
    await densePhone({ left: 48, right: 0, top: 0, bottom: 21 });
    check((await open("trace&seed=3")) !== null, "a notched phone opens the home screen");
    await nextFrame();
    const insets = await evaluate("Module.page.safeArea()");
    check(insets.join() === "48,0,0,21", "the page reads the notch's safe area");
    if (opts.shots) {
      await sleep(1500);
      await screenshot("phone-notch-home");
    }
    await densePhone();
  }

  await densityAndFrames();
  await leavingAndBack();
  await notch();
  await vibration();
  await storageTrouble();
}
