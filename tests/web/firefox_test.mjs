// The browser build in Debian's Firefox ESR, headless, driven over WebDriver BiDi (Firefox's own
// remote protocol; nothing to install): the page reaches the home screen and a tap on Play starts
// a fight.
//
//   node --experimental-websocket tests/web/firefox_test.mjs --url URL [--firefox PATH] [--shot FILE.png]
//        [--ws PATH/node_modules/ws]
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { traceWaiter } from "./trace_wait.mjs";

const opts = { firefox: "firefox-esr" };
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
if (!opts.url) {
  console.error("usage: firefox_test.mjs --url URL [--firefox PATH] [--shot FILE.png]");
  process.exit(2);
}
const WIDTH = 844, HEIGHT = 390;
let failed = 0;
const check = (ok, what) => {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) ++failed;
};

const port = await new Promise((resolve) => {
  const probe = createServer().listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});
const profile = mkdtempSync(join(tmpdir(), "valdrin-firefox-"));
const firefox = spawn(opts.firefox, ["--headless", "--no-remote", "--profile", profile, `--remote-debugging-port=${port}`],
  { stdio: ["ignore", "ignore", "pipe"] });
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => { firefox.kill(); process.exit(1); });
await new Promise((resolve, reject) => {
  let text = "";
  const timer = setTimeout(() => reject(new Error("firefox did not start: " + text)), 60000);
  firefox.stderr.on("data", (chunk) => {
    text += chunk;
    if (text.includes("WebDriver BiDi listening")) { clearTimeout(timer); resolve(); }
  });
  firefox.on("exit", (code) => reject(new Error(`firefox exited (${code}): ${text}`)));
});

const Socket = globalThis.WebSocket ?? createRequire(import.meta.url)(opts.ws);
const socket = new Socket(`ws://127.0.0.1:${port}/session`);
await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
let nextId = 1;
const pending = new Map();
const events = [];
const { waitFor, arrived } = traceWaiter(events);
socket.onmessage = (message) => {
  const msg = JSON.parse(message.data);
  if (msg.id && pending.has(msg.id)) {
    const { resolve, reject } = pending.get(msg.id);
    pending.delete(msg.id);
    if (msg.type === "error") reject(new Error(`${msg.error}: ${msg.message}`));
    else resolve(msg.result);
  } else if (msg.method === "log.entryAdded" && msg.params.text?.startsWith("{")) {
    try { events.push(JSON.parse(msg.params.text)); } catch { return; /* not a trace line */ }
    arrived();
  }
};
const send = (method, params = {}) => new Promise((resolve, reject) => {
  const id = nextId++;
  pending.set(id, { resolve, reject });
  socket.send(JSON.stringify({ id, method, params }));
});

let code = 1;
try {
  await send("session.new", { capabilities: {} });
  const { contexts } = await send("browsingContext.getTree", {});
  const context = contexts[0].context;
  await send("session.subscribe", { events: ["log.entryAdded"] });
  await send("browsingContext.setViewport", { context, viewport: { width: WIDTH, height: HEIGHT } });
  await send("browsingContext.navigate", { context, url: opts.url + (opts.url.includes("?") ? "&" : "?") + "trace&seed=1", wait: "none" });
  const home = await waitFor((e) => e.ev === "scene_load" && e.name === "MainMenu", 90000, 0);
  check(home !== null, "Firefox: the page loads and opens the home screen");
  if (home) {
    await new Promise((r) => setTimeout(r, 1500));
    const from = events.length;
    const at = { x: Math.round(WIDTH * 0.88), y: Math.round(HEIGHT * 0.87) };
    await send("input.performActions", {
      context,
      actions: [{ type: "pointer", id: "finger", parameters: { pointerType: "mouse" }, actions: [
        { type: "pointerMove", ...at }, { type: "pointerDown", button: 0 }, { type: "pause", duration: 60 },
        { type: "pointerUp", button: 0 }] }],
    });
    check((await waitFor((e) => e.ev === "level_start", 30000, from)) !== null, "Firefox: a tap on Play starts a fight");
    if (opts.shot) {
      await new Promise((r) => setTimeout(r, 1500));
      const { data } = await send("browsingContext.captureScreenshot", { context });
      writeFileSync(opts.shot, Buffer.from(data, "base64"));
    }
  }
  code = failed ? 1 : 0;
} catch (error) {
  console.log("FAIL Firefox: " + error.message);
} finally {
  socket.close();
  firefox.kill();
  await new Promise((r) => (firefox.exitCode !== null ? r() : firefox.on("exit", r)));
  rmSync(profile, { recursive: true, force: true });
}
process.exit(code);
