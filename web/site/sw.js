// Keeps the calculator working with no network: the site's files are stored when the page is
// first opened and served from the store afterwards. The build writes the list of files and a
// name made from their contents, so that a new version replaces the stored one as a whole.
const STORE = 'tarvik-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('tarvik-') && name !== STORE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(STORE)
      .then((store) => store.match(request, { ignoreSearch: true }))
      .then((stored) => stored ?? fetch(request)));
});
