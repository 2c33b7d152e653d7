#!/usr/bin/env python3
"""The game's page in a real browser: Debian's chromium, headless, loads build-web/page from a loopback HTTP
server, as a phone (390 x 844 CSS pixels, touch).

Checks, each printed as it is decided:
  loads         the first frame is drawn (and how long it took), no failure message on the page
  plays         from the menu into an endless game (two taps), then 20 s of synthetic touches (DevTools touch
                events) that aim and shoot
  merges        the page's report (the format of --report json) shows merges and a score
  real frame    the screenshot of the page has many colours and none covers most of it
  turned        the phone turned on its side (844 x 390) and back: the lane is framed again for each shape
  best kept     the best score in the store survives a reload of the page
  journal       values left in the store's localStorage journal (a page closed mid-sync) are set again on load
  same game     with --desktop: a scripted run in the page (fixed 1/64 s frames) and the same script headless on
                the desktop have the same loads, merges, score and final board for the same seed
  console       no console error and no uncaught exception on any of the pages
Exit status 0 only when every check holds. Pictures land in --out.
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import harness  # noqa: E402

WIDTH, HEIGHT = 390, 844
SHOOT_SECONDS = 20.0
SAME_GAME_SECONDS = 30  # long enough for merged cubes to spin and meet others (see docs/web.md)
SAME_GAME_SEED = 7
SAMPLE_SCRIPT = "data/scripts/sample-shots.json"


# ---- pictures
def png_pixels(path):
    """(width, height, rows of RGB(A) bytes) of an 8-bit RGB or RGBA PNG, as chromium writes them."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour = header[0], header[1], header[2], header[3]
    if depth != 8 or colour not in (2, 6):
        raise ValueError("unexpected PNG format (depth %d, colour type %d)" % (depth, colour))
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, step, rows


def colour_census(path):
    """(number of distinct colours at 4 bits a channel, share of the most common one)."""
    width, height, step, rows = png_pixels(path)
    counts = {}
    for row in rows:
        for x in range(0, width * step, step):
            key = (row[x] >> 4, row[x + 1] >> 4, row[x + 2] >> 4)
            counts[key] = counts.get(key, 0) + 1
    return len(counts), max(counts.values()) / float(width * height)


# ---- the page
def report(browser):
    return browser.evaluate("cubeshot.report()")


def wait_first_frame(browser, checks, what):
    try:
        browser.wait_for("window.Module && Module.firstFrameMs", timeout=120)
    except cdp.CdpError:
        message = browser.evaluate("document.getElementById('message').textContent")
        checks.check("loads", False, "%s: no frame within 120 s (page says: %r)" % (what, message))
        return None
    return browser.evaluate("Module.firstFrameMs")


def tap_menu(browser, name, timeout=30):
    """Taps the menu's button `name` where the report's menu section says it is (the game's screen pixels,
    origin bottom left), once the menu's groups rest."""
    browser.wait_for("(function(){ const r = cubeshot.report(); return r && r.menu && !r.menu.sliding && "
                     "r.modes.menuInteractable && r.menu.buttons[%s]; })()" % json.dumps(name), timeout=timeout)
    r = report(browser)
    x, y = r["menu"]["buttons"][name]
    w, h = r["menu"]["screen"]
    cx, cy = x / w * WIDTH, (1.0 - y / h) * HEIGHT
    browser.touch("touchStart", cx, cy)
    wait_frames(browser, 2)
    browser.touch("touchEnd", cx, cy)
    wait_frames(browser, 2)


def enter_endless_game(browser):
    """From the page's first screen, the main menu, into an endless game as a player goes: 经典模式, then
    无尽模式, until the first cube waits on the launcher."""
    tap_menu(browser, "BaseBtn")
    tap_menu(browser, "EndlessBtn")
    browser.wait_for("(function(){ const r = cubeshot.report(); return r && r.modes.mode === 'endless' && "
                     "r.session.inGame && r.session.canShoot; })()", timeout=30)


def frames_drawn(browser):
    return browser.evaluate("cubeshot.frameStats().frames")


def wait_frames(browser, count, timeout=10.0):
    """Waits until `count` more frames are drawn: touches must span frames to be a press, drag and release."""
    target = frames_drawn(browser) + count
    deadline = time.monotonic() + timeout
    while frames_drawn(browser) < target and time.monotonic() < deadline:
        time.sleep(0.02)


def shoot_for(browser, seconds):
    """Presses low on the screen, drags sideways by a little (a different aim each shot), releases; again
    and again. Returns the number of gestures."""
    start = time.monotonic()
    shots = 0
    x0, y = WIDTH / 2.0, HEIGHT * 0.8
    while time.monotonic() - start < seconds:
        offset = ((shots * 7) % 5 - 2) * 4.0  # -8 .. 8 CSS px: the cubes gather, and equal ones meet
        browser.touch("touchStart", x0, y)
        wait_frames(browser, 2)
        browser.touch("touchMove", x0 + offset, y)
        wait_frames(browser, 1)
        browser.touch("touchEnd", x0 + offset, y)
        wait_frames(browser, 2)
        # the launcher's cooldown before the next cube is ready
        time.sleep(0.3)
        shots += 1
    return shots


