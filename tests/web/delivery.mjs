// How the page travels to a phone: what the server sends for each request (compressed copies,
// cache headers, only the page's folder), what a first and a second visit download over an
// emulated 4G line and how long the first frame takes, whether the loading bar follows every
// byte, whether Chromium can install the page, and an offline reload that reaches the home screen
// and starts a fight. Each check runs in a browser context of its own (a cold cache).
import { request } from "node:http";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

// Chromium's "fast 4G": 9 Mbps down, 1.5 Mbps up, 170 ms round trip.
const FOUR_G = { offline: false, latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };
const ONLINE = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
const OFFLINE = { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
const FIRST_VISIT_BYTES = 2.0e6, FIRST_FRAME_MS = 3500, SECOND_VISIT_BYTES = 10e3;

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject).end();
  });
}

// The versioned files' table that web/pack.py writes into the page.
async function pageFiles(url) {
  const page = await get(url);
  return JSON.parse(/const VALDRIN_FILES = (\{.*\});/.exec(page.body.toString())[1]);
}

async function serverChecks(t) {
  const files = await pageFiles(t.opts.url);
  const wasm = new URL(files["index.wasm"].url, t.opts.url).href;
  const plain = await get(wasm);
  const br = await get(wasm, { "Accept-Encoding": "gzip, deflate, br" });
  const gz = await get(wasm, { "Accept-Encoding": "br;q=0, gzip" });
  t.check(plain.status === 200 && !plain.headers["content-encoding"] && plain.body.length === files["index.wasm"].size &&
    br.headers["content-encoding"] === "br" && brotliDecompressSync(br.body).equals(plain.body) &&
    gz.headers["content-encoding"] === "gzip" && gunzipSync(gz.body).equals(plain.body),
  "the server sends the brotli or gzip copy the request takes, and the file itself to one that takes neither");
  const page = await get(t.opts.url);
  const again = await get(t.opts.url, { "If-None-Match": page.headers.etag ?? "none" });
  t.check(/immutable/.test(br.headers["cache-control"]) && page.headers["cache-control"] === "no-cache" &&
    again.status === 304 && again.body.length === 0,
  "versioned files are kept for good, the page is checked by its validator (304 unchanged)");
  const outside = await Promise.all(["CMakeCache.txt", "build.ninja", "fonts/DejaVuSans.ttf", "..%2FCMakeCache.txt", "page/index.html"]
    .map((p) => get(new URL(p, t.opts.url).href).then((r) => r.status)));
  t.check(outside.every((s) => s === 404), `only the page's folder is served (${outside.join(", ")})`);
}

// A page in a browser context of its own, with the phone's screen and touch. Its service workers
// are attached too, so their traffic is counted and the network conditions reach them.
async function freshPage(t) {
  const { browserContextId } = await t.send("Target.createBrowserContext", {}, null);
  const { targetId } = await t.send("Target.createTarget", { url: "about:blank", browserContextId }, null);
  const { sessionId } = await t.send("Target.attachToTarget", { targetId, flatten: true }, null);
  const sessions = new Set([sessionId]);
  const page = { session: sessionId, sessions, conditions: ONLINE, requests: new Map() };
  page.stop = t.listen((msg) => {
    if (msg.method === "Target.attachedToTarget" && sessions.has(msg.sessionId)) {
      const child = msg.params.sessionId;
      sessions.add(child);
      // Sent together: the worker takes them in order before it runs.
      for (const [method, params] of [["Network.enable", {}], ["Network.emulateNetworkConditions", page.conditions],
        ["Runtime.runIfWaitingForDebugger", {}]])
        t.send(method, params, child).catch(() => {});
    } else if (sessions.has(msg.sessionId) && msg.method === "Network.responseReceived") {
      const r = msg.params.response;
      page.requests.set(msg.params.requestId, { url: r.url, cached: r.fromDiskCache || r.fromServiceWorker, bytes: 0 });
    } else if (sessions.has(msg.sessionId) && msg.method === "Network.loadingFinished") {
      const r = page.requests.get(msg.params.requestId);
      if (r && !r.cached) r.bytes = msg.params.encodedDataLength;
    }
  });
  t.use(sessionId);
  await t.send("Runtime.enable");
  await t.send("Page.enable");
  await t.send("Network.enable");
  await t.send("Target.setAutoAttach", { autoAttach: true, waitForDebuggerOnStart: true, flatten: true });
  await t.phone(true);
  await t.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  page.network = async (conditions) => {
    page.conditions = conditions;
    for (const s of sessions) await t.send("Network.emulateNetworkConditions", conditions, s).catch(() => {});
  };
  page.bytes = () => [...page.requests.values()].reduce((sum, r) => sum + r.bytes, 0);
  page.close = async () => {
    page.stop();
    await t.send("Target.disposeBrowserContext", { browserContextId }, null);
  };
  return page;
}

// Every change of the loading bar, with the page's clock, from before the page's own script runs.
const WATCH_BAR = `
  window.valdrinBar = [];
  new MutationObserver(() => {
    const fill = document.querySelector("#loading .fill"), label = document.querySelector("#loading .label");
    if (!fill) return;
    const width = parseFloat(fill.style.width) || 0, text = label ? label.textContent : "";
    const last = valdrinBar[valdrinBar.length - 1];
    if (!last || last.width !== width || last.text !== text) valdrinBar.push({ at: performance.now(), width, text });
  }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });`;

