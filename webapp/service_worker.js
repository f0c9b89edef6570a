// Rooftop Race plays with no network after its first load: this worker keeps one copy of every
// file of one build, and serves the page from it.
//
// - One cache per build, named by the build's content hash. A build's worker installs only when
//   every one of its files is in its cache with the bytes the build made (each file's SHA-256 is
//   checked), so a page is never served a mix of two builds' files.
// - The first load costs nothing more than this file: the files the page has just loaded are
//   taken from the browser's HTTP cache, and fetched again only where those bytes are not the
//   build's.
// - A new build's worker waits until no page of the old one is open, then takes over and
//   deletes the old caches.
"use strict";

const BUILD = "__BUILD__";
const CACHE = "rooftop-" + BUILD;
// Paths relative to this worker, with the SHA-256 of each file's bytes in hex.
const FILES = __FILES__;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked(path, sha256) {
  for (const mode of ["force-cache", "reload"]) {
    const response = await fetch(new Request(path, { cache: mode }));
    if (!response.ok) throw new Error(path + ": HTTP " + response.status);
    const bytes = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", bytes)) === sha256) return response;
  }
  throw new Error(path + " is not the file of build " + BUILD);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      for (const [path, sha256] of Object.entries(FILES)) {
        if (await cache.match(path)) continue;
        await cache.put(path, await fetchChecked(path, sha256));
      }
    } catch (error) {
      // Half a build is no build: the old worker and its cache stay in charge.
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("rooftop-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let path = url.pathname.slice(scope.pathname.length);
  if (path === "" || request.mode === "navigate") path = "index.html";
  if (!(path in FILES)) return;
  event.respondWith((async () => {
    const cached = await caches.match(path, { cacheName: CACHE });
    return cached || fetch(request);
  })());
});
