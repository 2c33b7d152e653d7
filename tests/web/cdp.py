"""A small client of the Chrome DevTools protocol over a pipe (--remote-debugging-pipe): no WebSocket, no
outside package. Starts Debian's chromium headless, opens one page and sends it commands; events are kept
in order for the caller to read.
"""
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class CdpError(RuntimeError):
    pass


def find_chromium():
    """The browser: $CHROMIUM, else chromium (or chromium-browser) on PATH."""
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise CdpError("no chromium found: install Debian's chromium (scripts/setup-web.sh) or set CHROMIUM")


class Browser:
    """One headless chromium with one page. Use as a context manager."""

    def __init__(self, width=390, height=844, scale=3.0, extra_args=()):
        self.width, self.height, self.scale = width, height, scale
        self.profile = tempfile.mkdtemp(prefix="cubeshot-chromium-")
        args = [
            find_chromium(), "--headless", "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
            "--disable-default-apps", "--mute-audio", "--autoplay-policy=user-gesture-required",
            # WebGL 2 on the CPU: ANGLE over SwiftShader, as on a machine with no GPU.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--window-size=%d,%d" % (width, height), *extra_args, "about:blank",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # chromium refuses to start as root otherwise
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def wire_pipes():
            # chromium reads commands on fd 3 and writes answers on fd 4.
            a, b = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.process = subprocess.Popen(args, preexec_fn=wire_pipes, pass_fds=(3, 4), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._answers = {}
        self._events = []
        self._lock = threading.Condition()
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self._stderr = []
        threading.Thread(target=self._drain_stderr, daemon=True).start()
        self.session = None

    # ---- plumbing
    def _drain_stderr(self):
        for line in self.process.stderr:
            self._stderr.append(line.decode(errors="replace").rstrip())

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                with self._lock:
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self._events.append(message)
                    self._lock.notify_all()
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def call(self, method, params=None, session=True, timeout=30.0):
        """Sends a command and waits for its answer; raises CdpError on an error answer."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise CdpError("%s: no answer (browser %s)" % (method, "gone" if self._closed else "silent"))
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise CdpError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def events(self, method=None):
        """Every event received so far (of one method, if given), oldest first."""
        with self._lock:
            return [e for e in self._events if method is None or e["method"] == method]

    def wait_event(self, method, timeout=30.0, since=0):
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                found = [e for e in self._events[since:] if e["method"] == method]
                if found:
                    return found[0]
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise CdpError("no %s event within %.0f s" % (method, timeout))
                self._lock.wait(left)

    # ---- the page
    def open_page(self):
        """Opens a phone-sized page (portrait, touch, the pixel ratio of a recent phone)."""
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride", {"width": self.width, "height": self.height,
                                                          "deviceScaleFactor": self.scale, "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def navigate(self, url, timeout=60.0):
        mark = len(self.events())
        self.call("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired", timeout=timeout, since=mark)

    def reload(self, timeout=60.0):
        mark = len(self.events())
        self.call("Page.reload", {"ignoreCache": False})
        self.wait_event("Page.loadEventFired", timeout=timeout, since=mark)

    def evaluate(self, expression, timeout=30.0):
        """The value of a JavaScript expression (promises are awaited); raises CdpError on an exception."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise CdpError("page script failed: %s" % text)
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout=60.0, poll=0.1):
        """Waits until a JavaScript expression is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise CdpError("timed out waiting for: " + expression)
            time.sleep(poll)

    def touch(self, kind, x, y):
        """A finger at CSS pixel (x, y): kind is touchStart, touchMove or touchEnd."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def screenshot(self, path):
        import base64
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def console_messages(self):
        """(level, text) of every console call and uncaught exception of the page, in order."""
        out = []
        for event in self.events():
            if event["method"] == "Runtime.consoleAPICalled":
                p = event["params"]
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
                out.append((p["type"], text))
            elif event["method"] == "Runtime.exceptionThrown":
                d = event["params"]["exceptionDetails"]
                out.append(("exception", d.get("exception", {}).get("description") or d.get("text", "")))
            elif event["method"] == "Log.entryAdded":
                e = event["params"]["entry"]
                out.append(("log-" + e["level"], e.get("text", "")))
        return out

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5.0)
        except CdpError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
