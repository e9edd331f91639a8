#!/usr/bin/env python3
"""The web build played in headless Chromium at orq-server --web's URL, on a phone-sized
screen (412x915 CSS pixels, touch, device scale factor 2), driven through the DevTools
protocol. Standard library only.

  browser_play.py --server build/release/bin/orq-server --web build/web [--figures FILE]

Exit code 0 when every check passed; each failure is printed."""
import argparse, base64, json, os, re, shutil, socket, struct, subprocess, sys, tempfile, time, zlib
import urllib.request

VIEW_W, VIEW_H, SCALE = 412, 915, 2


class WebSocket:
    """Just enough of RFC 6455 for DevTools: masked text frames out, any frames in."""

    def __init__(self, url):
        m = re.match(r"ws://([^:/]+):(\d+)(/.*)", url)
        self.sock = socket.create_connection((m.group(1), int(m.group(2))), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {m.group(3)} HTTP/1.1\r\nHost: {m.group(1)}:{m.group(2)}\r\n"
                           f"Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            head += self.sock.recv(1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("websocket handshake failed: " + head.decode(errors="replace"))

    def _read(self, n):
        out = b""
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise RuntimeError("DevTools connection closed")
            out += chunk
        return out

    def send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        n = len(data)
        head = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else
                                bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536 else
                                bytes([0x80 | 127]) + struct.pack(">Q", n))
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def recv(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            if b0 & 0x0F == 0x9:  # ping
                continue
            message += payload
            if b0 & 0x80:
                return message.decode(errors="replace")


class Page:
    def __init__(self, ws_url):
        self.ws = WebSocket(ws_url)
        self.next_id = 0
        self.console = []  # every console text, in order
        self.bytes_loaded = {}  # url -> encoded (as served) length, headers included

    def _event(self, msg):
        method = msg.get("method")
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"]))
        elif method == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.console.append("exception: " + d.get("text", "") + " " + str(d.get("exception", {}).get("description", "")))
        elif method == "Network.responseReceived":
            self._urls = getattr(self, "_urls", {})
            self._urls[msg["params"]["requestId"]] = msg["params"]["response"]["url"]
        elif method == "Network.loadingFinished":
            url = getattr(self, "_urls", {}).get(msg["params"]["requestId"])
            if url:
                # The largest of the loads: a reload may be answered from the cache.
                self.bytes_loaded[url] = max(self.bytes_loaded.get(url, 0), msg["params"]["encodedDataLength"])

    def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self._event(msg)

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def pump(self, seconds):
        """Lets the page run, collecting its events."""
        end = time.time() + seconds
        while time.time() < end:
            self.call("Runtime.evaluate", expression="0")
            time.sleep(0.05)

    def wait_for(self, what, predicate, seconds):
        end = time.time() + seconds
        while time.time() < end:
            value = predicate()
            if value:
                return value
            self.pump(0.2)
        raise TimeoutError(f"timed out after {seconds} s waiting for {what}")

    def console_match(self, pattern, start=0):
        for line in self.console[start:]:
            m = re.search(pattern, line)
            if m:
                return m
        return None

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def to_page(self, rx, ry):
        """Reference pixel (1080x1920, top-left origin) -> CSS pixel of the page."""
        fit = self.eval("Module.spireFit")
        return fit["offsetX"] + rx * fit["scale"], fit["offsetY"] + ry * fit["scale"]

    def drag(self, path):
        points = [self.to_page(x, y) for x, y in path]
        self.touch("touchStart", *points[0])
        for p in points[1:]:
            self.pump(0.05)
            self.touch("touchMove", *p)
        self.pump(0.1)
        self.touch("touchEnd", *points[-1])


def png_size_and_spread(data):
    """Width, height and how many distinct colours a coarse sample of an RGB(A) PNG holds."""
    w, h, depth, ctype = struct.unpack(">IIBB", data[16:26])
    raw, pos = b"", 8
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            raw += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    px = zlib.decompress(raw)
    bpp = 4 if ctype == 6 else 3
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = px[y * (stride + 1)], bytearray(px[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows, bpp


def region_colours(rows, bpp, x0, y0, x1, y1):
    seen = set()
    for y in range(y0, y1, 8):
        for x in range(x0, x1, 8):
            p = rows[y][x * bpp:x * bpp + 3]
            seen.add((p[0] // 32, p[1] // 32, p[2] // 32))
    return len(seen)


def measure(page, first_frame_ms):
    """The page's figures: frame pacing over 10 s, download size as served, memory."""
    fps = page.eval("""new Promise(done => { const t = []; const t0 = performance.now();
        function f(now) { t.push(now); if (now - t0 < 10000) requestAnimationFrame(f); else done(t); }
        requestAnimationFrame(f); })""")
    gaps = sorted(b - a for a, b in zip(fps, fps[1:]))
    page.call("Performance.enable")
    metrics = {m["name"]: m["value"] for m in page.call("Performance.getMetrics").get("metrics", [])}
    served = sum(v for k, v in page.bytes_loaded.items() if re.search(r"spire-siege[-\w]*\.(js|wasm|data)|worker|/$|index", k))
    return {
        "first_frame_ms": round(first_frame_ms, 1),
        "frames_in_10s": len(fps) - 1,
        "fps": round((len(fps) - 1) / ((fps[-1] - fps[0]) / 1000), 2),
        "frame_ms_median": round(gaps[len(gaps) // 2], 2),
        "frame_ms_p99": round(gaps[int(len(gaps) * 0.99)], 2),
        "frames_over_20ms": sum(1 for g in gaps if g > 20),
        "download_bytes_as_served": served,
        "wasm_memory_bytes": page.eval("Module.HEAP8.length"),
        "js_heap_used_bytes": metrics.get("JSHeapUsedSize"),
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--web", required=True)
    ap.add_argument("--chromium", default=shutil.which("chromium") or shutil.which("chromium-browser"))
    ap.add_argument("--out", default="build/web-test")
    ap.add_argument("--figures", help="measure the page and write its figures (JSON) here")
    a = ap.parse_args()
    if not a.chromium:
        print("browser_play: no chromium on PATH", file=sys.stderr)
        return 2
    os.makedirs(a.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="spire-web-")
    failures = []

    def check(ok, text):
        print(("ok   " if ok else "FAIL ") + text, flush=True)
        if not ok:
            failures.append(text)

    servers = []

    def start_server(name, *extra):
        """orq-server --web on a free port: its base URL and its request log."""
        log = os.path.join(work, name + "-requests.jsonl")
        server = subprocess.Popen([a.server, "--http", "--port", "0", "--web", a.web, "--request-log", log,
                                   "--log-batch-size", "1", *extra], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        servers.append(server)
        line = server.stdout.readline()
        m = re.search(r"listening on (\S+)", line)
        if not m:
            raise RuntimeError("the server did not start: " + line + server.stdout.read())
        return m.group(1), log

    def request_paths(log):
        with open(log) as f:
            return [json.loads(l).get("path", "") for l in f if l.strip()]

    browser = None
    try:
        base, log = start_server("isolated")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile"),
                 "--remote-debugging-port=0", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        browser = subprocess.Popen([a.chromium] + flags, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        ws_url = None
        end = time.time() + 30
        while time.time() < end and not ws_url:
            m = re.search(r"DevTools listening on (ws://\S+)", browser.stderr.readline())
            ws_url = m and m.group(1)
        port = re.match(r"ws://[^:]+:(\d+)/", ws_url).group(1)
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        for method in ("Runtime.enable", "Page.enable", "Network.enable"):
            page.call(method)
        page.call("Emulation.setDeviceMetricsOverride", width=VIEW_W, height=VIEW_H, deviceScaleFactor=SCALE, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        def load(query, at=None):
            mark = len(page.console)
            page.call("Page.navigate", url=(at or base) + "/" + query)
            page.wait_for("the first frame", lambda: page.eval("typeof Module === 'object' && Module.timings && Module.timings.firstFrame"), 30)
            return mark

        # A new player: the splash, then level 1, won by dragging the hero onto the enemy's floor.
        started = time.time()
        mark = load("?ads-auto-close=0.5")
        first_frame_ms = page.eval("Module.timings.firstFrame")
        check(page.eval("self.crossOriginIsolated") is True and page.eval("Module.threads") is True,
              "the page is cross-origin isolated and runs with threads")
        page.wait_for("level 1 to start", lambda: page.console_match(r"level = 1 status = start", mark), 30)
        audio = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
        check(page.eval(audio) == "suspended", f"the audio device is open and waits for a touch ({page.eval(audio)})")
        # Each service starts once per page: a timer that fires again re-initialised the ads SDK every frame.
        inits = sum(1 for line in page.console[mark:] if "Mediation SDK initialized" in line)
        check(inits == 1, f"the ads SDK is initialised once ({inits} times)")
        page.pump(1.5)
        page.drag([(230, 1600), (400, 1585), (600, 1570), (800, 1560)])
        check(page.wait_for("the sound", lambda: page.eval(audio) == "running", 5), "the first touch starts the sound")
        won = page.wait_for("level 1's outcome", lambda: page.console_match(r"level = 1 status = (?!start)(\w+)", mark), 20)
        check(won.group(1).lower() in ("complete", "win", "won", "pass"), f"level 1 played by taps: {won.group(0)}")
        saved = page.wait_for("the progress in IndexedDB", lambda: page.eval(
            "new Promise(r => { try { r(JSON.parse(new TextDecoder().decode(FS.readFile('/data/data.dat'))).maxLevelUnlock) } catch (e) { r(0) } })") >= 2 and True, 10)
        # Every write so far is in IndexedDB once a sync has started after the last of them; a
        # reload before that loses the save.
        page.wait_for("the save's flush to IndexedDB",
                      lambda: page.eval("(Module.timings.lastSync || 0) >= (Module.timings.lastWrite || 1e12)"), 10)

        # After a reload: the progress is still there and the menu is shown.
        mark = load("?ads-auto-close=0.5")
        unlocked = page.eval("JSON.parse(new TextDecoder().decode(FS.readFile('/data/data.dat'))).maxLevelUnlock")
        check(unlocked >= 2, f"after a reload level {unlocked} is unlocked")
        page.pump(7)
        shot = base64.b64decode(page.call("Page.captureScreenshot", format="png")["data"])
        with open(os.path.join(a.out, "menu.png"), "wb") as f:
            f.write(shot)
        w, h, rows, bpp = png_size_and_spread(shot)
        check((w, h) == (VIEW_W * SCALE, VIEW_H * SCALE), f"the canvas fills the phone's screen at its pixel ratio ({w}x{h})")
        fit = page.eval("Module.spireFit")
        top = int(fit["offsetY"] * SCALE)
        check(region_colours(rows, bpp, 0, top, w, h - top) > 12, "the menu is drawn (a varied picture)")

        # The scripted form of the desktop program: ?level=1&autoplay=1 reports its outcome.
        mark = load("?level=1&autoplay=1&ads-auto-close=0.5")
        outcome = page.wait_for("the outcome line", lambda: page.console_match(r'\{"level":1,"result":"(\w+)".*\}', mark), 40)
        check(outcome.group(1) == "won", "?level=1&autoplay=1 reports " + outcome.group(0))
        page.pump(0.5)
        shot = base64.b64decode(page.call("Page.captureScreenshot", format="png")["data"])
        with open(os.path.join(a.out, "level.png"), "wb") as f:
            f.write(shot)
        w, h, rows, bpp = png_size_and_spread(shot)
        fit = page.eval("Module.spireFit")
        # The board (lower half of the reference screen) is drawn and varied below the HUD band.
        y_hud = int((fit["offsetY"] + 330 * fit["scale"]) * SCALE)
        y_end = int((fit["offsetY"] + 1920 * fit["scale"]) * SCALE)
        check(region_colours(rows, bpp, 0, y_hud, w, min(h, y_end)) > 12, "the board shows below the HUD")

        # The SDK logged in and sent event batches to the server.
        paths = request_paths(log)
        check(any(p.endswith("/login") for p in paths), "the SDK's login reached the server")
        check(any("eventbatch" in p or "event/batch" in p for p in paths), "an event batch reached the server")

        figures_page = {}
        if a.figures:
            figures_page = measure(page, first_frame_ms)

        # Served without the isolation headers the page runs its program without threads, and the
        # SDK's sends still reach the server (asynchronous fetches on the page's thread).
        # Batches of 100 events: the level's few events wait in the queue until the page is hidden.
        plain, plain_log = start_server("plain", "--web-no-isolation", "--log-batch-size", "100")
        mark = load("?level=1&autoplay=1&ads-auto-close=0.5", plain)
        plain_first_frame_ms = page.eval("Module.timings.firstFrame")
        check(page.eval("self.crossOriginIsolated") is False and page.eval("Module.threads") is False,
              "without the isolation headers the page runs without threads")
        outcome = page.wait_for("the outcome line", lambda: page.console_match(r'\{"level":1,"result":"(\w+)".*\}', mark), 40)
        check(outcome.group(1) == "won", "without threads ?level=1&autoplay=1 reports " + outcome.group(0))
        check(any(p.endswith("/login") for p in request_paths(plain_log)), "without threads the SDK's login reached the server")
        # A hidden tab may be closed next: the SDK sends what it holds.
        page.eval("""Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
            document.dispatchEvent(new Event('visibilitychange')); true""")
        try:
            page.wait_for("the event batch", lambda: any("eventbatch" in p or "event/batch" in p for p in request_paths(plain_log)), 10)
            check(True, "without threads the queued events reach the server when the page is hidden")
        except TimeoutError as e:
            check(False, f"without threads the queued events reach the server when the page is hidden ({e})")
        errors = [l for l in page.console[mark:] if l.startswith("exception:") or "[error]" in l]
        check(not errors, "without threads the page logs no errors" + ("".join("\n     " + e[:160] for e in errors[:5])))

        if a.figures:
            figures_page["first_frame_ms_without_threads"] = round(plain_first_frame_ms, 1)
            with open(a.figures, "w") as f:
                json.dump(figures_page, f, indent=2)
            print(json.dumps(figures_page, indent=2))
        print(f"browser_play: {len(failures)} failure(s) in {time.time() - started:.1f} s")
        return 1 if failures else 0
    except (TimeoutError, RuntimeError, OSError) as e:
        print(f"FAIL {e}")
        if 'page' in locals():
            print("--- page console (last 40 lines) ---\n" + "\n".join(page.console[-40:]))
        return 1
    finally:
        for p in [browser] + servers:
            if p:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
