// Keeps the calculator working with no network: the site's files are stored when the page is
// first opened and served from the store afterwards. The build writes the list of files (named
// after their contents, but for the page, the manifest and this worker) and a version made from
// their contents, so that a new version replaces the stored one as a whole.
//
// The store is filled from the network, never from the browser's cache: a host that lets browsers
// keep files for a while would otherwise fill a new version's store with the old files. Its name
// holds this copy's scope, so that two copies of the site on one host (/tarvik/ and /tarvik-beta/)
// each keep and clear only their own.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = `tarvik ${self.registration.scope} `;
const STORE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE)
    .then((store) => store.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== STORE)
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
