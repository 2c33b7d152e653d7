#!/usr/bin/env python3
"""Pictures of the page at a phone's size (390 x 844 CSS pixels, pixel ratio 2) for docs/: the game's first
screen (its main menu), play from the sample script, and the message of a browser without WebGL 2.

    tests/web/screenshots.py [--page build-web/page] [--out docs]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import harness  # noqa: E402
import page_test  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default="build-web/page")
    parser.add_argument("--out", default="docs")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    server, url = harness.serve(args.page, "cubeshot.html")
    w, h, scale = page_test.WIDTH, page_test.HEIGHT, 2.0
    try:
        with cdp.Browser(w, h, scale) as browser:
            browser.open_page()
            browser.navigate(url)
            browser.wait_for("window.Module && Module.firstFrameMs", timeout=120)
            page_test.wait_frames(browser, 30, timeout=60)
            browser.screenshot(os.path.join(args.out, "web-menu.png"))
            # Play: the sample script, frame by frame as a headless run, up to 30 s.
            browser.navigate(url + "?mode=endless&seed=7&script=/data/scripts/sample-shots.json&seconds=30&fixed-step")
            browser.wait_for("(cubeshot.report() || {}).time >= 30", timeout=900, poll=1.0)
            page_test.wait_frames(browser, 5, timeout=60)
            browser.screenshot(os.path.join(args.out, "web-play.png"))
        with cdp.Browser(w, h, scale, extra_args=["--disable-webgl"]) as browser:
            browser.open_page()
            browser.navigate(url)
            browser.wait_for("document.getElementById('overlay').classList.contains('failed')", timeout=30)
            browser.screenshot(os.path.join(args.out, "web-no-webgl2.png"))
    finally:
        server.shutdown()
    print("pictures in %s: web-menu.png, web-play.png, web-no-webgl2.png" % args.out)


if __name__ == "__main__":
    main()
