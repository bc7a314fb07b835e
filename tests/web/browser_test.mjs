// The browser build played in headless Chromium as on a phone: a landscape phone viewport with
// touch, driven through the DevTools protocol (Node's own WebSocket; nothing to install).
//
//   node --experimental-websocket tests/web/browser_test.mjs --url URL --native PATH/valdrin
//        [--chromium PATH] [--shots DIR] [--ws PATH/node_modules/ws]
//
// A Node without its own WebSocket (before 20.10) takes the `ws` package given by --ws.
//
// Checks: the home screen renders (compared with the native build's picture of it); a tap on
// Play starts a fight; a drag throws a spear; a fight the game's own skilled bot wins (the page's
// ?bot=skilled) stores gold and level, a reload keeps both and the next fight is at the kept
// level; upright, the "turn your phone" notice covers the game and the fight pauses under it.
// Then how the page travels (tests/web/delivery.mjs): compression, caching, the loading bar, a
// first and a second visit over emulated 4G, installability and an offline start. And the page
// as a phone app (tests/web/phone.mjs): pixel density, frame times, leaving, back, the notch,
// vibration and storage in trouble.
// Prints the time from page load to the home screen's first frame. Exits 0 when all pass.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import { createRequire } from "node:module";
import { deliveryChecks } from "./delivery.mjs";
import { phoneChecks } from "./phone.mjs";
import { traceWaiter } from "./trace_wait.mjs";

const opts = { chromium: "chromium", shots: "" };
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
if (!opts.url || !opts.native) {
  console.error("usage: browser_test.mjs --url URL --native PATH [--chromium PATH] [--shots DIR]");
  process.exit(2);
}

if (opts.shots) mkdirSync(opts.shots, { recursive: true });

const WIDTH = 844, HEIGHT = 390; // a common phone held sideways, in CSS pixels
const work = mkdtempSync(join(tmpdir(), "valdrin-browser-"));
const failures = [];
const check = (ok, what) => {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures.push(what);
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- pictures -------------------------------------------------------------------------------

// RGB pixels of an 8-bit RGB or RGBA PNG without interlacing (what Chromium and SDL write).
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString("ascii", pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error("unsupported PNG");
    } else if (kind === "IDAT") idat.push(data);
    pos += 12 + length;
  }
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const raw = inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let p = src[x];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = p & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 3 + k] = line[x * channels + k];
    [prev, line] = [line, prev];
  }
  return { width, height, rgb: out };
}

// Mean difference per channel (0..255) of two pictures, sampled on the smaller one's grid.
function difference(a, b) {
  const w = Math.min(a.width, b.width), h = Math.min(a.height, b.height);
  let sum = 0, n = 0;
  for (let y = 0; y < h; y += 2)
    for (let x = 0; x < w; x += 2) {
      const ia = (Math.floor((y * a.height) / h) * a.width + Math.floor((x * a.width) / w)) * 3;
      const ib = (Math.floor((y * b.height) / h) * b.width + Math.floor((x * b.width) / w)) * 3;
      for (let k = 0; k < 3; ++k) sum += Math.abs(a.rgb[ia + k] - b.rgb[ib + k]);
      n += 3;
    }
  return sum / n;
}

// --- the browser ----------------------------------------------------------------------------

const profile = join(work, "profile");
const browser = spawn(opts.chromium, [
  // Chromium's sandbox refuses to run as root.
  ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
  "--headless=new", "--no-first-run", "--no-default-browser-check", "--mute-audio",
  "--disable-gpu-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--remote-debugging-port=0", `--user-data-dir=${profile}`, "about:blank",
], { stdio: ["ignore", "ignore", "pipe"] });
// A stopped run takes its browser with it (it would go on drawing at full speed).
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => { browser.kill(); process.exit(1); });
const endpoint = await new Promise((resolve, reject) => {
  let text = "";
  const timer = setTimeout(() => reject(new Error("chromium did not start: " + text)), 30000);
  browser.stderr.on("data", (chunk) => {
    text += chunk;
    const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
    if (m) { clearTimeout(timer); resolve(m[1]); }
  });
  browser.on("exit", (code) => reject(new Error(`chromium exited (${code}): ${text}`)));
});

const Socket = globalThis.WebSocket ?? createRequire(import.meta.url)(opts.ws);
const socket = new Socket(endpoint);
await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
let nextId = 1;
const pending = new Map();
const events = []; // the game's trace lines, as they arrive on the console
const { waitFor, arrived } = traceWaiter(events);
const listeners = new Set(); // see every message, e.g. network events: listen(fn) returns its stop
const listen = (fn) => (listeners.add(fn), () => listeners.delete(fn));
let sessionId;
socket.onmessage = (message) => {
  const msg = JSON.parse(message.data);
  for (const fn of [...listeners]) fn(msg);
  if (msg.id && pending.has(msg.id)) {
    const { resolve, reject } = pending.get(msg.id);
    pending.delete(msg.id);
    if (msg.error) reject(new Error(JSON.stringify(msg.error)));
    else resolve(msg.result);
  } else if (msg.method === "Runtime.exceptionThrown") {
    console.log("page error: " + (msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
  } else if (msg.method === "Runtime.consoleAPICalled") {
    const text = String(msg.params.args[0]?.value ?? "");
    if (!text.startsWith("{")) { if (opts.verbose) console.log("console: " + text); return; }
    try { events.push({ ...JSON.parse(text), at: Date.now() }); } catch { return; }
    arrived();
  }
};
const send = (method, params = {}, session = sessionId) =>
  new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params, ...(session ? { sessionId: session } : {}) }));
  });

