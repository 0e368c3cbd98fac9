#!/usr/bin/env python3
"""Serves the browser build (build/web/) on 127.0.0.1 with the MIME types the page needs.

usage: serve.py [FOLDER] [--port N]     (port 0, the default 8080 being taken, picks a free one)
"""
import functools
import http.server
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # A rebuilt game is picked up on reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if getattr(self.server, "quiet", False):
            return
        super().log_message(fmt, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_server(folder, port=0, quiet=False):
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    server.quiet = quiet
    return server


def main(argv):
    folder, port = "build/web", 8080
    rest = list(argv)
    while rest:
        a = rest.pop(0)
        if a == "--port" and rest:
            port = int(rest.pop(0))
        else:
            folder = a
    try:
        server = make_server(folder, port)
    except OSError:
        server = make_server(folder, 0)
    host, port = server.server_address
    print(f"snapmire: serving {folder} at http://{host}:{port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
