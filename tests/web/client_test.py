#!/usr/bin/env python3
"""The page's battle client in a real browser: Debian's chromium, headless, loads the client's own page
(build-web/client-page, tests/web/client-page) from a loopback HTTP server; its clients speak to desktop
cubeshot-battle processes on loopback over the browser's WebSocket, driven by the page's animation frames.

Checks, each printed as it is decided:
  refused     a login signed with a wrong key is refused (the service checks the page's HMAC with OpenSSL)
  login       two clients of the page sign in through a relay, each with its player id
  match       both ask for a match and sit in the same room, two players in it
  frames      ready, frame synchronisation, 20 texts each: every frame once and in id order, both clients
              see the same frames, each player's texts in the order sent, every send acknowledged
  reconnect   the relay cuts every connection: both reconnect into their seats, texts sent meanwhile go out,
              and the frames stay whole and in order across the cut (the missing ones fetched)
  time-out    the relay holds everything back: a request is answered with the client's time-out
  room lost   the service restarts (the seats are gone): both clients are told their room is lost
  gave up     matched again, then the service is gone for good: reconnecting gives up, the room is lost
  redirect    two nodes of a cluster (Redis): a client of the second node is sent to the first, where the
              other client waits, follows with its ticket and plays in that room
  console     no console error or uncaught exception, but the browser's own notes of the connections the
              test cut on purpose
Exit status 0 only when every check holds.
"""
import argparse
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import harness  # noqa: E402

GAME_ID = "web-0c1e4t5x"
SECRET_KEY = "5d41402abc4b2a76b9719d911017c592a1b2c3d4"
TEXTS = 20
# Quick enough for a test, slow enough that a relayed frame or a resend is never mistaken for a loss.
CONFIG = {"gameId": GAME_ID, "secretKey": SECRET_KEY, "reconnectMaxTimes": 10, "reconnectIntervalMs": 300,
          "resendIntervalMs": 500, "resendTimeoutMs": 3000}
# ResultCode values (battle/protocol/ResultCode.h)
OK, BAD_SIGNATURE, SEAT_EXPIRED, TIMEOUT, NOT_CONNECTED = 0, 4, 21, 100, 101


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def answers(port, path="/healthz"):
    try:
        with urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=0.5) as r:
            return r.status == 200
    except OSError:
        return False


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError("timed out: " + what)
        time.sleep(0.05)


# ---- the desktop side
class Service:
    """A desktop cubeshot-battle on loopback, serving the test's game."""

    def __init__(self, binary, folder, name, port=None, extra=()):
        self.binary, self.folder, self.name, self.extra = binary, folder, name, list(extra)
        self.port = port or free_port()
        self.process = None
        self.start()

    def start(self):
        env = dict(os.environ, CUBESHOT_BATTLE_GAMES="%s:%s" % (GAME_ID, SECRET_KEY))
        log = open(os.path.join(self.folder, self.name + ".log"), "a")
        self.process = subprocess.Popen([self.binary, "--address", "127.0.0.1", "--port", str(self.port),
                                         "--threads", "2", "--grace-seconds", "20", "--log-level", "info",
                                         *self.extra], env=env, stdout=log, stderr=log)
        log.close()
        wait_until(lambda: answers(self.port) or self.process.poll() is not None, 10, self.name + " to answer")
        if self.process.poll() is not None:
            raise RuntimeError("%s did not start (see %s.log)" % (self.name, self.name))

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def address(self):
        return "127.0.0.1:%d" % self.port


