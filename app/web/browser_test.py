#!/usr/bin/python3
"""The browser test: the web build (build/web/) in headless Chromium, driven through its remote
debugging protocol.

It serves the build on 127.0.0.1, opens it as a phone in landscape would (touch, 1280 x 720),
checks that WebGL 2 is there and that frames go by, taps its way from the splash into the main menu
with touch events (the first tap starts the sound and asks for full screen), reads the web manifest
as Chromium does for installing it, takes a screenshot and
checks that its pixels are the game's, hides the page and sees the game pause, takes the GPU away
and gives it back (a lost WebGL context) and sees the game drawn again, turns the sound off
with a tap on the menu's button, reloads and finds that setting kept, then starts a land level from
stored progress and steers with the on-screen joystick, and in Beach 1 sees Recast/Detour build the
level's navigation mesh, walks the crocodile up to the civilians and sees one run on it. Then it stops
the server and sees the page start from its service worker's cache, reach the menu and play a level,
and serves a new build whose worker replaces that cache. It ends with
the line "N passed, N failed" and exits 0 when nothing failed, 1 when something did, and 77 (a skip
for ctest) when Chromium or the web build is missing, saying why (the web build's configure leaves
the reason when Recast/Detour's sources could not be had).

usage: browser_test.py [BUILD_WEB_FOLDER] [--shots FOLDER] [--figures]
  --shots    writes the menu and the land level as PNGs into FOLDER
  --figures  also measures a land level's frame time in the browser (printed, never asserted)
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import serve  # noqa: E402

SKIP = 77


def skip(why):
    print(f"browser test skipped: {why}")
    sys.exit(SKIP)


try:
    import websocket  # Debian's python3-websocket
except ImportError:
    skip("the python3-websocket package is missing (./x deps installs it)")


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium and one page of it, spoken to over the DevTools protocol."""

    def __init__(self, executable, width, height):
        self.profile = tempfile.mkdtemp(prefix="snapmire-browser-")
        flags = [
            executable, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
            f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
            # WebGL 2 on the CPU: ANGLE over SwiftShader, as on any machine without a GPU.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            f"--window-size={width},{height}",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "about:blank",
        ]
        self.process = subprocess.Popen(flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("chromium did not start its remote debugging")
            time.sleep(0.1)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        page = next(t for t in targets if t.get("type") == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", "")) for a in args))
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result.get("result", {}).get("value")

    def wait_for(self, expression, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                if self.eval(expression):
                    return True
            except RuntimeError:
                pass
            time.sleep(0.1)
        return False

    def tap(self, x, y):
        point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.08)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


# Runs in the page: decodes a PNG (a data address) and sums up its pixels.
PIXEL_SUMMARY = """
(async (url) => {
  const image = new Image();
  await new Promise((ok, fail) => { image.onload = ok; image.onerror = fail; image.src = url; });
  const c = document.createElement("canvas");
  c.width = image.width; c.height = image.height;
  const g = c.getContext("2d");
  g.drawImage(image, 0, 0);
  const d = g.getImageData(0, 0, c.width, c.height).data;
  const colours = new Set();
  let r = 0, gr = 0, b = 0, bright = 0, n = 0;
  for (let i = 0; i < d.length; i += 4 * 7) {
    colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    r += d[i]; gr += d[i + 1]; b += d[i + 2]; n++;
    if (d[i] > 200 && d[i + 1] > 200) bright++;
  }
  return {width: c.width, height: c.height, colours: colours.size,
          mean: [r / n, gr / n, b / n], bright: bright / n};
})
"""


# After a reload or a navigation (with window.beforeReload set before it): the new page draws.
STARTED_AGAIN = "!window.beforeReload && window.snapmire && Module.calledRun && snapmire.stats().drawn > 0"


def push_joystick(browser, dx, dy, axis, seconds=30):
    """Holds the on-screen joystick pushed (dx, dy) pixels from its knob and returns the axis the
    game reads. The stick is there once the level's intro camera has handed over, which a loaded
    machine reaches later, so it presses again until the game answers (or `seconds` have passed)."""
    deadline = time.time() + seconds
    while True:
        browser.touch("touchStart", 180, 540)  # the joystick's knob, bottom left
        for step in range(1, 6):
            browser.touch("touchMove", 180 + dx * step // 5, 540 + dy * step // 5)
            time.sleep(0.05)
        time.sleep(0.3)
        value = browser.eval(f"snapmire.axis('{axis}')")
        if abs(value) > 0.5 or time.time() > deadline:
            return value
        browser.touch("touchEnd", 0, 0)
        time.sleep(0.5)


def main(argv):
    folder = os.path.join(os.getcwd(), "build", "web")
    shots = None
    figures = False
    rest = list(argv)
    while rest:
        a = rest.pop(0)
        if a == "--shots" and rest:
            shots = rest.pop(0)
        elif a == "--figures":
            figures = True
        else:
            folder = a
    missing = os.path.join(folder, "navigation-sources-missing.txt")
    if os.path.exists(missing):
        skip("there is no web build: " + open(missing).read().strip())
    chromium = find_chromium()
    if not chromium:
        skip("chromium is not installed (./x deps installs it)")
    if not os.path.exists(os.path.join(folder, "snapmire.wasm")):
        if not shutil.which("emcc"):
            skip("emscripten is not installed (./x deps installs it), so there is no web build")
        skip(f"there is no web build in {folder} (./x web builds it)")

    running = []

    def start_server(served, port=0):
        server = serve.make_server(served, port, quiet=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        running.append(server)
        return server

    def stop_server(server):
        server.shutdown()
        server.server_close()  # the port refuses connections from now on
        running.remove(server)

    server = start_server(folder)
    port = server.server_address[1]
    base = f"http://127.0.0.1:{port}/"
    scratch = tempfile.mkdtemp(prefix="snapmire-web-")

    passed, failed = [], []

    def check(name, ok, detail=""):
        (passed if ok else failed).append(name)
        print(f"{'ok  ' if ok else 'FAIL'} {name}{(': ' + detail) if detail else ''}", flush=True)
        return ok

    browser = Browser(chromium, 1280, 720)
    try:
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        # A phone on its side: touch, no mouse, landscape.
        browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1,
                     mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        started = time.time()
        browser.call("Page.navigate", url=base)

        check("WebGL 2 is available", browser.eval(
            "!!document.createElement('canvas').getContext('webgl2')") is True)
        first = browser.wait_for("window.snapmire && Module.calledRun && snapmire.stats().drawn > 0", 60)
        check("the game draws its first frame", first)
        if not first:
            print("\n".join(browser.console[-20:]))
            raise SystemExit
        stats = browser.eval("snapmire.stats()")
        print(f"time to first frame: {stats['firstFrameMs']:.0f} ms of page time "
              f"({time.time() - started:.1f} s from navigation, load included)")
        before = stats["frames"]
        time.sleep(1.0)
        after = browser.eval("snapmire.stats()")["frames"]
        check("frames go by", after > before + 10, f"{after - before} frames in one second")
        check("it starts on the splash", browser.eval("snapmire.scene()") == "Splash",
              browser.eval("snapmire.scene()"))

        # The web app: Chromium reads the page's manifest and would offer to install it.
        manifest = browser.call("Page.getAppManifest")
        try:
            fields = json.loads(manifest.get("data") or "{}")
        except ValueError:
            fields = {}
        sizes = sorted(i.get("sizes", "") for i in fields.get("icons", []))
        check("Chromium reads the web manifest without errors",
              manifest.get("url", "").endswith("/manifest.webmanifest") and not manifest.get("errors"),
              f"{manifest.get('url')}: {manifest.get('errors')}")
        check("the manifest names the game and its home-screen icons",
              fields.get("name") == "Snapmire" and fields.get("short_name") and sizes == ["192x192", "512x512"]
              and fields.get("display") == "fullscreen" and fields.get("orientation") == "landscape",
              f"name {fields.get('name')!r}, icons {sizes}, display {fields.get('display')}")
        icons = browser.eval("""Promise.all(['icons/snapmire-192.png', 'icons/snapmire-512.png'].map(src =>
                                  new Promise(ok => { const i = new Image(); i.onload = () => ok(i.width);
                                                      i.onerror = () => ok(0); i.src = src; })))""")
        check("the icons load at their sizes", icons == [192, 512], f"{icons}")

        # Taps on the splash: the page asks for full screen, sound starts, and the game sees fingers.
        check("sound waits for the first touch, as browsers require",
              browser.eval("Module.snapmireAudio ? Module.snapmireAudio.state : 'none'") == "suspended",
              browser.eval("Module.snapmireAudio ? Module.snapmireAudio.state : 'none'"))
        touches = browser.eval("snapmire.stats().touches")
        browser.tap(640, 360)
        browser.tap(640, 600)
        check("taps reach the game as touches",
              browser.wait_for(f"snapmire.stats().touches >= {touches + 2}", 5),
              f"{browser.eval('snapmire.stats().touches') - touches} touches")
        check("the first tap starts the sound",
              browser.wait_for("Module.snapmireAudio.state === 'running'", 5),
              browser.eval("Module.snapmireAudio.state"))
        check("the first tap asks for full screen", browser.wait_for("!!document.fullscreenElement", 5))
        menu = browser.wait_for("snapmire.scene() === 'PlayScreen1'", 15)
        check("the splash leads into the main menu", menu, browser.eval("snapmire.scene()"))
        time.sleep(0.5)

        shot = browser.call("Page.captureScreenshot", format="png")["data"]
        if shots:
            os.makedirs(shots, exist_ok=True)
            with open(os.path.join(shots, "web_menu.png"), "wb") as f:
                f.write(base64.b64decode(shot))
        pixels = browser.eval(f"{PIXEL_SUMMARY}('data:image/png;base64,{shot}')")
        r, g, b = pixels["mean"]
        check("the screenshot is the game's, not a blank page",
              pixels["colours"] > 8 and g > r and g > b and pixels["bright"] > 0.005,
              f"{pixels['width']}x{pixels['height']}, {pixels['colours']} colours, mean rgb "
              f"({r:.0f}, {g:.0f}, {b:.0f}), {pixels['bright'] * 100:.1f} % text")

        # A hidden tab pauses: no frames step while the page says it is hidden.
        browser.eval("""(() => { Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
                          Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
                          document.dispatchEvent(new Event('visibilitychange')); })()""")
        time.sleep(0.3)
        hidden_from = browser.eval("snapmire.stats().frames")
        time.sleep(0.7)
        hidden_to = browser.eval("snapmire.stats().frames")
        check("a hidden page pauses the game", hidden_to == hidden_from and browser.eval("snapmire.stats().hidden"),
              f"{hidden_to - hidden_from} frames while hidden")
        browser.eval("""(() => { delete document.hidden; delete document.visibilityState;
                          document.dispatchEvent(new Event('visibilitychange')); })()""")
        check("it goes on when shown again",
              browser.wait_for(f"snapmire.stats().frames > {hidden_to + 5}", 5))

        # A phone's browser may take the GPU away; drawing waits and then comes back with the game's look.
        browser.eval("window.loseGl = document.getElementById('canvas').getContext('webgl2')"
                     ".getExtension('WEBGL_lose_context'); loseGl.loseContext()")
        time.sleep(0.5)
        lost = browser.eval("snapmire.stats()")
        time.sleep(0.5)
        still = browser.eval("snapmire.stats()")
        check("while the GPU is away the game steps without drawing",
              still["frames"] > lost["frames"] and still["drawn"] == lost["drawn"],
              f"{still['frames'] - lost['frames']} frames, {still['drawn'] - lost['drawn']} drawn")
        browser.eval("loseGl.restoreContext()")
        back = browser.wait_for(f"snapmire.stats().drawn > {still['drawn'] + 10}", 10)
        time.sleep(0.3)
        shot = browser.call("Page.captureScreenshot", format="png")["data"]
        pixels = browser.eval(f"{PIXEL_SUMMARY}('data:image/png;base64,{shot}')")
        check("when it is back the game draws again, as before", back and pixels["colours"] > 8
              and pixels["bright"] > 0.005, f"{pixels['colours']} colours, {pixels['bright'] * 100:.1f} % text")

        # A setting the player changes with a finger is kept across a reload: the menu's sound
        # button (top left) turns the sound off.
        sound_before = browser.eval("snapmire.prefInt('SoundOnOff')")
        browser.tap(110, 92)  # the sound switch, under the top-left banner
        answered = browser.wait_for("snapmire.prefInt('SoundOnOff') === 1", 5)
        sound_after = browser.eval("snapmire.prefInt('SoundOnOff')")
        check("the menu's sound button answers a tap", answered, f"SoundOnOff {sound_before} -> {sound_after}")
        browser.wait_for(f"snapmire.stats().frames > {browser.eval('snapmire.stats().frames') + 2}", 5)
        stored = browser.eval("localStorage.getItem('snapmire.prefs')") or ""
        check("the preference reaches local storage within a frame", '"SoundOnOff":1' in stored, stored[:120])
        browser.eval("window.beforeReload = true")
        browser.call("Page.reload")
        again = browser.wait_for(STARTED_AGAIN, 60)
        check("the game starts again after a reload", again)
        kept = browser.eval("snapmire.prefInt('SoundOnOff')") if again else None
        first_run = browser.eval("snapmire.prefInt('OnlyOnce')") if again else None
        check("stored preferences are kept across the reload", kept == 1 and first_run == 1,
              f"SoundOnOff reads {kept}, OnlyOnce {first_run}")

        # A land level with the fingers: Play on the instruction panel, then the on-screen joystick.
        # Beach level 6, as a returning player's stored progress would start it.
        browser.eval("""localStorage.setItem('snapmire.prefs', JSON.stringify({format: 'snapmire-prefs-1',
                          ints: {env: 1, LevelNumber: 6, insone: 1}, floats: {}}))""")
        browser.eval("window.beforeReload = true")
        browser.call("Page.navigate", url=base + "?scene=Game4" + ("&finish" if figures else ""))
        level = browser.wait_for(STARTED_AGAIN, 60)
        check("a land level starts from the stored progress", level and browser.eval("snapmire.scene()") == "Game4")
        time.sleep(1.0)
        browser.tap(640, 500)  # the instruction panel's Play button
        time.sleep(6.0)  # the intro camera hands over
        steer = push_joystick(browser, 120, 0, "Horizontal")
        browser.touch("touchEnd", 0, 0)
        time.sleep(0.3)
        rest = browser.eval("snapmire.axis('Horizontal')")
        check("the on-screen joystick steers with a finger", steer > 0.5 and abs(rest) < 0.01,
              f"Horizontal {steer:.2f} while held, {rest:.2f} after")

        if figures:
            start = browser.eval("snapmire.stats()")
            time.sleep(5.0)
            stats = browser.eval("snapmire.stats()")
            drawn = (stats["drawn"] - start["drawn"]) / 5.0
            print(f"land level (Beach 6 in play) in the browser: {stats['frameMs']:.2f} ms a frame, "
                  f"drawing waited for, {drawn:.1f} frames drawn per second")
            if shots:
                shot = browser.call("Page.captureScreenshot", format="png")["data"]
                with open(os.path.join(shots, "web_game4.png"), "wb") as f:
                    f.write(base64.b64decode(shot))

        # A civilian on the navigation mesh: Beach 1 from stored progress; the crocodile walks ahead
        # towards the first civilians, who wake when it comes near and run their loop.
        name = "a civilian runs on the navigation mesh as the crocodile comes near"
        browser.eval("""localStorage.setItem('snapmire.prefs', JSON.stringify({format: 'snapmire-prefs-1',
                          ints: {env: 1, LevelNumber: 1, insone: 1}, floats: {}}))""")
        browser.eval("window.beforeReload = true")
        browser.console.clear()
        browser.call("Page.navigate", url=base + "?scene=Game4&log")  # the log tells the mesh's build time
        level = browser.wait_for(STARTED_AGAIN, 60)
        # Agents step onto the mesh with the first physics steps.
        browser.wait_for("snapmire.walkers().walkers.some(w => w.onMesh)", 10 if level else 0)
        walkers = browser.eval("snapmire.walkers()") if level else {"mesh": False, "walkers": []}
        built = [line for line in browser.console if "navmesh: " in line]
        for line in built:
            print(f"in the browser: {line}")
        check("a land level builds its navigation mesh in the browser",
              walkers["mesh"] and any(w["onMesh"] for w in walkers["walkers"]),
              f"{sum(w['onMesh'] for w in walkers['walkers'])} of {len(walkers['walkers'])} walkers on it")
        # The log names the navigator: "navmesh: built N tiles, M polygons in S s (Recast/Detour)".
        check("Recast/Detour builds the mesh in the page",
              any("navmesh: built " in line and "(Recast/Detour)" in line for line in built),
              built[-1] if built else "no navmesh line in the page's log")
        time.sleep(1.0)
        browser.tap(640, 500)  # the instruction panel's Play button
        time.sleep(6.0)  # the intro camera hands over

        # Civilians in scene order (their names repeat with their looks).
        def civilians():
            return [w["at"] for w in browser.eval("snapmire.walkers()")["walkers"]
                    if w["name"].startswith("Civilian")]
        before = civilians()
        # The joystick pushed up: the crocodile walks straight ahead, towards the first civilian,
        # until one of them has run a metre (or 20 s have gone by).
        push_joystick(browser, 0, -120, "Vertical")
        deadline = time.time() + 20
        runs, after = 0.0, before
        while time.time() < deadline and runs <= 1.0:
            time.sleep(0.5)
            after = civilians()
            runs = max((((a[0] - b[0]) ** 2 + (a[2] - b[2]) ** 2) ** 0.5 for a, b in zip(before, after)),
                       default=0.0)
        browser.touch("touchEnd", 0, 0)
        check(name, len(after) == len(before) and runs > 1.0,
              f"the furthest of {len(before)} civilians went {runs:.1f} m")

        # Offline: after this visit the service worker holds the build, so with the server gone the
        # page still starts, reaches the menu and plays a level.
        stamp = open(os.path.join(folder, "sw.js")).read().split('const CACHE = "', 1)[1].split('"', 1)[0]
        controlled = browser.wait_for("navigator.serviceWorker.controller !== null", 30)
        cached = browser.eval(f"""caches.keys().then(names => caches.open('{stamp}')
                                    .then(c => c.keys()).then(keys => ({{names, files: keys.length}})))""")
        check("a service worker keeps this build's files", controlled and cached["names"] == [stamp]
              and cached["files"] == 7, f"caches {cached['names']}, {cached['files']} files in {stamp}")
        # With its worker in control, Chromium's own install criteria (manifest, icons, worker) hold.
        try:
            install = browser.call("Page.getInstallabilityErrors").get("installabilityErrors")
        except RuntimeError as e:  # the call is experimental; a Chromium without it checks less
            install = None
            print(f"note: installability not checked ({e})")
        if install is not None:
            check("Chromium finds the page installable", install == [], f"{install}")
        stop_server(server)
        try:
            urllib.request.urlopen(base, timeout=5)
            gone = False
        except OSError:
            gone = True
        check("the server is gone", gone)
        browser.eval("window.beforeReload = true")
        browser.call("Page.navigate", url=base)
        offline = browser.wait_for(STARTED_AGAIN, 60)
        check("with the server gone the game starts again", offline and browser.eval("snapmire.scene()") == "Splash",
              browser.eval("snapmire.scene()") if offline else "no frame drawn")
        time.sleep(0.5)
        browser.tap(640, 360)
        check("offline, the splash leads into the main menu",
              browser.wait_for("snapmire.scene() === 'PlayScreen1'", 15), browser.eval("snapmire.scene()"))
        browser.eval("window.beforeReload = true")
        browser.call("Page.navigate", url=base + "?scene=Game4")
        level = browser.wait_for(STARTED_AGAIN, 60)
        frames = browser.eval("snapmire.stats().frames") if level else 0
        check("offline, a land level starts and plays",
              level and browser.eval("snapmire.scene()") == "Game4"
              and browser.wait_for(f"snapmire.stats().frames > {frames + 30}", 10),
              browser.eval("snapmire.scene()") if level else "no frame drawn")

        # A new build (here: the same files with another cache name) replaces the old cache.
        for f in ("index.html", "snapmire.js", "snapmire.wasm", "snapmire.data", "manifest.webmanifest"):
            shutil.copy(os.path.join(folder, f), scratch)
        shutil.copytree(os.path.join(folder, "icons"), os.path.join(scratch, "icons"))
        newer = "snapmire-newer-build"
        with open(os.path.join(scratch, "sw.js"), "w") as f:
            f.write(open(os.path.join(folder, "sw.js")).read().replace(stamp, newer))
        start_server(scratch, port)
        browser.call("Page.navigate", url=base)
        replaced = browser.wait_for(f"caches.keys().then(n => n.length === 1 && n[0] === '{newer}')", 60)
        check("a new build's worker replaces the old cache", replaced,
              f"caches {browser.eval('caches.keys()')}")
    except SystemExit:
        pass
    except Exception as e:  # a broken page or browser is a failure, said plainly
        check("the browser session runs to the end", False, str(e))
    finally:
        browser.close()
        for server in list(running):
            stop_server(server)
        shutil.rmtree(scratch, ignore_errors=True)

    print(f"{len(passed)} passed, {len(failed)} failed")
    return 0 if not failed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
