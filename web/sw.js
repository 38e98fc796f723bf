// Offline play: after the first visit the page and every file of the game come
// from this worker's cache, one cache per build. A new build is fetched whole
// into its own cache and checked file by file against the hashes it was
// stamped with, so a half-deployed server (new code, old data) is never cached;
// it takes over only when the page says the running game needs nothing more.
const VERSION = '@PANMIRE_VERSION@';
const FILES = @PANMIRE_FILES@;
const PREFIX = 'panmire-';
const CACHE = PREFIX + VERSION;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// This build's copy of a file: from the HTTP cache when it holds it (the page
// just fetched the same URL), else from the server.
async function fetchChecked(name, hash) {
  const url = name === 'index.html' ? name : `${name}?v=${VERSION}`;
  for (const mode of ['default', 'no-store']) {
    const response = await fetch(new Request(url, { cache: mode }));
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    if ((await sha256(await response.clone().arrayBuffer())) === hash) return response;
  }
  throw new Error(`${name} on the server is not build ${VERSION}'s (a deploy under way?); keeping the build in use`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      for (const [name, hash] of Object.entries(FILES)) await cache.put(name, await fetchChecked(name, hash));
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The page asks once its game has every file it needs (see index.html).
self.addEventListener('message', (event) => {
  if (event.data === 'panmire-take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (name === null || !(name in FILES)) return;
  event.respondWith((async () => {
    // A page names its build in its requests: it gets that build's files while
    // they are kept, never another build's.
    const wanted = url.searchParams.get('v') || VERSION;
    const cached = await caches.match(name, { cacheName: PREFIX + wanted });
    return cached || fetch(request);
  })());
});