async function screenshot(name) {
  const { data } = await send("Page.captureScreenshot", { format: "png" });
  const bytes = Buffer.from(data, "base64");
  if (opts.shots) writeFileSync(join(opts.shots, name + ".png"), bytes);
  return decodePng(bytes);
}

async function touch(type, x, y) {
  await send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
}
async function tap(x, y) {
  await touch("touchStart", x, y);
  await sleep(60);
  await touch("touchEnd", x, y);
}
// Pulls back from (x, y) by (dx, dy) over `steps` moves, then lets go: the throwing gesture.
async function drag(x, y, dx, dy, steps = 16) {
  await touch("touchStart", x, y);
  for (let i = 1; i <= steps; ++i) {
    await sleep(16);
    await touch("touchMove", x + (dx * i) / steps, y + (dy * i) / steps);
  }
  await sleep(16);
  await touch("touchEnd", x + dx, y + dy);
}

async function phone(landscape) {
  await send("Emulation.setDeviceMetricsOverride", {
    width: landscape ? WIDTH : HEIGHT, height: landscape ? HEIGHT : WIDTH, deviceScaleFactor: 1, mobile: true,
    screenOrientation: landscape ? { type: "landscapePrimary", angle: 90 } : { type: "portraitPrimary", angle: 0 },
  });
}

// The save as the page holds it (its folder is read back from IndexedDB at load), read by SQLite.
async function savedValues() {
  const { result } = await send("Runtime.evaluate", {
    returnByValue: true,
    expression: `(() => {
      const files = {};
      for (const name of Module.FS.readdir("/save")) {
        if (!name.startsWith("save.db")) continue;
        const bytes = Module.FS.readFile("/save/" + name);
        let text = "";
        for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
        files[name] = btoa(text);
      }
      return files;
    })()`,
  });
  const dir = mkdtempSync(join(work, "save-"));
  for (const [name, base64] of Object.entries(result.value)) writeFileSync(join(dir, name), Buffer.from(base64, "base64"));
  const out = execFileSync("python3", ["-c", `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(json.dumps({k: v for k, v in db.execute("SELECT key, value FROM save_entries WHERE key IN ('gold', 'level_key', 'bgm_settings')")}))
`, join(dir, "save.db")]);
  return JSON.parse(out.toString());
}

// Waits until the page's animation frame has run once more.
const nextFrame = () =>
  send("Runtime.evaluate", { expression: "new Promise(r => requestAnimationFrame(() => r()))", awaitPromise: true });

// Opens the page at `query` and waits for the home screen; null when it never shows.
async function open(query, reload = false) {
  const from = events.length;
  if (reload) await send("Page.reload", { ignoreCache: false });
  else await send("Page.navigate", { url: opts.url + (opts.url.includes("?") ? "&" : "?") + query });
  return await waitFor((e) => e.ev === "scene_load" && e.name === "MainMenu", 60000, from);
}

// The Play button sits at the bottom right of the home screen; resolves with the fight's
// level_start, or null.
async function play() {
  const from = events.length;
  await tap(WIDTH * 0.88, HEIGHT * 0.87);
  if (!(await waitFor((e) => e.ev === "scene_load" && e.name === "Gameplay", 10000, from))) return null;
  return await waitFor((e) => e.ev === "level_start", 10000, from);
}


