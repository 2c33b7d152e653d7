#!/usr/bin/env python3
"""Frame cost at a resting pile of cubes, in the page (headless chromium) against the desktop build in a
window (under Xvfb), on the same machine and at the same picture size.

Both run `--pile N --seconds S` with real frame times and report eng::FrameCost: the time each frame's
work took on the main thread (the game's step, drawing and presenting as the CPU sees it) and the frames
per second reached. Neither machine here has a GPU: the page draws through chromium's SwiftShader, the
desktop through Mesa's llvmpipe, so the frame rates are those of CPU renderers; the work per frame is
what compares the two builds.

    bench/web/frame_cost.py --desktop build/apps/cubeshot/cubeshot [--cubes 60] [--seconds 20] [--runs 3]
"""
import argparse
import functools
import http.server
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import cdp  # noqa: E402


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def page_run(page, width, height, cubes, seconds):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=page))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/cubeshot.html?pile=%d&seconds=%d" % (server.server_address[1], cubes, seconds)
    try:
        with cdp.Browser(width, height, 1.0) as browser:
            browser.open_page()
            browser.navigate(url)
            browser.wait_for("window.Module && Module.firstFrameMs", timeout=120)
            browser.wait_for("(cubeshot.report() || {}).time >= %d" % seconds, timeout=30 * seconds, poll=0.5)
            return browser.evaluate("cubeshot.frameStats()")
    finally:
        server.shutdown()


def desktop_run(game, width, height, cubes, seconds):
    if not shutil.which("xvfb-run"):
        raise SystemExit("xvfb-run is missing (scripts/setup.sh installs it)")
    data = "/tmp/cubeshot-frame-cost"
    args = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", game, "--pile", str(cubes), "--seconds",
            str(seconds), "--frame-stats", "--width", str(width), "--height", str(height), "--data-dir", data]
    done = subprocess.run(args, capture_output=True, text=True, timeout=60 * seconds)
    found = re.search(r"frame stats: (\{.*\})", done.stdout)
    if not found:
        raise SystemExit("desktop run printed no frame stats:\n" + done.stdout + done.stderr)
    return json.loads(found.group(1))


def summarise(name, runs):
    pick = lambda key: statistics.median(r[key] for r in runs)  # noqa: E731
    print("%-8s cost mean %6.2f ms  p50 %6.2f ms  p95 %6.2f ms  %6.1f frames/s  (median of %d runs)"
          % (name, pick("costMeanMs"), pick("costP50Ms"), pick("costP95Ms"), pick("framesPerSecond"), len(runs)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default="build-web/page")
    parser.add_argument("--desktop", required=True, help="the desktop cubeshot")
    parser.add_argument("--cubes", type=int, default=60)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--width", type=int, default=390)
    parser.add_argument("--height", type=int, default=844)
    args = parser.parse_args()
    print("%d cubes, %d s, %d x %d pixels" % (args.cubes, args.seconds, args.width, args.height))
    page = [page_run(args.page, args.width, args.height, args.cubes, args.seconds) for _ in range(args.runs)]
    desktop = [desktop_run(args.desktop, args.width, args.height, args.cubes, args.seconds) for _ in range(args.runs)]
    summarise("page", page)
    summarise("desktop", desktop)


if __name__ == "__main__":
    main()
