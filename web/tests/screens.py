"""The page on screens of any size and ratio: the glass crisp, the board's
holes clear of the bezel, no keys listed on a touch screen, the output pane
set off from the page."""
import io

from PIL import Image

from checks import PANEL, check, sized, unsized

RATIOS = [1, 1.1, 1.25, 1.5, 2, 2.625, 3]
# CSS widths that are whole device pixels at every ratio above (a screen
# has whole pixels; a screenshot of a fractional one is resampled).
WIDTHS = [360, 400, 600, 760, 1280, 1920]
HEIGHT = 800


def glass_colours(browser, ratio):
    """The colours of the glass in a screenshot, less two device pixels at each
    edge (inside the panel's own margin): where the layout's 1/64 px grid
    cannot put the corner exactly on a device pixel (at 2.625), Chromium
    blends the canvas's outer pixels with the bezel."""
    box = browser.evaluate("(() => { const r = document.getElementById('glass').getBoundingClientRect();"
                           " return [r.left, r.top, r.right, r.bottom]; })()")
    shot = Image.open(io.BytesIO(browser.screenshot())).convert("RGB")
    left, top, right, bottom = (round(edge * ratio) for edge in box)
    return len(set(shot.crop((left + 2, top + 2, right - 2, bottom - 2)).getdata()))


def whole_pixels(browser):
    """Whether the glass is a whole number of device pixels a panel pixel and
    its canvas holds exactly those pixels."""
    return browser.evaluate(
        "(() => { const glass = document.getElementById('glass'), r = glass.getBoundingClientRect();"
        f" const w = r.width * devicePixelRatio, h = r.height * devicePixelRatio, n = Math.round(w / {PANEL[0]});"
        f" return n >= 1 && Math.abs(w - n * {PANEL[0]}) < 0.5 && Math.abs(h - n * {PANEL[1]}) < 0.5"
        f" && glass.width === n * {PANEL[0]} && glass.height === n * {PANEL[1]}; }})()")


def crisp(browser, base):
    """At each ratio, opened at one width and then resized through the others:
    the glass shows its two colours, ink and background, and nothing between."""
    counted = {}
    try:
        for ratio in RATIOS:
            sized(browser, WIDTHS[0], HEIGHT, ratio)
            browser.open(f"{base}?ticks=3")
            browser.wait_for("tovanel.state.paused && tovanel.state.ticks === 3")
            for width in WIDTHS:
                sized(browser, width, HEIGHT, ratio)
                browser.settle()
                counted[(ratio, width)] = (glass_colours(browser, ratio), whole_pixels(browser))
    finally:
        unsized(browser)
    for ratio in RATIOS:
        row = [counted[(ratio, width)] for width in WIDTHS]
        check(all(colours == 2 and whole for colours, whole in row),
              f"ratio {ratio}: colours of the glass at widths {WIDTHS}: "
              + " ".join(f"{colours}" + ("" if whole else " (not whole)") for colours, whole in row))


def overlap(a, b):
    return a["left"] < b["right"] and b["left"] < a["right"] and a["top"] < b["bottom"] and b["top"] < a["bottom"]


def rect(browser, selector):
    return browser.evaluate(f"[...document.querySelectorAll({selector!r})].map((e) => e.getBoundingClientRect().toJSON())")


def board_and_help(browser, base):
    for width, phone in [(390, True), (600, False), (1280, False)]:
        sized(browser, width, 844, 3 if phone else 1, phone)
        try:
            browser.open(base)
            browser.settle()
            holes, bezel = rect(browser, ".holes i"), rect(browser, ".bezel")[0]
            keys = rect(browser, ".key b")
            clear = not any(overlap(hole, other) for hole in holes for other in [bezel] + keys)
            check(clear, f"at {width} px the mounting holes are clear of the bezel and the buttons")
            shown = browser.evaluate("getComputedStyle(document.querySelector('.keys-help')).display !== 'none'")
            check(shown != phone, f"at {width} px{' (touch only)' if phone else ''} the help "
                  f"{'lists no keys' if phone else 'lists the keys'}")
        finally:
            unsized(browser)


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def pane_edge(browser, base):
    """The output pane stands out from the page (3:1, as WCAG asks of a
    control's edge) in both colour schemes."""
    for scheme in ("light", "dark"):
        browser.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-color-scheme", "value": scheme}])
        try:
            browser.open(base)
            width, *colours = browser.evaluate(
                "(() => { const pane = getComputedStyle(document.getElementById('console'));"
                " return [parseFloat(pane.borderTopWidth), pane.borderTopColor,"
                " getComputedStyle(document.body).backgroundColor]; })()")
            edge, page = ([int(x) for x in colour[colour.index("(") + 1:-1].split(",")[:3]] for colour in colours)
            ratio = contrast(edge, page)
            check(width >= 1 and ratio >= 3,
                  f"{scheme}: the output pane's edge ({width} px) against the page {ratio:.2f}:1")
        finally:
            browser.call("Emulation.setEmulatedMedia", features=[])