let code = 1;
try {
  const { targetInfos } = await send("Target.getTargets", {}, null);
  const page = targetInfos.find((t) => t.type === "page");
  ({ sessionId } = await send("Target.attachToTarget", { targetId: page.targetId, flatten: true }, null));
  await send("Runtime.enable");
  await send("Page.enable");
  await phone(true);
  await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

  // --- the home screen, and a fight by hand --------------------------------------------------
  const started = Date.now();
  const home = await open("trace&seed=1");
  check(home !== null, "the page loads and opens the home screen");
  if (!home) throw new Error("no home screen");
  // The first frame follows the scene's load in the next animation frame.
  await nextFrame();
  console.log(`time from page load to the first frame: ${Date.now() - started} ms`);

  await sleep(1500);
  const shot = await screenshot("home");
  const reference = join(work, "home-native.png");
  execFileSync(opts.native, ["shot", "--scene", "MainMenu", "--frames", "90", "--size", `${WIDTH}x${HEIGHT}`,
    "--save-dir", join(work, "native-save"), "--out", reference]);
  const native = decodePng(readFileSync(reference));
  const black = { width: 4, height: 4, rgb: Buffer.alloc(48) };
  const diff = difference(shot, native), blank = difference(shot, black);
  console.log(`home screen: ${diff.toFixed(1)} from the native picture, ${blank.toFixed(1)} from black`);
  check(diff < 20 && blank > 60, "the home screen renders as the native build draws it");
  const before = await savedValues();

  const handFight = events.length;
  check((await play()) !== null, "a tap on Play starts a fight");
  await sleep(1500);
  // Pulling back and letting go throws toward the enemies on the right.
  let thrown = null;
  for (let tries = 0; tries < 5 && !thrown; ++tries) {
    const from = events.length;
    await drag(WIDTH * 0.45, HEIGHT * 0.45, -WIDTH * 0.15, HEIGHT * 0.12);
    thrown = await waitFor((e) => e.ev === "throw", 1500, from);
    if (thrown) {
      await sleep(150);
      await screenshot("fight-mid-throw");
    }
  }
  check(thrown !== null, "a drag throws a spear");
  check(events.slice(handFight).every((e) => e.ev !== "save" || e.key !== "level_key"), "the fight by hand is still on");

  // --- a fight won by the game's own bot, and a reload ---------------------------------------
  // The page's ?bot=skilled runs the window with the skilled bot as the fighter: its win goes
  // through the same save store and the same IndexedDB folder as a player's.
  check((await open("trace&seed=2&bot=skilled")) !== null, "the page opens again with the bot");
  const botFight = events.length;
  const botLevel = await play();
  const won = await waitFor((e) => e.ev === "level_win" || e.ev === "level_lose", 150000, botFight);
  // The win's writes follow its event within the same frame.
  await waitFor((e) => e.ev === "save" && e.key === "level_key", 5000, botFight);
  const stored = (key) => events.some((e, i) => i >= botFight && e.ev === "save" && e.key === key);
  console.log(`the bot's fight at level ${botLevel?.level}: ${won ? won.ev : "no end"} after ` +
    `${won ? Math.round((won.at - events[botFight].at) / 1000) : "-"} s`);
  check(won?.ev === "level_win" && stored("gold") && stored("level_key"), "the bot wins its fight and the save takes gold and level");
  if (won) {
    await sleep(2500);
    await screenshot("win-panel");
  }
  // The page writes the save folder back to IndexedDB moments after each change.
  await sleep(1500);
  const kept = await savedValues();
  const reloaded = await open("", true);
  const after = reloaded ? await savedValues() : {};
  console.log(`save: before the fights ${JSON.stringify(before)}, after them ${JSON.stringify(kept)}, after a reload ${JSON.stringify(after)}`);
  check(kept.gold !== undefined && kept.gold !== before.gold && kept.level_key !== before.level_key,
    "the fights changed gold and level in the save");
  check(after.gold === kept.gold && after.level_key === kept.level_key, "a reload keeps gold and level");
  const next = await play();
  console.log(`after the reload the next fight is at level ${next?.level}`);
  check(next !== null && next.level === kept.level_key, "after the reload the game plays the level it kept");

  // --- upright ------------------------------------------------------------------------------
  // The bot fights on; under the notice the game pauses (its pause panel opens, as when a phone
  // leaves the game) and nothing is thrown.
  await sleep(1500);
  const upright = events.length;
  await phone(false);
  const paused = await waitFor((e) => e.ev === "hud.pause", 3000, upright);
  const { result: turn } = await send("Runtime.evaluate", {
    returnByValue: true, expression: "getComputedStyle(document.getElementById('turn')).display",
  });
  await screenshot("portrait");
  check(turn.value === "flex", "upright, the turn-your-phone notice covers the game");
  await sleep(3000);
  const thrownUpright = events.slice(upright).filter((e) => e.ev === "throw").length;
  check(paused !== null && thrownUpright === 0, "upright, the fight pauses");
  await phone(true);
  await sleep(1000);
  await screenshot("paused-after-turn");

  // --- the phone's own (tests/web/phone.mjs) -----------------------------------------------
  await phoneChecks({ opts, check, send, sleep, open, tap, nextFrame, screenshot, savedValues, events, waitFor });

  // --- on the wire, installed, offline (tests/web/delivery.mjs) ----------------------------
  await send("Page.navigate", { url: "about:blank" });
  await deliveryChecks({
    opts, check, send, listen, sleep, phone, open, play, nextFrame,
    session: () => sessionId, use: (id) => { sessionId = id; },
  });
  code = failures.length ? 1 : 0;
} catch (error) {
  console.log("FAIL " + error.message);
} finally {
  socket.close();
  browser.kill();
  await new Promise((r) => (browser.exitCode !== null ? r() : browser.on("exit", r)));
  rmSync(work, { recursive: true, force: true });
}
process.exit(code);
