#!/usr/bin/python3
"""Serves a folder of static files on 127.0.0.1 for a look at the site, with the media types
that a browser insists on for modules (.mjs), WebAssembly (.wasm) and the manifest.

    serve.py FOLDER [PORT] [--max-age SECONDS] [--csp POLICY]
        prints the address, then serves until stopped; PORT 0 (the default) takes a free one.
        Each load asks the server again (no-cache), or with --max-age, as most static hosts
        serve, browsers may keep each file that long without asking. --csp sends a
        Content-Security-Policy header besides the page's own.
"""
import functools
import http.server
import sys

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

    def end_headers(self):
        # Each load asks the server again; the service worker, not the browser's cache, keeps
        # the site for offline use.
        self.send_header("Cache-Control", self.cache_control)
        if self.policy:
            self.send_header("Content-Security-Policy", self.policy)
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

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
