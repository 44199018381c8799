"""The page in headless Chromium: it loads and runs, its buttons and keys
work from a mouse, a touch screen, a keyboard alone and a screen reader, a
failed start says why in plain words, the glass is crisp on any screen, axe
finds nothing, and a scripted run shows the same glass, the same picture and
the same standard output as tovanel-sim for the same ticks and presses;
the pages of other programs (programs.py) end a run that never sleeps and
read the virtual files every way."""
import argparse
import base64
import io
import json
import re
import subprocess
import sys
import tempfile
import time
import urllib.parse

from PIL import Image

from checks import PANEL, becomes, check, failures, state
from devtools import Browser
import people
import programs
import screens
import start

MARGIN = 6
# The banner of the build's version (main sets both from --version): the
# build stamp differs between the two builds, the rest of the banner not.
BANNER_HEAD = None
BANNER = None


def set_version(version):
    global BANNER_HEAD, BANNER
    BANNER_HEAD = f"Tovanel Demo V{version} by Quennard ["
    BANNER = re.compile(rb"^" + re.escape(BANNER_HEAD.encode()) + rb"[A-Z][a-z]{2} [ \d]\d \d{4} \d\d:\d\d:\d\d\]\n")


# Scripted runs: the same board for the page's address and tovanel-sim's
# options.
RUNS = [
    # contrast down three times and up once, the backlight off and on
    {"ticks": 30, "press": ["down@5", "down@7", "down@9", "light@12", "up@20", "light@25"]},
    # the graph with a fixed reading on a revision 1 board
    {"ticks": 24, "press": ["next@2"], "revision": 1, "temp": "61200"},
    # no thermal zone, no Revision line
    {"ticks": 16, "press": ["next@2"], "revision": 0, "temp": "none"},
    # through the views to the bubbles, which move with the drifting reading
    {"ticks": 150, "press": ["next@1", "next@3", "next@5", "next@7", "next@9"]},
    # previous and next in one tick, the text view, back to the vector view
    {"ticks": 40, "press": ["prev@2", "next@2", "next@4", "next@6", "next@8", "next@10", "next@12",
                            "prev@20", "prev@21"]},
]

def page_query(run):
    query = {"ticks": run["ticks"], "script": ",".join(run["press"])}
    for key in ("revision", "temp"):
        if key in run:
            query[key] = run[key]
    return urllib.parse.urlencode(query, safe=",@")


def native(sim, run, png):
    args = [sim, "--ticks", str(run["ticks"]), "--ascii", "--png", png]
    for press in run["press"]:
        args += ["--press", press]
    if "revision" in run:
        args += ["--revision", str(run["revision"])]
    if run.get("temp") == "none":
        args += ["--no-thermal"]
    elif "temp" in run:
        args += ["--temp", run["temp"]]
    out = subprocess.run(args, check=True, stdout=subprocess.PIPE).stdout
    lines = out.split(b"\n")[:-1]
    # The glass is the last 64 lines, after a heading line.
    glass = [line.decode() for line in lines[-64:]]
    program = b"".join(line + b"\n" for line in lines[:-65])
    return program, glass


def canvas(browser):
    data = browser.evaluate("tovanel.panel()")
    width = PANEL[0]
    return [tuple(data[4 * i:4 * i + 4]) for i in range(width * PANEL[1])]


def canvas_glass(pixels):
    """The glass as '#' and '.' rows, or None when the canvas holds more than
    a background and one ink, or ink in the margin."""
    width = PANEL[0]
    background = pixels[0]
    if len(set(pixels)) > 2:
        return None
    rows = []
    for y in range(PANEL[1]):
        row = ""
        for x in range(width):
            dark = pixels[y * width + x] != background
            inside = MARGIN <= x < width - MARGIN and MARGIN <= y < PANEL[1] - MARGIN
            if not inside:
                if dark:
                    return None
                continue
            row += "#" if dark else "."
        if row:
            rows.append(row)
    return rows


