// Keeps this version of the page for offline play. The page itself is asked of the network first
// (so an online visit always gets the newest version) and answered from this version's cache when
// the network fails; the versioned files never change under their names, so the cache answers them.
// A new version is a new worker (this file changes with every file it lists): it caches its
// files, takes over, and drops the caches of older versions.
const VERSION = "{{{ VERSION }}}";
const FILES = ["{{{ FILES }}}"];
const CACHE = "valdrin-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("valdrin-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() => caches.open(CACHE).then((cache) => cache.match("./")).then((cached) => cached || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request)).then((cached) => cached || fetch(request)));
});
