// Keeps the calculator working with no network: the site's files are stored when the page is
// first opened and served from the store afterwards. The build writes the list of files (named
// after their contents, but for the page, the manifest and this worker) and a version made from
// their contents, so that a new version replaces the stored one as a whole.
//
// The store is filled from the network, never from the browser's cache: a host that lets browsers
// keep files for a while would otherwise fill a new version's store with the old files. Its name
// holds this copy's scope, so that two copies of the site on one host (/tarvik/ and /tarvik-beta/)
// each keep and clear only their own.
//
// The page is stored once, under the folder's address (./), and answers for index.html too: most
// static hosts answer index.html with a redirect to the folder, and a browser refuses a response
// that followed a redirect as the answer to a navigation ("This site can't be reached"). For the
// same reason any file whose fetch followed a redirect is stored as a plain response of the same
// contents.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = `tarvik ${self.registration.scope} `;
const STORE = PREFIX + VERSION;
const PAGE = new URL('./', self.location).href;
const INDEX = new URL('index.html', self.location).href;

// The response as it is, or rebuilt without the mark of the redirect that it followed. Its body
// is the one that the browser decoded: the network's encoding and length no longer describe it.
async function plain(response) {
  if (!response.redirected) return response;
  const headers = new Headers(response.headers);
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return new Response(await response.blob(), { status: response.status, statusText: response.statusText, headers });
}

// A file for the store, from the network. Every file is fetched before any is stored, so that a
// failed fetch stores none, as the store's addAll does.
function fetched(file) {
  return fetch(new Request(file, { cache: 'reload' })).then((response) => {
    if (!response.ok) throw new TypeError(`${file}: ${response.status} ${response.statusText}`);
    return plain(response);
  });
}

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all(FILES.map(fetched))
    .then((responses) => caches.open(STORE)
      .then((store) => Promise.all(responses.map((response, i) => store.put(FILES[i], response)))))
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
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // index.html, with or without a query, is the page stored under the folder's address.
  const stored = `${url.origin}${url.pathname}` === INDEX ? PAGE : request;
  event.respondWith(
    caches.open(STORE)
      .then((store) => store.match(stored, { ignoreSearch: true }))
      .then((response) => response ?? fetch(request)));
});