def normalised(output):
    return BANNER.sub(b"BANNER\n", output)


def scripted_runs(browser, base, sim):
    for run in RUNS:
        name = f"scripted run {page_query(run)}"
        browser.open(f"{base}?{page_query(run)}")
        if not becomes(browser, f"tovanel.state.paused && tovanel.state.ticks === {run['ticks']}",
                       f"{name}: pauses after its ticks", timeout=60):
            continue
        with tempfile.NamedTemporaryFile(suffix=".png") as png:
            program, glass = native(sim, run, png.name)
            expected_png = Image.open(png.name).convert("RGB")
            expected_png.load()
        shown = canvas_glass(canvas(browser))
        check(shown == glass, f"{name}: the canvas shows the native glass pixel for pixel")
        output = browser.evaluate("tovanel.output()").encode("latin-1")
        check(normalised(output) == normalised(program) and BANNER.match(output),
              f"{name}: standard output byte for byte")
        url = browser.evaluate("tovanel.savePng()")
        saved = Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")
        check(saved.size == expected_png.size and saved.tobytes() == expected_png.tobytes(),
              f"{name}: the saved PNG equals tovanel-sim's --png")


def interactive(browser, base, sim):
    browser.open(base)
    browser.wait_for("tovanel.state.ticks >= 2")
    logo = native(sim, {"ticks": 1, "press": []}, "/dev/null")[1]
    check(canvas_glass(canvas(browser)) == logo, "real time: the logo shows")
    check(screens.whole_pixels(browser), "the glass is scaled crisply")
    browser.wait_for("tovanel.state.ticks >= 5")
    pane = browser.evaluate("document.getElementById('console').textContent")
    check(pane.startswith(BANNER_HEAD) and "RaspberryHwRevision=2\r\n" in pane,
          "the console pane shows the banner and the revision")
    check(re.search(r"^\d{3}\r$", pane, re.M) is not None, "the console pane shows a temperature line")

    ticks = state(browser)["ticks"]
    browser.click('.key[data-button="3"]')
    becomes(browser, "tovanel.state.view === 1", "a click on next shows the next view")
    browser.wait_for(f"tovanel.state.ticks >= {ticks + 6}")
    check(canvas_glass(canvas(browser)) != logo, "the glass no longer shows the logo")
    check(browser.evaluate("document.getElementById('status').textContent").startswith(
        "View 1: CPU temperature graph"), "the status line names the view")

    browser.key("ArrowRight", "ArrowRight", 39)
    becomes(browser, "tovanel.state.view === 2", "key Right: next view")
    browser.key("ArrowLeft", "ArrowLeft", 37)
    becomes(browser, "tovanel.state.view === 1", "key Left: previous view")
    volume = state(browser)["volume"]
    browser.key("ArrowUp", "ArrowUp", 38)
    # two steps: the program's level starts one above what its set-up sends
    becomes(browser, f"tovanel.state.volume === {volume + 2}", "key Up: contrast up")
    browser.key("-", "Minus", 189)
    becomes(browser, f"tovanel.state.volume === {volume + 1}", "key -: contrast down")
    browser.key(" ", "Space", 32)
    becomes(browser, "tovanel.state.light === false", "key Space: backlight off")

    # Taps faster than the ticks: each is held for a poll of its own.
    view = state(browser)["view"]
    browser.evaluate("[3, 3, 3].forEach((b) => tovanel.press(b))")
    if becomes(browser, f"tovanel.state.view === {view + 3}", "three taps within one tick are three presses"):
        time.sleep(0.5)
        check(state(browser)["view"] == view + 3, "and no more")

    browser.click("#pause")
    browser.wait_for("tovanel.state.paused")
    time.sleep(0.3)
    ticks = state(browser)["ticks"]
    browser.click("#step")
    becomes(browser, f"tovanel.state.ticks === {ticks + 1}", "paused, Tick runs a tick")
    time.sleep(0.4)
    check(state(browser)["ticks"] == ticks + 1 and state(browser)["paused"], "and only one")