def settled_best(browser, quiet_seconds=3.0, timeout=30.0):
    """The stored best score once it has not changed for `quiet_seconds`."""
    best, since, deadline = None, time.monotonic(), time.monotonic() + timeout
    while time.monotonic() < deadline:
        now = report(browser)["keys"].get("bestsource", 0)
        if now != best:
            best, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet_seconds:
            break
        time.sleep(0.25)
    return best


def console_problems(browser):
    return [(kind, text) for kind, text in browser.console_messages()
            if kind in ("error", "assert", "exception", "log-error")]


def run_play(page_url, out, checks, scale):
    problems = []
    with cdp.Browser(WIDTH, HEIGHT, scale) as browser:
        browser.open_page()
        started = time.monotonic()
        browser.navigate(page_url)
        first = wait_first_frame(browser, checks, "first load")
        if first is None:
            return problems + console_problems(browser)
        checks.check("loads", True, "first frame %.0f ms after the page was asked for (%.1f s with the browser)"
                     % (first, time.monotonic() - started))
        enter_endless_game(browser)
        shots = shoot_for(browser, SHOOT_SECONDS)
        # The board settles (a late merge would raise the best after it was read).
        best = settled_best(browser)
        r = report(browser)
        merges = len(r["log"]["merges"])
        score = r["scores"]["currentSource"]
        checks.check("plays", r["session"]["shootCount"] > 0,
                     "%d gestures, %d cubes shot, %.1f s of game time in %d frames"
                     % (shots, r["session"]["shootCount"], r["time"], r["frames"]))
        checks.check("merges", merges > 0 and score > 0, "%d merges, score %d, best %d" % (merges, score, best))
        picture = os.path.join(out, "web-play.png")
        browser.screenshot(picture)
        colours, top = colour_census(picture)
        checks.check("real frame", colours >= 200 and top < 0.5,
                     "%d colours, the most common covers %.0f%% (%s)" % (colours, 100 * top, picture))
        stats = browser.evaluate("cubeshot.frameStats()")
        print("            frames: %s" % json.dumps(stats))
        check_turns(browser, out, checks, scale)
        problems += console_problems(browser)

        # The best score was written in a frame that has ended: a reload must find it.
        browser.reload()
        if wait_first_frame(browser, checks, "after the reload") is None:
            return problems + console_problems(browser)
        kept = report(browser)["keys"].get("bestsource", 0)
        checks.check("best kept", best > 0 and kept == best, "best %d before the reload, %d after" % (best, kept))
        problems += console_problems(browser)
        check_journal(browser, checks)
        problems += console_problems(browser)
    return problems


def framing_after_resize(browser, before, timeout=20.0):
    """The report's framing once the game has drawn at a new screen size and framed the lane for it."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        now = report(browser)["framing"]
        if now["screen"] != before["screen"]:
            wait_frames(browser, 3)  # drawn at the new size, then framed for it
            return report(browser)["framing"]
        time.sleep(0.05)
    return report(browser)["framing"]


def lane_inside(f):
    lane, (w, h) = f["lane"], f["screen"]
    return 0 <= lane["left"] and lane["right"] <= w and 0 <= lane["bottom"] and lane["top"] <= h


def check_turns(browser, out, checks, scale):
    """The phone turned on its side and back: the page keeps a portrait column, the lane is framed for each
    shape (its floor and walls in the picture), and back upright the framing is the first one again."""
    first = report(browser)["framing"]
    shapes = []
    before = first
    for width, height, name in ((HEIGHT, WIDTH, "web-turned.png"), (WIDTH, HEIGHT, "web-turned-back.png")):
        browser.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                          "deviceScaleFactor": scale, "mobile": True})
        before = framing_after_resize(browser, before)
        browser.screenshot(os.path.join(out, name))
        shapes.append(before)
    turned, back = shapes
    (tw, th), (fw, fh) = turned["screen"], first["screen"]
    column = abs(tw / float(th) - 0.75) < 0.01
    same = back["screen"] == first["screen"] and abs(back["cameraZ"] - first["cameraZ"]) < 1e-4 and all(
        abs(back["lane"][k] - first["lane"][k]) < 0.5 for k in first["lane"])
    checks.check("turned", column and lane_inside(first) and lane_inside(turned) and same
                 and turned["cameraZ"] != first["cameraZ"],
                 "%dx%d: lane %s; on its side %dx%d: lane %s, camera at z %.2f (was %.2f); upright again: %s (%s)"
                 % (fw, fh, box_text(first), tw, th, box_text(turned), turned["cameraZ"], first["cameraZ"],
                    "the first framing" if same else "framed otherwise: %s" % json.dumps(back),
                    os.path.join(out, "web-turned.png")))


def box_text(f):
    lane = f["lane"]
    return "x %.0f..%.0f, y %.0f..%.0f" % (lane["left"], lane["right"], lane["bottom"], lane["top"])


JOURNAL = "cubeshot-journal:/persistent/cubeshot/settings.sqlite"


def check_journal(browser, checks):
    """A page closed before its last sync to IndexedDB finished leaves the values of that sync in the
    localStorage journal; the next load sets them again. Played here by writing such a journal by hand
    (gold 777, a string key) before a reload: the store must show them, and the journal must empty once
    the page's own sync is done."""
    entries = {"gold": [777, 1], "webJournalCheck": ["已恢复", 2]}
    # Written from a page of the same origin without the game (its folder's listing): a running game keeps
    # its journal in memory and would write over it.
    game_url = browser.evaluate("location.href")
    browser.navigate(game_url.rsplit("/", 1)[0] + "/")
    browser.evaluate("localStorage.setItem(%s, %s)" % (json.dumps(JOURNAL), json.dumps(json.dumps(entries))))
    browser.navigate(game_url)
    browser.wait_for("window.Module && Module.firstFrameMs", timeout=120)
    keys = report(browser)["keys"]
    try:
        browser.wait_for("localStorage.getItem(%s) === null" % json.dumps(JOURNAL), timeout=10)
        emptied = True
    except cdp.CdpError:
        emptied = False
    checks.check("journal", keys.get("gold") == 777 and keys.get("webJournalCheck") == "已恢复" and emptied,
                 "after the reload gold %s, webJournalCheck %r; journal %s" % (
                     keys.get("gold"), keys.get("webJournalCheck"), "emptied by the sync" if emptied else "kept"))


