// The page's downloads: the script, the WebAssembly and the data package start at once and are
// counted as their bytes arrive, so the bar covers everything the page fetches; then the
// WebAssembly finishes compiling and the game starts. VALDRIN_FILES (written by web/pack.py)
// gives each file's versioned name and its size as it arrives (after any decompression).
(() => {
  const cover = document.getElementById("loading");
  const fill = cover.querySelector(".fill");
  const label = cover.querySelector(".label");
  const files = VALDRIN_FILES;
  const total = Object.values(files).reduce((sum, file) => sum + file.size, 0);
  // The downloads fill the bar this far; compiling and starting take it on, and only the game's
  // start fills it.
  const DOWNLOADS = 0.9, STARTING = 0.96;
  let received = 0, downloading = Object.keys(files).length, compiled = false, dataPackage = null;
  let failed = false;

  // The first failure stays said: the other downloads go on but no longer move the bar.
  const show = (share, text) => {
    if (failed) return;
    fill.style.width = (100 * share).toFixed(1) + "%";
    label.textContent = text;
  };
  const fail = (error) => {
    if (failed) return;
    failed = true;
    cover.classList.add("failed");
    label.textContent = `Valdrin could not load (${error.message || error}). Check the connection and reload the page.`;
  };

  // The body of `name`, counted as it is read.
  async function download(name) {
    const response = await fetch(files[name].url);
    if (!response.ok) throw new Error(`${files[name].url}: the server answered ${response.status}`);
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          if (--downloading === 0 && !compiled) show(DOWNLOADS, "Compiling");
          return;
        }
        received += value.byteLength;
        if (downloading > 0) show(DOWNLOADS * Math.min(1, received / total), "Loading");
        controller.enqueue(value);
      },
    });
    const type = name.endsWith(".wasm") ? "application/wasm" : "application/octet-stream";
    return new Response(body, { headers: { "Content-Type": type } });
  }

  // Compiled while it downloads, where the browser can.
  const wasm = download("index.wasm")
    .then((r) => (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(r) : r.arrayBuffer().then(WebAssembly.compile)))
    .then((module) => {
      compiled = true;
      return module;
    });
  const script = download("index.js").then((r) => r.text());
  const data = download("index.data").then((r) => r.arrayBuffer());
  wasm.catch(fail);

  Module.locateFile = (path) => (files[path] ? files[path].url : path);
  Module.getPreloadedPackage = () => dataPackage;
  Module.instantiateWasm = (imports, receive) => {
    wasm.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => {
      show(STARTING, "Starting");
      receive(instance);
    }, fail);
    return {};
  };
  const started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    show(1, "");
    started();
    // The versioned files are in the browser's cache by now: the worker keeps them for offline.
    if ("serviceWorker" in navigator)
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("valdrin: no offline copy: " + e));
  };
  // The runtime reads the data package as it starts, so its script runs once both are here.
  Promise.all([script, data]).then(([text, bytes]) => {
    dataPackage = bytes;
    const element = document.createElement("script");
    element.textContent = text;
    document.body.appendChild(element);
  }, fail);
})();