async function barChecks(t) {
  const { result } = await t.send("Runtime.evaluate", {
    returnByValue: true,
    expression: `({ bar: valdrinBar, loads: performance.getEntriesByType("resource")
      .filter((e) => /index\\.[0-9a-f]{12}\\./.test(e.name)).map((e) => ({ start: e.startTime, end: e.responseEnd })) })`,
  });
  const { bar, loads } = result.value;
  const first = Math.min(...loads.map((l) => l.start)), last = Math.max(...loads.map((l) => l.end));
  const loading = bar.filter((s) => s.at < last);
  const middle = loading.filter((s) => s.at < (first + last) / 2).pop();
  const stages = [...new Set(bar.map((s) => s.text))]
    .map((text) => `${text || "started"} at ${Math.round(bar.find((s) => s.text === text).at)} ms`);
  console.log(`loading bar: ${loads.length} downloads from ${Math.round(first)} to ${Math.round(last)} ms after the ` +
    `page's start; ${loading.length} steps while loading, ${middle?.width ?? "-"}% half-way; ${stages.join(", ")}`);
  t.check(loads.length === 3 && loading.length >= 10 && loading.every((s) => s.width < 100) &&
    middle && middle.width > 10 && middle.width < 90,
  "the loading bar moves with every byte of the three downloads and is never full while one is loading");
  t.check(bar.some((s) => s.at >= last && /Compiling|Starting/.test(s.text)), "after the downloads the bar says it is compiling or starting");
}

async function firstVisit(t, page) {
  await t.send("Page.addScriptToEvaluateOnNewDocument", { source: WATCH_BAR });
  await page.network(FOUR_G);
  const started = Date.now();
  const home = await t.open("trace&seed=1");
  await t.nextFrame();
  const firstFrame = Date.now() - started;
  await barChecks(t);
  // The service worker keeps its copy from the browser's cache once the game has started.
  await t.send("Runtime.evaluate", { expression: "navigator.serviceWorker.ready.then(() => 0)", awaitPromise: true });
  await t.sleep(1500);
  const bytes = page.bytes();
  console.log(`first visit over emulated 4G: ${(bytes / 1e6).toFixed(2)} MB transferred, first frame after ${firstFrame} ms`);
  t.check(home !== null && bytes <= FIRST_VISIT_BYTES, `a first visit transfers at most ${FIRST_VISIT_BYTES / 1e6} MB`);
  t.check(home !== null && firstFrame <= FIRST_FRAME_MS, `the first frame comes within ${FIRST_FRAME_MS} ms on emulated 4G from a cold cache`);
  return home !== null;
}

async function secondVisit(t, page) {
  page.requests.clear();
  const home = await t.open("trace&seed=1");
  await t.sleep(1000);
  const bytes = page.bytes();
  console.log(`second visit: ${bytes} bytes transferred`);
  t.check(home !== null && bytes <= SECOND_VISIT_BYTES, "a second visit downloads nothing but the page's validators");
}

// In the browser's own profile: Chromium installs nothing from a private context.
async function installable(t) {
  const home = await t.open("trace");
  await t.send("Runtime.evaluate", { expression: "navigator.serviceWorker.ready.then(() => 0)", awaitPromise: true });
  const { installabilityErrors } = await t.send("Page.getInstallabilityErrors");
  const { errors, data } = await t.send("Page.getAppManifest");
  const icons = data ? JSON.parse(data).icons : [];
  console.log(`installability: ${JSON.stringify(installabilityErrors)}; manifest errors: ${JSON.stringify(errors)}`);
  t.check(home !== null && installabilityErrors.length === 0 && errors.length === 0 && icons.some((i) => i.purpose === "maskable"),
    "Chromium finds the page installable (a manifest with a maskable icon, a service worker)");
}

async function offlineStart(t, page) {
  await page.network(OFFLINE);
  const { result: probe } = await t.send("Runtime.evaluate", {
    awaitPromise: true, returnByValue: true,
    expression: `fetch("offline-probe-" + Date.now() + ".png").then(() => "reached", () => "unreachable")`,
  });
  const home = probe.value === "unreachable" ? await t.open("trace&seed=3") : null;
  const fight = home ? await t.play() : null;
  t.check(probe.value === "unreachable" && home !== null && fight !== null,
    "offline, a reload reaches the home screen and a tap on Play starts a fight");
  await page.network(ONLINE);
}

// A file the server cannot give: the page says so in words instead of a bar that never fills.
async function missingFile(t, page) {
  await t.send("Fetch.enable", { patterns: [{ urlPattern: "*index.*.data" }] });
  const stop = t.listen((msg) => {
    if (msg.method === "Fetch.requestPaused" && msg.sessionId === page.session)
      t.send("Fetch.fulfillRequest", { requestId: msg.params.requestId, responseCode: 404, body: "" }).catch(() => {});
  });
  await t.send("Page.navigate", { url: t.opts.url });
  await t.sleep(3000);
  const { result } = await t.send("Runtime.evaluate", { returnByValue: true, expression: "document.querySelector('#loading').innerText" });
  stop();
  await t.send("Fetch.disable");
  t.check(/could not load.*404/s.test(result.value), `a file missing on the server is said in the page ("${result.value.replace(/\s+/g, " ")}")`);
}

export async function deliveryChecks(t) {
  await serverChecks(t);
  const main = t.session();
  const first = await freshPage(t);
  try {
    if (await firstVisit(t, first)) {
      await secondVisit(t, first);
      await offlineStart(t, first);
    }
  } finally {
    await first.close();
  }
  const broken = await freshPage(t);
  try {
    await missingFile(t, broken);
  } finally {
    await broken.close();
    t.use(main);
  }
  await installable(t);
}