def phone(browser, base):
    browser.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    try:
        browser.open(base)
        browser.wait_for("tovanel.state.ticks >= 2")
        fits = browser.evaluate("document.getElementById('glass').getBoundingClientRect().right <= 390")
        check(fits, "on a phone the glass fits the screen")
        check(screens.whole_pixels(browser), "on a phone the glass is scaled crisply")
        browser.touch('.key[data-button="3"]')
        becomes(browser, "tovanel.state.view === 1", "on a phone a touch on next shows the next view")
    finally:
        browser.call("Emulation.clearDeviceMetricsOverride")
        browser.call("Emulation.setTouchEmulationEnabled", enabled=False)


def speed(browser, base):
    browser.open(f"{base}?fast=1")
    browser.wait_for("tovanel.state.ticks >= 100")
    first, start = state(browser)["ticks"], time.monotonic()
    time.sleep(3)
    last, end = state(browser)["ticks"], time.monotonic()
    rate = (last - first) / (end - start)
    check(last > first, f"fast mode runs: {rate:.0f} ticks/s")
    return rate


def memory(browser, base):
    """The page's memory is fixed: a run that holds more and more of it
    ends after a few minutes in fast mode."""
    browser.open(f"{base}?fast=1&script=next@1,next@3,next@5,next@7,next@9")
    browser.wait_for("tovanel.state.ticks >= 1000")
    first, ticks = browser.evaluate("tovanel.heapTop()"), state(browser)["ticks"]
    browser.wait_for(f"tovanel.state.ticks >= {ticks + 3000}")
    last, end = browser.evaluate("tovanel.heapTop()"), state(browser)["ticks"]
    check(last == first, f"a long run holds its memory: the heap's top at {first} at tick {ticks}, {last} at {end}")


def screenshot(browser, base, path):
    browser.call("Emulation.setDeviceMetricsOverride", width=820, height=1020, deviceScaleFactor=1, mobile=False)
    browser.open(f"{base}?script=next@1&ticks=330")
    browser.wait_for("tovanel.state.paused && tovanel.state.ticks === 330", timeout=120)
    browser.click("#pause")
    browser.wait_for("!tovanel.state.paused && tovanel.state.ticks >= 333")
    browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    browser.screenshot(path)
    browser.call("Emulation.clearDeviceMetricsOverride")
    print(f"wrote {path}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--pages", required=True, help="the address of the other programs' pages")
    parser.add_argument("--sim", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--site", required=True, help="the page's folder, for a start from disk")
    parser.add_argument("--axe", required=True, help="axe-core's axe.min.js")
    parser.add_argument("--version", required=True, help="the build's, which the banner carries")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    set_version(args.version)
    started = time.monotonic()
    browser = Browser(args.chromium)
    try:
        if args.screenshot:
            screenshot(browser, args.url, args.screenshot)
        interactive(browser, args.url, args.sim)
        phone(browser, args.url)
        start.failed_starts(browser, args.url, args.site)
        start.before_start(browser, args.url)
        start.hidden_tab(browser, args.url)
        start.paused_run(browser, args.url)
        people.keyboard_walk(browser, args.url)
        people.keys(browser, args.url)
        people.live_region(browser, args.url)
        with open(args.axe) as source:
            people.axe(browser, args.url, source.read())
        screens.crisp(browser, args.url)
        screens.board_and_help(browser, args.url)
        screens.pane_edge(browser, args.url)
        scripted_runs(browser, args.url, args.sim)
        memory(browser, args.url)
        speed(browser, args.url)
        programs.files(browser, args.pages)
        programs.words(browser, args.pages)
        programs.sleepless(browser, args.pages)
    finally:
        browser.close()
    for failure in failures:
        print(f"failed: {failure}")
    print(f"{len(failures)} failed, in {time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