class Redis:
    def __init__(self, folder):
        self.port = free_port()
        self.process = subprocess.Popen(["redis-server", "--port", str(self.port), "--bind", "127.0.0.1", "--save",
                                         "", "--appendonly", "no", "--dir", folder, "--loglevel", "warning"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def up():
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.5) as s:
                    s.sendall(b"PING\r\n")
                    return s.recv(16).startswith(b"+PONG")
            except OSError:
                return False
        wait_until(up, 10, "redis to answer")

    def kill(self):
        self.process.kill()
        self.process.wait()


class Relay:
    """A TCP relay on loopback between the page and a service, which the test can cut or hold back."""

    def __init__(self, target_port):
        self.target = target_port
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.pairs = []
        self.lock = threading.Lock()
        self.held = False
        self.running = True
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while self.running:
            try:
                inside, _ = self.listener.accept()
            except OSError:
                return
            try:
                outside = socket.create_connection(("127.0.0.1", self.target), timeout=2)
            except OSError:
                inside.close()
                continue
            with self.lock:
                self.pairs.append((inside, outside))
            threading.Thread(target=self._pump, args=(inside, outside), daemon=True).start()

    def _pump(self, a, b):
        waiting = {a: b"", b: b""}  # bytes for each end
        other = {a: b, b: a}
        try:
            while True:
                readable, _, _ = select.select([a, b], [], [], 0.05)
                for s in readable:
                    data = s.recv(1 << 16)
                    if not data:
                        return
                    waiting[other[s]] += data
                if not self.held:
                    for s in (a, b):
                        if waiting[s]:
                            s.sendall(waiting[s])
                            waiting[s] = b""
        except OSError:
            pass
        finally:
            for s in (a, b):
                try:
                    s.close()
                except OSError:
                    pass
            with self.lock:
                if (a, b) in self.pairs:
                    self.pairs.remove((a, b))

    def cut(self):
        with self.lock:
            pairs = list(self.pairs)
        for pair in pairs:
            for s in pair:
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
        return len(pairs)

    def hold(self, on):
        self.held = on

    def close(self):
        self.running = False
        self.listener.close()
        self.cut()

    def address(self):
        return "ws://127.0.0.1:%d/" % self.port


# ---- the page
class Page:
    """The client page in chromium and the clients made in it."""

    def __init__(self, browser):
        self.b = browser

    def make(self, **config):
        client = self.b.evaluate("clientPage.make()")
        self.call(client, "init", **dict(CONFIG, **config))
        return client

    def call(self, client, op, **fields):
        self.b.evaluate("clientPage.call(%d, %s)" % (client, json.dumps(dict(fields, op=op))))

    def mark(self):
        return self.b.evaluate("clientPage.events.length")

    def events(self, since=0):
        return self.b.evaluate("clientPage.events.slice(%d)" % since)

    def wait_event(self, client, kind, since, op=None, timeout=20.0):
        test = "e.client === %d && e.kind === %s" % (client, json.dumps(kind))
        if op:
            test += " && e.op === %s" % json.dumps(op)
        return self.b.wait_for("clientPage.events.slice(%d).find(e => %s)" % (since, test), timeout=timeout,
                               poll=0.05)

    def request(self, client, op, timeout=20.0, **fields):
        """Calls an operation and waits for its callback; returns the callback's event."""
        since = self.mark()
        self.call(client, op, **fields)
        return self.wait_event(client, "done", since, op=op, timeout=timeout)

    def state(self, client):
        return self.b.evaluate("clientPage.state(%d)" % client)

    def frames(self, client):
        return [e for e in self.events() if e["client"] == client and e["kind"] == "frame"]

    def sends(self, client, since=0):
        return [e for e in self.events(since) if e["client"] == client and e["kind"] == "done" and e["op"] == "send"]


def in_order(frames):
    """Whether frames are numbered 1, 2, ... with none missing or repeated."""
    return [f["id"] for f in frames] == list(range(1, len(frames) + 1))


def texts_of(frames, player):
    return [item["data"] for f in frames for item in f["items"] if item["playerId"] == player]


def send_texts(page, clients, prefix, count, gap=0.1):
    """Each client sends `count` numbered texts, one every `gap` seconds."""
    for i in range(count):
        for client, player in clients:
            page.call(client, "send", data="%s-%s-%d" % (player, prefix, i))
        time.sleep(gap)


def frames_check(page, a, b, ids, expected):
    """Both clients' frames: whole, in order, the same on both, each player's texts as sent."""
    fa, fb = page.frames(a), page.frames(b)
    same = [f["id"] for f in fa] == [f["id"] for f in fb] and all(
        x["items"] == y["items"] for x, y in zip(fa, fb))
    texts = all(texts_of(fa, ids[c]) == expected[c] for c in (a, b))
    return in_order(fa) and in_order(fb) and same and texts, fa, fb


# ---- the checks
def run_single(page, service, relay, checks):
    wrong = page.make(address=relay.address(), openId="web_wrong", secretKey="0" * 40)
    since = 0
    refused = page.wait_event(wrong, "done", since, op="init")
    checks.check("refused", refused["code"] == BAD_SIGNATURE, "a login with a wrong key: %s" % refused["name"])

    a = page.make(address=relay.address(), openId="web_alice")
    b = page.make(address=relay.address(), openId="web_bob")
    da, db = page.wait_event(a, "done", 0, op="init"), page.wait_event(b, "done", 0, op="init")
    sa, sb = page.state(a), page.state(b)
    ids = {a: sa["playerId"], b: sb["playerId"]}
    checks.check("login", da["code"] == OK and db["code"] == OK and ids[a] == "web_alice" and ids[b] == "web_bob"
                 and sa["connected"] and sb["connected"],
                 "both signed in through the relay: %s, %s" % (ids[a], ids[b]))

    ma = page.request(a, "match", roomType="Battle")
    mb = page.request(b, "match", roomType="Battle")
    room = mb["room"]["roomId"]
    page.b.wait_for("clientPage.state(%d).room.players.length === 2" % a, timeout=10)
    checks.check("match", ma["code"] == OK and mb["code"] == OK and ma["room"]["roomId"] == room
                 and len(mb["room"]["players"]) == 2,
                 "room %s, players %s" % (room, [p["playerId"] for p in mb["room"]["players"]]))

    codes = [page.request(c, "ready", status=1)["code"] for c in (a, b)]
    codes += [page.request(c, "start")["code"] for c in (a, b)]
    expected = {a: [], b: []}
    send_texts(page, [(a, ids[a]), (b, ids[b])], "x", TEXTS)
    for c in (a, b):
        expected[c] += ["%s-x-%d" % (ids[c], i) for i in range(TEXTS)]
    wait_until(lambda: all(len(texts_of(page.frames(c), ids[d])) >= TEXTS for c in (a, b) for d in (a, b)), 20,
               "every text in the frames")
    ok, fa, fb = frames_check(page, a, b, ids, expected)
    acked = [e["code"] for c in (a, b) for e in page.sends(c)]
    checks.check("frames", ok and codes == [OK] * 4 and acked == [OK] * (2 * TEXTS),
                 "%d and %d frames, ids 1..%d in order on both, the same items, %d texts each as sent, %d sends "
                 "acknowledged" % (len(fa), len(fb), len(fa), TEXTS, acked.count(OK)))

    # The relay drops every connection; the clients reconnect through it into the same seats.
    mark = page.mark()
    cut = relay.cut()
    send_texts(page, [(a, ids[a]), (b, ids[b])], "y", 5, gap=0.05)
    for c in (a, b):
        expected[c] += ["%s-y-%d" % (ids[c], i) for i in range(5)]
    try:
        wait_until(lambda: all(page.state(c)["connected"] for c in (a, b)), 15, "both connected again")
        send_texts(page, [(a, ids[a]), (b, ids[b])], "z", 5)
        for c in (a, b):
            expected[c] += ["%s-z-%d" % (ids[c], i) for i in range(5)]
        wait_until(lambda: all(len(texts_of(page.frames(c), ids[d])) >= TEXTS + 10 for c in (a, b) for d in (a, b)),
                   20, "the texts after the cut in the frames")
        ok, fa, fb = frames_check(page, a, b, ids, expected)
    except RuntimeError as e:
        ok, fa, fb = False, page.frames(a), page.frames(b)
        print("            %s" % e)
    rooms = [page.state(c)["room"]["roomId"] for c in (a, b)]
    lost = [e for e in page.events(mark) if e["kind"] == "roomLost"]
    acked = [e["code"] for c in (a, b) for e in page.sends(c, mark)]
    checks.check("reconnect", ok and rooms == [room, room] and not lost and acked == [OK] * 20,
                 "%d connections cut; back in room %s; frames 1..%d whole and in order on both; the 5 texts each "
                 "sent during the cut and 5 after arrived in order, %d of 20 acknowledged"
                 % (cut, room, len(fa), acked.count(OK)))

    # Nothing gets through: the request times out. Then the relay lets everything go again.
    relay.hold(True)
    started = time.monotonic()
    detail = page.request(a, "detail", timeout=15)
    took = time.monotonic() - started
    relay.hold(False)
    checks.check("time-out", detail["code"] == TIMEOUT and 2.5 <= took <= 6.0,
                 "room detail while the relay holds everything back: %s after %.1f s (time-out 3 s)"
                 % (detail["name"], took))

    # The service restarts: the clients come back to a service that no longer holds their seats.
    mark = page.mark()
    service.kill()
    service.start()
    try:
        lost = [page.wait_event(c, "roomLost", mark, timeout=15) for c in (a, b)]
    except cdp.CdpError:
        lost = [e for e in page.events(mark) if e["kind"] == "roomLost"]
    codes = [e["code"] for e in lost]
    empty = all(page.state(c)["room"]["roomId"] == "" for c in (a, b))
    checks.check("room lost", codes == [SEAT_EXPIRED, SEAT_EXPIRED] and empty,
                 "after a restart of the service: %s" % ", ".join(e["name"] for e in lost))

    # Matched again; then the service is gone for good.
    again = [page.request(c, "match", roomType="Battle")["code"] for c in (a, b)]
    mark = page.mark()
    service.kill()
    try:
        lost = [page.wait_event(c, "roomLost", mark, timeout=20) for c in (a, b)]
    except cdp.CdpError:
        lost = [e for e in page.events(mark) if e["kind"] == "roomLost"]
    codes = [e["code"] for e in lost]
    later = page.request(a, "detail")
    checks.check("gave up", again == [OK, OK] and codes == [NOT_CONNECTED, NOT_CONNECTED]
                 and later["code"] == NOT_CONNECTED,
                 "matched again (%s); the service gone: rooms lost with %s; a request then: %s"
                 % (", ".join(map(str, again)), ", ".join(e["name"] for e in lost), later["name"]))
    for c in (wrong, a, b):
        page.call(c, "destroy")


def run_cluster(page, binary, folder, checks):
    redis = Redis(folder)
    nodes = []
    try:
        for i in range(2):
            port = free_port()
            nodes.append(Service(binary, folder, "node%d" % i, port,
                                 ["--redis", "127.0.0.1:%d" % redis.port, "--node-id", "n%d" % i,
                                  "--public-address", "127.0.0.1:%d" % port, "--heartbeat-seconds", "1"]))
        # Each node has seen the other.
        wait_until(lambda: all(b"cubeshot_battle_cluster_nodes 2" in metrics(n.port) for n in nodes), 10,
                   "both nodes in the cluster")
        a = page.make(address="ws://%s/" % nodes[0].address(), openId="web_carol")
        b = page.make(address="ws://%s/" % nodes[1].address(), openId="web_dave")
        inits = [page.wait_event(c, "done", 0, op="init")["code"] for c in (a, b)]
        ma = page.request(a, "match", roomType="Battle")
        mb = page.request(b, "match", roomType="Battle")
        room = ma["room"]["roomId"]
        sb = page.state(b)
        codes = [page.request(c, "start")["code"] for c in (a, b)]
        ids = {a: "web_carol", b: "web_dave"}
        send_texts(page, [(a, ids[a]), (b, ids[b])], "c", 5)
        try:
            wait_until(lambda: all(len(texts_of(page.frames(c), ids[d])) >= 5 for c in (a, b) for d in (a, b)), 15,
                       "the texts in the frames")
            ok, fa, _ = frames_check(page, a, b, ids, {c: ["%s-c-%d" % (ids[c], i) for i in range(5)] for c in (a, b)})
        except RuntimeError:
            ok, fa = False, page.frames(a)
        checks.check("redirect", inits == [OK, OK] and mb["code"] == OK and mb["room"]["roomId"] == room
                     and sb["address"] == nodes[0].address() and codes == [OK, OK] and ok,
                     "the second node's client was sent to %s (node 0 is %s), into room %s; %d frames in order"
                     % (sb["address"], nodes[0].address(), room, len(fa)))
        for c in (a, b):
            page.call(c, "destroy")
    finally:
        for n in nodes:
            n.kill()
        redis.kill()


def metrics(port):
    try:
        with urllib.request.urlopen("http://127.0.0.1:%d/metrics" % port, timeout=0.5) as r:
            return r.read()
    except OSError:
        return b""


def console_problems(browser, expected_ports):
    """Console errors, less the browser's own notes of the connections the test broke on purpose."""
    out = []
    for kind, text in browser.console_messages():
        if kind not in ("error", "assert", "exception", "log-error"):
            continue
        if "WebSocket connection to" in text and any(":%d/" % p in text for p in expected_ports):
            continue
        out.append((kind, text))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default="build-web/client-page", help="folder of the built client page")
    parser.add_argument("--battle", required=True, help="the desktop cubeshot-battle")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "client-page.html")):
        print("no client page in %s: run scripts/test-web.sh" % args.page)
        return 2
    checks = harness.Checks()
    folder = tempfile.mkdtemp(prefix="cubeshot-client-test-")
    server, url = harness.serve(args.page, "client-page.html")
    service = Service(args.battle, folder, "service")
    relay = Relay(service.port)
    problems = []
    try:
        with cdp.Browser(390, 844, 1.0) as browser:
            browser.open_page()
            browser.navigate(url)
            browser.wait_for("window.clientPage && clientPage.ready", timeout=60)
            page = Page(browser)
            run_single(page, service, relay, checks)
            if shutil.which("redis-server"):
                run_cluster(page, args.battle, folder, checks)
            else:
                print("redirect    --    no redis-server: the cluster is left out")
            problems = console_problems(browser, [relay.port, service.port])
    finally:
        relay.close()
        service.kill()
        server.shutdown()
        shutil.rmtree(folder, ignore_errors=True)
    return checks.finish("web client", problems)


if __name__ == "__main__":
    sys.exit(main())
