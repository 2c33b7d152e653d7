"""What the browser tests share: the record of their checks, and a loopback HTTP server for a built page."""
import functools
import http.server
import threading


class Checks:
    def __init__(self):
        self.failed = []
        self.count = 0

    def check(self, name, ok, detail):
        self.count += 1
        print("%-11s %s  %s" % (name, "ok  " if ok else "FAIL", detail), flush=True)
        if not ok:
            self.failed.append(name)
        return ok

    def finish(self, title, problems):
        """The console check of `problems` (kind, text), the summary under `title`; the exit status."""
        self.check("console", not problems, "; ".join("%s: %s" % p for p in problems)[:2000] or "no errors")
        print("%s: %s" % (title, "failed: " + ", ".join(self.failed) if self.failed else "all checks hold"))
        print("%d passed, %d failed" % (self.count - len(self.failed), len(self.failed)))
        return 1 if self.failed else 0


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass

    def do_GET(self):
        # Browsers ask every page for an icon; the game's page has its own, the folder's listing none.
        if self.path == "/favicon.ico":
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()


def serve(folder, page):
    """Serves `folder` on a free loopback port from a thread: the server and the URL of `page` in it."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/%s" % (server.server_address[1], page)
