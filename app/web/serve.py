#!/usr/bin/env python3
"""Serves the browser build (build/web/) on 127.0.0.1 with the MIME types the page needs.

usage: serve.py [FOLDER] [--port N]     (port 0, the default 8080 being taken, picks a free one)

The folder is a build folder, so only the game's own files are served: the page, the script, the
WebAssembly and data files, a web manifest, a service worker and images, at its top level (images
also under icons/). Everything else is 404: build files (CMakeCache.txt, compile_commands.json),
folder listings, hidden files and links that lead out of the folder. Requests whose Host is not
this machine's loopback address with the server's port are refused (403), so a page of another
site that rebinds its name to 127.0.0.1 cannot read the files either.
"""
import functools
import http.server
import os
import socketserver
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
}


# The game's files by name, and the kinds of file the page may add beside them.
GAME_FILES = {"index.html", "snapmire.js", "snapmire.wasm", "snapmire.data", "sw.js", "service-worker.js"}
PAGE_SUFFIXES = (".webmanifest", ".json", ".png", ".svg", ".ico", ".webp")
IMAGE_SUFFIXES = (".png", ".svg", ".ico", ".webp")
# Build files that share a suffix with the page's files.
BUILD_FILES = {"compile_commands.json", "CMakePresets.json", "CMakeUserPresets.json"}
LOOPBACK_HOSTS = ("127.0.0.1", "localhost", "[::1]")


def allowed_name(parts):
    """Whether a path inside the folder, as its parts, names one of the game's files."""
    if not parts or any(p in ("", ".", "..") or p.startswith(".") for p in parts):
        return False
    if len(parts) == 1:
        name = parts[0]
        return name in GAME_FILES or (name.endswith(PAGE_SUFFIXES) and name not in BUILD_FILES
                                      and not name.startswith("CMake"))
    return len(parts) == 2 and parts[0] == "icons" and parts[1].endswith(IMAGE_SUFFIXES)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def refusal(self):
        """The status to refuse this request with, or None to serve it."""
        port = self.server.server_address[1]
        host = (self.headers.get("Host") or "").strip().lower()
        if host not in {f"{h}:{port}" for h in LOOPBACK_HOSTS} and not (port == 80 and host in LOOPBACK_HOSTS):
            return 403
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path == "/":
            path = "/index.html"
        parts = path.lstrip("/").split("/")
        if "\\" in path or "\0" in path or not allowed_name(parts):
            return 404
        root = os.path.realpath(self.directory)
        real = os.path.realpath(os.path.join(root, *parts))
        # A link inside the folder may not lead out of it.
        if os.path.commonpath([root, real]) != root or not os.path.isfile(real):
            return 404
        self.path = "/" + "/".join(parts)
        return None

    def serve_unless_refused(self, serve):
        status = self.refusal()
        if status:
            self.send_error(status)
        else:
            serve()

    def do_GET(self):
        self.serve_unless_refused(super().do_GET)

    def do_HEAD(self):
        self.serve_unless_refused(super().do_HEAD)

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
