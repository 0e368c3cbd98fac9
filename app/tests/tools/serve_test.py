#!/usr/bin/env python3
"""`./x web serve` serves the game's files of a build folder and nothing else, and only to
requests addressed to this machine's loopback names.

  serve_test.py SOURCE_DIR
"""
import http.client
import os
import sys
import tempfile
import threading


def main():
    source = sys.argv[1]
    sys.path.insert(0, os.path.join(source, "app", "web"))
    import serve  # noqa: E402

    outside = tempfile.mkdtemp(prefix="snapmire-serve-outside-")
    with open(os.path.join(outside, "secret.txt"), "w") as f:
        f.write("not for the page")
    with open(os.path.join(outside, "secret.png"), "w") as f:
        f.write("not for the page either")
    folder = tempfile.mkdtemp(prefix="snapmire-serve-test-")
    # A build folder as the browser build leaves it, with what another page might add.
    files = ["index.html", "snapmire.js", "snapmire.wasm", "snapmire.data", "sw.js", "app.webmanifest",
             "icon-192.png", "icons/icon-512.png", "CMakeCache.txt", "compile_commands.json", "build.ninja",
             ".ninja_log", "CMakeFiles/other.js", "app/snapmire.js", "libsnapmire_recast.a"]
    for name in files:
        os.makedirs(os.path.dirname(os.path.join(folder, name)) or folder, exist_ok=True)
        with open(os.path.join(folder, name), "w") as f:
            f.write(name)
    os.symlink(outside, os.path.join(folder, "host-headers"))
    os.symlink(os.path.join(outside, "secret.png"), os.path.join(folder, "linked.png"))
    os.makedirs(os.path.join(folder, "icons", "deeper"))

    server = serve.make_server(folder, 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]

    def get(path, host=f"127.0.0.1:{port}", method="GET"):
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        conn.putrequest(method, path, skip_host=True)
        if host is not None:
            conn.putheader("Host", host)
        conn.endheaders()
        response = conn.getresponse()
        body = response.read()
        conn.close()
        return response.status, body

    failures = []

    def expect(path, status, host=f"127.0.0.1:{port}", method="GET"):
        got, body = get(path, host, method)
        if got != status:
            failures.append(f"{method} {path} (Host {host}): {got}, expected {status}")
        if status == 200 and method == "GET" and path != "/" and body != path.split("?")[0].lstrip("/").encode():
            failures.append(f"{path}: served {body[:40]!r}")

    for name in ["/index.html", "/", "/snapmire.js", "/snapmire.wasm", "/snapmire.data", "/sw.js",
                 "/app.webmanifest", "/icon-192.png", "/icons/icon-512.png", "/snapmire.js?v=2"]:
        expect(name, 200)
    expect("/snapmire.js", 200, method="HEAD")
    for name in ["/CMakeCache.txt", "/compile_commands.json", "/build.ninja", "/.ninja_log",
                 "/CMakeFiles/other.js", "/app/snapmire.js", "/libsnapmire_recast.a", "/CMakeFiles/",
                 "/icons/", "/icons/deeper/", "/host-headers/secret.txt", "/host-headers/secret.png",
                 "/linked.png", "/../index.html", "/%2e%2e/index.html", "/icons/../CMakeCache.txt",
                 "/missing.png"]:
        expect(name, 404)
    for host in [f"localhost:{port}", f"[::1]:{port}", f"LOCALHOST:{port}"]:
        expect("/index.html", 200, host=host)
    for host in ["evil.example", f"evil.example:{port}", "127.0.0.1", f"127.0.0.1:{port + 1}",
                 f"127.0.0.1.evil.example:{port}", None]:
        expect("/index.html", 403, host=host)
    # The types the browser insists on: WebAssembly streams only as application/wasm, and a manifest
    # is read as one by its own type.
    for path, kind in [("/snapmire.wasm", "application/wasm"), ("/app.webmanifest", "application/manifest+json"),
                       ("/snapmire.js", "text/javascript; charset=utf-8"), ("/icon-192.png", "image/png")]:
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        conn.request("HEAD", path)
        got = conn.getresponse().getheader("Content-Type")
        conn.close()
        if got != kind:
            failures.append(f"{path}: served as {got}, expected {kind}")
    server.shutdown()
    for f in failures:
        print("FAILED " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
