#!/usr/bin/python3
"""Serves a folder of static files on 127.0.0.1 for a look at the site, with the media types
that a browser insists on for modules (.mjs), WebAssembly (.wasm) and the manifest.

    serve.py FOLDER [PORT] [--max-age SECONDS] [--csp POLICY] [--redirect clean|index] [--log FILE]
             [--gzip] [--wasm-type TYPE]
        prints the address, then serves until stopped; PORT 0 (the default) takes a free one.
        Each load asks the server again (no-cache), or with --max-age, as most static hosts
        serve, browsers may keep each file that long without asking. --csp sends a
        Content-Security-Policy header besides the page's own. --redirect clean answers a
        request for .../index.html with a permanent redirect to .../ (the "clean URLs" of most
        static hosts), --redirect index one for .../ with a redirect to .../index.html.
        --log appends a line to FILE for each response: its path, status and the length of
        its body in bytes ("/app.0123abcd.mjs 200 48272"), written before the response is
        sent, so that a client that has it finds its line there. --gzip sends each file
        compressed (Content-Encoding: gzip) to a browser that takes that, as most static hosts
        do. --wasm-type sends .wasm files under another media type, as a host that does not
        know WebAssembly's does (application/octet-stream).
"""
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    cache_control = "no-cache"
    policy = None
    redirect = None
    log = None
    log_lock = threading.Lock()
    compress = False
    compressed = {}  # (path, modification time): the gzip body, made once for every request

    def send_head(self):
        parts = urllib.parse.urlsplit(self.path)
        location = None
        if self.redirect == "clean" and parts.path.endswith("/index.html"):
            location = parts.path[:-len("index.html")]
        elif self.redirect == "index" and parts.path.endswith("/"):
            location = parts.path + "index.html"
        if location is None:
            if self.compress and "gzip" in self.headers.get("Accept-Encoding", ""):
                path = self.translate_path(self.path)
                if parts.path.endswith("/") and os.path.isdir(path):
                    path = os.path.join(path, "index.html")
                if os.path.isfile(path):
                    return self.send_compressed(path)
            return super().send_head()
        self.send_response(301)
        self.send_header("Location", urllib.parse.urlunsplit(("", "", location, parts.query, "")))
        self.send_header("Content-Length", "0")
        self.end_headers()
        return None

    def send_compressed(self, path):
        """The file's body in gzip, or 304 where the browser's copy is as new (as the plain
        files are answered)."""
        modified = int(os.stat(path).st_mtime)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if modified <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        key = (path, modified)
        if key not in self.compressed:
            with open(path, "rb") as file:
                self.compressed[key] = gzip.compress(file.read(), 6)
        body = self.compressed[key]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(modified))
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        # Each load asks the server again; the service worker, not the browser's cache, keeps
        # the site for offline use.
        self.send_header("Cache-Control", self.cache_control)
        if self.policy:
            self.send_header("Content-Security-Policy", self.policy)
        self.send_header("X-Content-Type-Options", "nosniff")
        if self.log is not None:
            # The body that follows the headers: the length that they give, none for a HEAD,
            # a 304, a 204 or a 205.
            sent = 0 if self.command == "HEAD" or self.status in (204, 205, 304) else self.body_length
            with self.log_lock, open(self.log, "a", encoding="utf-8") as log:
                log.write(f"{urllib.parse.urlsplit(self.path).path} {self.status} {sent}\n")
        super().end_headers()

    def send_response_only(self, code, message=None):
        self.status, self.body_length = code, 0
        super().send_response_only(code, message)

    def send_header(self, keyword, value):
        if keyword.lower() == "content-length":
            self.body_length = int(value)
        super().send_header(keyword, value)

    def log_message(self, format, *args):
        pass


def main():
    arguments = sys.argv[1:]
    if "--max-age" in arguments:
        at = arguments.index("--max-age")
        Handler.cache_control = f"max-age={int(arguments[at + 1])}"
        del arguments[at:at + 2]
    if "--csp" in arguments:
        at = arguments.index("--csp")
        Handler.policy = arguments[at + 1]
        del arguments[at:at + 2]
    if "--redirect" in arguments:
        at = arguments.index("--redirect")
        if arguments[at + 1] not in ("clean", "index"):
            sys.exit(__doc__)
        Handler.redirect = arguments[at + 1]
        del arguments[at:at + 2]
    if "--log" in arguments:
        at = arguments.index("--log")
        Handler.log = arguments[at + 1]
        del arguments[at:at + 2]
    if "--wasm-type" in arguments:
        at = arguments.index("--wasm-type")
        Handler.extensions_map = {**Handler.extensions_map, ".wasm": arguments[at + 1]}
        del arguments[at:at + 2]
    if "--gzip" in arguments:
        Handler.compress = True
        arguments.remove("--gzip")
    if len(arguments) not in (1, 2):
        sys.exit(__doc__)
    port = int(arguments[1]) if len(arguments) == 2 else 0
    handler = functools.partial(Handler, directory=arguments[0])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