def run_same_game(page_url, desktop, checks):
    """The sample script with the same seed, headless on the desktop and in the page."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", SAMPLE_SCRIPT)
    args = ["--headless", "--mode", "endless", "--seconds", str(SAME_GAME_SECONDS), "--seed", str(SAME_GAME_SEED), "--script", script,
            "--report", "json"]
    done = subprocess.run([desktop] + args, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        checks.check("same game", False, "desktop run failed: %s" % done.stderr.strip()[-300:])
        return []
    there = json.loads(done.stdout)
    query = "?mode=endless&seed=%d&script=/%s&seconds=%d&fixed-step" % (SAME_GAME_SEED, SAMPLE_SCRIPT, SAME_GAME_SECONDS)
    # A small picture: the drawing is not what is compared, and it keeps the run quick on a CPU renderer.
    with cdp.Browser(130, 281, 1.0) as browser:
        browser.open_page()
        browser.navigate(page_url + query)
        if wait_first_frame(browser, checks, "scripted run") is None:
            return console_problems(browser)
        browser.wait_for("(cubeshot.report() || {}).time >= %d" % SAME_GAME_SECONDS, timeout=600, poll=0.5)
        here = report(browser)
        problems = console_problems(browser)

    def events(r, kind):
        def where(p):  # a load's place in its pool, a merge's position (to 1/10000 of a unit)
            return tuple(round(v, 4) for v in p) if isinstance(p, list) else p
        return [(e["t"], e["value"], where(e.get("position"))) for e in r["log"][kind]]

    def board(r):  # every cube where it lies and how it is turned, to the last bit
        return [(c["onlyID"], c["label"], c["position"], c["rotation"], c["scale"]) for c in r["cubes"]]

    differs = [what for what, a, b in (("loads", events(here, "loads"), events(there, "loads")),
                                       ("merges", events(here, "merges"), events(there, "merges")),
                                       ("scores", here["scores"], there["scores"]),
                                       ("frames", here["frames"], there["frames"]),
                                       ("board", board(here), board(there))) if a != b]
    same = not differs
    checks.check("same game", same, "seed %d, %d s of %s: %d loads, %d merges, score %d (desktop: %d, %d, %d)%s"
                 % (SAME_GAME_SEED, SAME_GAME_SECONDS, SAMPLE_SCRIPT, len(here["log"]["loads"]),
                    len(here["log"]["merges"]), here["scores"]["currentSource"], len(there["log"]["loads"]),
                    len(there["log"]["merges"]), there["scores"]["currentSource"],
                    "; these differ: " + ", ".join(differs) if differs else ""))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", default="build-web/page", help="folder of the built page")
    parser.add_argument("--out", default="build-web/test", help="folder for the pictures")
    parser.add_argument("--desktop", help="the desktop cubeshot, for the same-game check")
    parser.add_argument("--scale", type=float, default=1.0, help="device pixel ratio of the phone")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "cubeshot.html")):
        print("no page in %s: run scripts/build-web.sh" % args.page)
        return 2
    os.makedirs(args.out, exist_ok=True)
    checks = harness.Checks()
    server, url = harness.serve(args.page, "cubeshot.html")
    try:
        problems = run_play(url, args.out, checks, args.scale)
        if args.desktop:
            problems += run_same_game(url, args.desktop, checks)
    finally:
        server.shutdown()
    return checks.finish("web", problems)


if __name__ == "__main__":
    sys.exit(main())
