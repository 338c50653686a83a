// The game's service worker: serves the files of one version of the game from a cache named
// after it, so a second visit starts without the network and a reload offline still shows the
// game (which then finds itself offline, as it checks). The page put the files it downloaded
// into that cache; installing fetches only what is missing. A new version's worker takes over
// at once and drops the older caches: the pages of the older version have fetched their files
// by then (they fetch them all as they open).
// The build (web/site.mjs) fills in the cache's name (the version's) and the files.
const CACHE = RH_CACHE;
const FILES = RH_FILES;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((file) =>
    cache.match(file).then((found) => found || cache.add(file))))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('runaway-handset-') && name !== CACHE)
    .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// The page's address carries the game's options (?level=3&trace): any of them is the one page.
function isPage(request, url) {
  return request.mode === 'navigate' && (url.pathname.endsWith('/') || url.pathname.endsWith('/index.html'));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const page = isPage(request, url);
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? 'index.html' : request, { ignoreSearch: page })).then((found) => found || fetch(request)));
});
