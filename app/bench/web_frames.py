#!/usr/bin/python3
"""Drawn frames and CPU of the web build (build/web/) on a phone-shaped page in headless Chromium.

The page is a phone on its side: 844 x 390 CSS pixels (19.5:9), a device pixel ratio of 2, touch
and no mouse. The browser test's server and driver (app/web/browser_test.py) bring up each screen
as a player would, with taps: the start screen, the crocodile store, the level selection, a Beach
level being played (the crocodile standing, the HUD up) and the same level paused (the ad closed).
On each, over SECONDS (10), it counts the game's steps and drawn frames per second
(snapmire.stats()), the CPU of Chromium's processes (the page, its GPU process drawing WebGL on the
CPU with SwiftShader, the browser) from /proc, and the page's main-thread task time as Chromium
reports it (Performance.getMetrics). It leaves a screenshot of each screen in the shots folder.
Figures are printed, never asserted.

usage: web_frames.py [BUILD_WEB_FOLDER] [--seconds S] [--shots FOLDER]
  (build/web, 10 s, /tmp/snapmire-web-frames)
"""
import base64
import os
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "web"))
import browser_test  # noqa: E402  (exits with the reason when Chromium or python3-websocket is missing)
import serve  # noqa: E402

WIDTH, HEIGHT, RATIO = 844, 390, 2
TICKS = os.sysconf("SC_CLK_TCK")


def tree_cpu_seconds(root):
    """The CPU time (user and system) of process `root` and every process under it."""
    parents, cpu = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
        cpu[int(entry)] = (int(fields[11]) + int(fields[12])) / TICKS
    total = 0.0
    for pid, seconds in cpu.items():
        p = pid
        while p and p != root:
            p = parents.get(p, 0)
        if p == root:
            total += seconds
    return total


def main(argv):
    folder = os.path.join(os.getcwd(), "build", "web")
    shots = "/tmp/snapmire-web-frames"
    seconds = 10.0
    rest = list(argv)
    while rest:
        a = rest.pop(0)
        if a == "--shots" and rest:
            shots = rest.pop(0)
        elif a == "--seconds" and rest:
            seconds = float(rest.pop(0))
        else:
            folder = a
    if not os.path.exists(os.path.join(folder, "snapmire.wasm")):
        sys.exit(f"there is no web build in {folder} (./x web builds it)")
    chromium = browser_test.find_chromium()
    if not chromium:
        sys.exit("chromium is not installed (./x deps web installs it)")
    os.makedirs(shots, exist_ok=True)

    server = serve.make_server(folder, 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = browser_test.Browser(chromium, WIDTH, HEIGHT)
    rows = []

    def shot(name):
        data = browser.call("Page.captureScreenshot", format="png")["data"]
        path = os.path.join(shots, f"web_{name}.png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def task_seconds():
        metrics = browser.call("Performance.getMetrics")["metrics"]
        return next((m["value"] for m in metrics if m["name"] == "TaskDuration"), 0.0)

    def measure(name):
        scene = browser.eval("snapmire.scene()")
        def now():
            return browser.eval("snapmire.stats()"), tree_cpu_seconds(browser.process.pid), task_seconds(), time.time()
        s0, c0, t0, w0 = now()
        time.sleep(seconds)
        s1, c1, t1, w1 = now()
        wall = w1 - w0
        rows.append((name, scene, (s1["frames"] - s0["frames"]) / wall, (s1["drawn"] - s0["drawn"]) / wall,
                     (c1 - c0) / wall * 100, (t1 - t0) / wall * 100, shot(name)))
        print(f"{name}: {rows[-1][3]:.1f} drawn a second", flush=True)

    def start(query, ints):
        """Opens the page at `query` with these stored preferences (a returning player's)."""
        stored = ", ".join(f"{k}: {v}" for k, v in ints.items())
        browser.eval(f"""localStorage.setItem('snapmire.prefs', JSON.stringify({{format: 'snapmire-prefs-1',
                          ints: {{{stored}}}, floats: {{}}}}))""")
        browser.eval("window.beforeReload = true")
        browser.call("Page.navigate", url=base + query)
        if not browser.wait_for(browser_test.STARTED_AGAIN, 60):
            raise RuntimeError(f"the page did not start again at {query}")
        time.sleep(2.0)

    def tap(fx, fy, wait):
        """A tap at a fraction of the page's width and height, then `wait` seconds."""
        browser.tap(round(fx * WIDTH), round(fy * HEIGHT))
        time.sleep(wait)

    try:
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Performance.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=RATIO,
                     mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Page.navigate", url=base)
        if not browser.wait_for("window.snapmire && Module.calledRun && snapmire.stats().drawn > 0", 60):
            raise RuntimeError("the game drew no frame")
        tap(0.5, 0.5, 0.0)  # the splash: the first tap starts the sound
        if not browser.wait_for("snapmire.scene() === 'PlayScreen1'", 15):
            raise RuntimeError("the splash did not lead into the main menu")
        time.sleep(2.0)
        measure("start_screen")
        tap(0.5, 0.54, 4.0)  # PLAY: the crocodile store
        measure("store")
        start("?scene=PlayScreen1", {"env": 1, "LevelNumber": 1, "OnlyOnce": 1, "modeoneselection": 1})
        measure("level_select")
        start("?scene=Game4", {"env": 1, "LevelNumber": 1, "OnlyOnce": 1, "insone": 1})
        tap(0.5, 0.69, 10.0)  # PLAY on the instruction panel; the intro camera hands over
        measure("level_hud")
        tap(0.961, 0.229, 4.0)  # the pause button: a full-screen ad, then the pause panel
        tap(0.969, 0.067, 2.0)  # the ad's close button
        measure("paused")
    finally:
        browser.close()
        server.shutdown()
        server.server_close()

    print(f"\n{WIDTH} x {HEIGHT} CSS pixels at a ratio of {RATIO} ({WIDTH * RATIO} x {HEIGHT * RATIO}), "
          f"touch, {seconds:.0f} s a screen; CPU in % of one core")
    print(f"{'screen':<14} {'scene':<12} {'steps/s':>7} {'drawn/s':>7} {'Chromium CPU':>12} {'page main':>9}"
          "  screenshot")
    for name, scene, steps, drawn, cpu, task, path in rows:
        print(f"{name:<14} {scene:<12} {steps:7.1f} {drawn:7.1f} {cpu:11.0f}% {task:8.0f}%  {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
