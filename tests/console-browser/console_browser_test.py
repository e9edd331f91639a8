#!/usr/bin/env python3
"""The console in headless Chromium, driven over the DevTools protocol.

Starts orq-server with --console on a fresh database, sends a small set of
SDK events, signs in through the page, opens every page and checks that its
charts are drawn and its tables hold the seeded figures; authors a reward
mail in the page and has orq-sample receive and claim it; checks that a
change without the CSRF token is refused and that five wrong passwords slow
the sign-in down. Standard library only.
"""
import argparse
import base64
import calendar
import http.client
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

TICKS_EPOCH = 621355968000000000
TICKS_PER_SECOND = 10_000_000
PASSWORD = "browser test password"


class Failed(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failed(what)
    print("ok:", what)


class DevTools:
    """One page target over a hand-made WebSocket (text frames, masked as a client must)."""

    def __init__(self, ws_url):
        rest = ws_url[len("ws://"):]
        hostport, path = rest.split("/", 1)
        host, port = hostport.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise Failed("DevTools closed the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise Failed("DevTools refused the WebSocket: " + head.decode(errors="replace"))
        self.buffer = head.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0

    def _recv_exact(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise Failed("DevTools connection closed")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header.append(0x80 | 126)
            header += struct.pack(">H", len(data))
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", len(data))
        mask = os.urandom(4)
        header += mask
        self.sock.sendall(bytes(header) + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _recv(self):
        message = b""
        while True:
            b0, b1 = self._recv_exact(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._recv_exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._recv_exact(8))[0]
            payload = self._recv_exact(n)
            if b0 & 0x0F == 0x8:
                raise Failed("DevTools closed the WebSocket")
            message += payload
            if b0 & 0x80:
                return json.loads(message)

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self._send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            reply = self._recv()
            if reply.get("id") == mine:
                if "error" in reply:
                    raise Failed(f"{method}: {reply['error']}")
                return reply.get("result", {})

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise Failed("page script failed: " + json.dumps(result["exceptionDetails"])[:500])
        return result["result"].get("value")

    def wait_for(self, expression, what, seconds=15):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.eval(expression):
                return
            time.sleep(0.1)
        raise Failed("timed out waiting for " + what)


def at(day_text, hour, minute, second=0):
    y, m, d = map(int, day_text.split("-"))
    days = calendar.timegm((y, m, d, 0, 0, 0, 0, 0, 0)) // 86400
    return str(TICKS_EPOCH + (int(days) * 86400 + hour * 3600 + minute * 60 + second) * TICKS_PER_SECOND)


def level(t, version, lvl, status, duration):
    return {"eventName": "level_log", "parameters": {
        "utcTime": t, "sdkVersion": version, "currentLevel": str(lvl), "levelStatus": status,
        "duration": str(duration), "group": "", "subGroup": "", "userType": "0"}}


def seed_events(port):
    """Three devices over two days: the figures the page checks come from here."""
    d1, d2 = "2026-12-01", "2026-12-02"
    play = lambda t, s: {"eventName": "time_play_log", "parameters": {"utcTime": t, "sdkVersion": "1.0", "duration": str(s)}}
    coins = lambda t, flow, source, amount: {"eventName": "resource_log", "parameters": {
        "utcTime": t, "sdkVersion": "1.0", "targetLevel": "2", "flowType": flow, "currency": "coin",
        "source": source, "sourceDetail": "", "amount": amount}}
    batches = [
        ("dev-a", [level(at(d1, 10, 0), "1.0", 1, "start", 0), level(at(d1, 10, 1), "1.0", 1, "win", 60),
                   level(at(d1, 10, 2), "1.0", 2, "start", 0), level(at(d1, 10, 4), "1.0", 2, "lose", 120),
                   play(at(d1, 10, 5), 300), coins(at(d1, 10, 6), "1", "level_win", "50")]),
        ("dev-a", [level(at(d1, 11, 0), "1.0", 2, "start", 0), level(at(d1, 11, 3), "1.0", 2, "quit", 180)]),
        ("dev-b", [level(at(d1, 12, 0), "1.0", 1, "start", 0), level(at(d1, 12, 0, 30), "1.0", 1, "win", 30)]),
        ("dev-b", [level(at(d2, 9, 0), "1.0", 2, "start", 0), level(at(d2, 9, 1, 30), "1.0", 2, "win", 90),
                   play(at(d2, 9, 2), 200), coins(at(d2, 9, 3), "2", "booster", "30"),
                   {"eventName": "ad_impression_log", "parameters": {
                       "utcTime": at(d2, 9, 4), "sdkVersion": "1.0", "targetLevel": "2", "adPlatform": "Applovin",
                       "adSource": "admob", "adType": "videoReward", "value": "0.05"}},
                   {"eventName": "ads_log", "parameters": {
                       "utcTime": at(d2, 9, 5), "sdkVersion": "1.0", "targetLevel": "2", "adType": "2",
                       "adWhere": "level_lose", "actionType": "1"}}]),
        ("dev-c", [level(at(d2, 10, 0), "2.0", 1, "start", 0), level(at(d2, 10, 0, 45), "2.0", 1, "lose", 45),
                   level(at(d2, 10, 1), "2.0", 1, "start", 0), level(at(d2, 10, 2), "2.0", 1, "win", 60)]),
    ]
    for device, events in batches:
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        conn.request("POST", "/api/auth/login", json.dumps({
            "appId": "demo", "deviceId": device, "version": "1.0.0", "os": 1, "pkName": "com.example",
            "sdkVersion": "1.1.6.0"}), {"Content-Type": "application/json"})
        token = json.loads(conn.getresponse().read())["accessToken"]
        conn.request("POST", "/api/analytic/log/eventbatch", json.dumps(events),
                     {"Content-Type": "application/json", "Authorization": "Bearer " + token})
        reply = conn.getresponse()
        reply.read()
        if reply.status != 200:
            raise Failed(f"event batch refused: {reply.status}")
        conn.close()


CANVAS_DRAWN = """(() => {
  const canvases = [...document.querySelectorAll('#page canvas')];
  return canvases.length > 0 && canvases.every((c) => {
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) return true;
    return false;
  });
})()"""


def drawn(page, seconds=10):
    """Chart.js may paint a frame after the page has its data: allow it a moment."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if page.eval(CANVAS_DRAWN):
            return True
        time.sleep(0.1)
    return False


def table(page, table_id):
    return page.eval(f"""[...document.querySelectorAll('#{table_id} tbody tr')]
        .map((tr) => [...tr.children].map((td) => td.textContent))""")


def open_page(page, name):
    """Shows the page; with ORQ_CONSOLE_SCREENSHOTS=DIR the previous one is kept there as a PNG first."""
    shots = os.environ.get("ORQ_CONSOLE_SCREENSHOTS")
    ready = page.eval("document.getElementById('page') && document.getElementById('page').getAttribute('data-ready')")
    if shots and ready:
        image = page.call("Page.captureScreenshot", format="png", captureBeyondViewport=True)["data"]
        with open(os.path.join(shots, ready + ".png"), "wb") as f:
            f.write(base64.b64decode(image))
    page.eval(f"""document.getElementById('page').removeAttribute('data-ready');
                  if (location.hash === '#{name}') showPage(); else location.hash = '#{name}';
                  true""")
    page.wait_for(f"document.getElementById('page').getAttribute('data-ready') === '{name}'", f"the {name} page")


def run(args, work):
    hash_text = subprocess.run([args.server, "--hash-console-password"], input=PASSWORD + "\n",
                               capture_output=True, text=True, check=True).stdout.strip()
    password_file = os.path.join(work, "console-password")
    with open(password_file, "w") as f:
        f.write(hash_text + "\n")
    server = subprocess.Popen([args.server, "--http", "--port", "0", "--db", os.path.join(work, "console.db"),
                               "--console", "--console-password-file", password_file, "--admin",
                               "--request-log", os.path.join(work, "requests.log")],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    chromium = None
    try:
        line = server.stdout.readline()
        if "listening on" not in line:
            raise Failed("orq-server did not start: " + line + server.stderr.read())
        base = line.split("listening on ")[1].strip()
        console_line = server.stdout.readline()
        check(console_line.strip() == f"orq-server console at {base}/console/", "orq-server prints the console URL")
        port = int(base.rsplit(":", 1)[1])
        seed_events(port)

        profile = os.path.join(work, "chromium-profile")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                 "--remote-debugging-port=0", "--window-size=1280,2000"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        chromium = subprocess.Popen([args.chromium] + flags + ["about:blank"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if time.time() > deadline:
                raise Failed("Chromium did not open its DevTools port")
            time.sleep(0.1)
        devtools_port = int(open(port_file).read().split("\n")[0])
        conn = http.client.HTTPConnection("127.0.0.1", devtools_port, timeout=10)
        conn.request("GET", "/json/list")
        targets = [t for t in json.loads(conn.getresponse().read()) if t["type"] == "page"]
        page = DevTools(targets[0]["webSocketDebuggerUrl"])
        page.call("Page.enable")
        page.call("Runtime.enable")
        page.call("Page.navigate", url=base + "/console/")
        page.wait_for("!!document.getElementById('login') && !document.getElementById('login').hidden", "the sign-in form")

        # Five wrong passwords: the sixth try waits, even with the right password.
        statuses = page.eval("""(async () => {
          const out = [];
          for (const password of ['a', 'b', 'c', 'd', 'e', %s]) {
            const res = await fetch('/console/api/login', {method: 'POST', headers: {'Content-Type': 'application/json'},
                                                           body: JSON.stringify({password})});
            out.push(res.status);
          }
          return out;
        })()""" % json.dumps(PASSWORD))
        check(statuses == [401] * 5 + [429], f"five wrong passwords slow the sign-in down {statuses}")
        time.sleep(2.2)

        page.eval(f"""document.getElementById('login-name').value = 'tester';
                      document.getElementById('login-password').value = {json.dumps(PASSWORD)};
                      document.getElementById('login-form').requestSubmit(); true""")
        page.wait_for("!document.getElementById('app').hidden", "signing in")
        cookie_readable = page.eval("document.cookie.includes('orq_console')")
        check(not cookie_readable, "the session cookie is out of the page's reach (HttpOnly)")

        open_page(page, "overview")
        check(drawn(page), "overview charts are drawn")
        rows = table(page, "overview-table")
        check(rows == [["2026-12-01", "2", "2", "3", "300", "10"],
                       ["2026-12-02", "2", "1", "2", "200", "10"]],
              f"overview table holds the seeded figures {rows}")

        open_page(page, "progression")
        check(drawn(page), "progression funnel is drawn")
        rows = table(page, "progression-table")
        check(rows == [["1", "4", "3", "1", "0", "75.0 %", "45", "60", "3", "1"],
                       ["2", "3", "1", "1", "1", "33.3 %", "120", "180", "2", "2"]],
              f"progression table holds the seeded figures {rows}")
        check("level 2" in page.eval("document.getElementById('stop-level').textContent"), "the stop level is named")
        check(page.eval("document.querySelector('#progression-table tr.stop td').textContent") == "2",
              "the stop level's row is marked")

        open_page(page, "economy")
        check(drawn(page), "economy chart is drawn")
        check(table(page, "economy-table") == [["coin", "earn", "level_win", "50", "1"],
                                               ["coin", "spend", "booster", "30", "1"]],
              "economy table holds the seeded figures")

        open_page(page, "ads")
        check(drawn(page), "ads charts are drawn")
        check(table(page, "networks-table") == [["Applovin", "admob", "videoReward", "1", "0.0500"]],
              "ads table holds the seeded impression")
        check(table(page, "placements-table") == [["level_lose", "videoReward", "1", "0", "0"]],
              "ads table holds the seeded placement")

        page.eval("sessionStorage.setItem('player-q', 'dev-a'); true")
        open_page(page, "players")
        check(page.eval("document.getElementById('player-result').textContent.includes('dev-a')"),
              "the player page shows the device")

        # A change without the CSRF token is refused, from the page's own origin and cookie.
        status = page.eval("""fetch('/console/api/liveops/save', {method: 'POST',
            headers: {'Content-Type': 'application/json'},
            body: JSON.stringify({section: 'mails', item: {title: 'forged'}})}).then((r) => r.status)""")
        check(status == 403, "a change without the CSRF token is refused")

        # Mail authored in the page reaches the SDK: orq-sample lists and claims it.
        open_page(page, "liveops")
        page.eval("""document.getElementById('mail-title').value = 'Console gift';
                     document.getElementById('mail-body').value = 'From the browser test';
                     document.getElementById('mail-type').value = '2';
                     document.getElementById('mail-reward').value = 'coin:100';
                     document.getElementById('mail-form').requestSubmit(); true""")
        page.wait_for("!!document.getElementById('mails-table') && document.getElementById('mails-table')"
                      ".textContent.includes('Console gift')", "the saved mail in the list")
        sample = subprocess.run([args.sample, "--backend", base, "--app-id", "demo", "--data-dir",
                                 os.path.join(work, "sample-data")],
                                capture_output=True, text=True, timeout=120)
        check('"Console gift"' in sample.stdout, "orq-sample receives the console's mail")
        check("reward collected" in sample.stdout, "orq-sample claims its reward")
        open_page(page, "liveops")
        rows = table(page, "mails-table")
        gift = [r for r in rows if r[1] == "Console gift"]
        check(len(gift) == 1 and gift[0][5] == "1" and gift[0][6] == "1",
              f"the console counts the mail delivered and claimed {gift}")

        # Edit the mail in the page (the picker fills the form), then end it.
        gift_id = page.eval("""[...document.querySelectorAll('#mails-table tbody tr')]
            .find((tr) => tr.children[1].textContent === 'Console gift').children[0].textContent""")
        page.eval(f"""document.getElementById('pick-mails').value = {json.dumps(gift_id)};
                      document.getElementById('edit-mails').click(); true""")
        check(page.eval("document.getElementById('mail-id').value") == gift_id and
              page.eval("document.getElementById('mail-reward').value") == "coin:100",
              "editing a mail fills the form with it")
        page.eval("""document.getElementById('mail-title').value = 'Console gift, edited';
                     document.getElementById('mail-form').requestSubmit(); true""")
        page.wait_for("!!document.getElementById('mails-table') && document.getElementById('mails-table')"
                      ".textContent.includes('Console gift, edited')", "the edited mail in the list")
        check(len(table(page, "mails-table")) == len(rows), "editing keeps one mail, not a second")
        page.eval(f"""document.getElementById('pick-mails').value = {json.dumps(gift_id)};
                      document.getElementById('page').removeAttribute('data-ready');
                      document.getElementById('end-mails').click(); true""")
        page.wait_for("document.getElementById('page').getAttribute('data-ready') === 'liveops'", "the ended mail")
        ended = [r for r in table(page, "mails-table") if r[0] == gift_id]
        check(len(ended) == 1 and ended[0][7] != "", f"the mail shows when it ended {ended}")

        open_page(page, "audit")
        audit_text = page.eval("document.getElementById('page').textContent")
        check("mails.save" in audit_text and "mails.end" in audit_text, "the audit shows the changes")

        log = open(os.path.join(work, "requests.log")).read()
        check(PASSWORD not in log and "/console" not in log, "no password and no console request in the request log")
        return 0
    finally:
        if chromium:
            chromium.terminate()
            chromium.wait(timeout=10)
        server.terminate()
        server.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--chromium", default="")
    args = parser.parse_args()
    if not args.chromium or args.chromium.endswith("NOTFOUND"):
        args.chromium = shutil.which("chromium") or shutil.which("chromium-browser") or ""
    if not args.chromium:
        print("SKIP: no chromium on PATH")
        return 77
    work = tempfile.mkdtemp(prefix="orq-console-browser-")
    try:
        return run(args, work)
    except Failed as e:
        print("FAILED:", e)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
