// Keeps the calculator working with no network: the site's files are stored when the page is
// first opened and served from the store afterwards. The build writes the list of files, the list
// of those among them that are named after their contents (all but the page, the manifest and this
// worker), and a version made from their contents, so that a new version replaces the stored one
// as a whole.
//
// A file named after its contents is taken from the browser's cache where it holds one, however
// old the copy ('force-cache'): the page has most often just loaded it, and under that name any
// copy is this version's, whatever the host lets browsers keep; a first visit then fetches each
// file about once. The page and the manifest, whose names every version shares, come from the
// network, never from the browser's cache: a host that lets browsers keep files for a while would
// otherwise fill a new version's store with the old ones. The store's name holds this copy's
// scope, so that two copies of the site on one host (/tarvik/ and /tarvik-beta/) each keep and
// clear only their own.
//
// The page is stored once, under the folder's address (./), and answers for index.html too: most
// static hosts answer index.html with a redirect to the folder, and a browser refuses a response
// that followed a redirect as the answer to a navigation ("This site can't be reached"). For the
// same reason any file whose fetch followed a redirect is stored as a plain response of the same
// contents.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CONTENT_NAMED = new Set(@CONTENT_NAMED@);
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

// A file for the store: one named after its contents from the browser's cache where it is there,
// any other from the network. A failure that the browser's cache kept (a host that was asked for
// the file before its upload ended) is asked of the network again. Every file is fetched before
// any is stored, so that a failed fetch stores none, as the store's addAll does.
async function fetched(file) {
  let response = CONTENT_NAMED.has(file) ? await fetch(new Request(file, { cache: 'force-cache' })) : null;
  if (!response?.ok) response = await fetch(new Request(file, { cache: 'reload' }));
  if (!response.ok) throw new TypeError(`${file}: ${response.status} ${response.statusText}`);
  return plain(response);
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
