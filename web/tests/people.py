"""The page as people use it: a keyboard alone, a screen reader, and axe-core's
checks of the page in both colour schemes, on a desktop and on a phone."""
import time

from checks import becomes, check, in_sight, sized, state, unsized

ENTER = ("Enter", "Enter", 13, "\r")
SPACE = (" ", "Space", 32, " ")
# What one press of each board button does: the reading it changes and how.
PRESSES = [
    (0, "volume", lambda before: before + 1),
    (1, "view", lambda before: before - 1),
    (2, "light", lambda before: not before),
    (3, "view", lambda before: before + 1),
    (4, "volume", lambda before: before - 1),
]
FOCUSED = "(document.activeElement.dataset.button ?? document.activeElement.id)"
LIVE_REGIONS = "[aria-live], [role=status], [role=alert], [role=log], [role=marquee], [role=timer]"


def tab(browser):
    browser.key("Tab", "Tab", 9)
    return browser.evaluate(FOCUSED)


def as_json(value):
    return "true" if value is True else "false" if value is False else str(value)


def keyboard_walk(browser, base):
    """Tab to each board button and press it with Enter, with Space and as a
    screen reader does (element.click()): one press each."""
    browser.open(base)
    browser.wait_for("tovanel.state.ticks >= 2")
    # Room to step both ways, and the contrast's first press (two levels) done.
    browser.evaluate("[0, 3, 3, 3].forEach((button) => tovanel.press(button))")
    browser.wait_for("tovanel.state.view === 3")
    time.sleep(0.3)
    browser.evaluate("document.activeElement.blur(); 1")
    for button, reading, after in PRESSES:
        reached = tab(browser)
        if not check(reached == str(button), f"Tab reaches board button {button} next (at {reached})"):
            return
        if button == 0:
            outline = browser.evaluate("getComputedStyle(document.activeElement.querySelector('b')).outlineStyle")
            check(outline not in ("", "none"), f"the focused board button shows it: outline {outline}")
        for name, act in [
            ("Enter", lambda: browser.key(*ENTER)),
            ("Space", lambda: browser.key(*SPACE)),
            ("a screen reader's activation", lambda: browser.evaluate("document.activeElement.click(); 1")),
        ]:
            expected = as_json(after(state(browser)[reading]))
            once_json(browser, f"board button {button}, {name}", reading, expected, act)
    rest = [tab(browser) for _ in range(3)]
    check(rest == ["pause", "fast", "save"], f"then Pause, Fast and Save PNG (Tick while paused): {rest}")
    outline = browser.evaluate("getComputedStyle(document.activeElement).outlineStyle")
    check(outline not in ("", "none"), f"a focused control shows it: outline {outline}")


def once_json(browser, what, reading, expected, act):
    act()
    condition = f"JSON.stringify(tovanel.state.{reading}) === '{expected}'"
    if becomes(browser, condition, f"{what}: one press"):
        time.sleep(0.25)
        check(browser.evaluate(condition), f"{what}: and only one")


def keys(browser, base):
    """The documented keys mean the same whatever was clicked last; Pause,
    Tick and Fast have keys; Caps Lock changes nothing."""
    browser.open(base)
    browser.wait_for("tovanel.state.ticks >= 2")
    browser.click("#fast")
    becomes(browser, "tovanel.state.fast", "a click on Fast: fast")
    light = state(browser)["light"]
    browser.key(*SPACE)
    becomes(browser, f"tovanel.state.light === {as_json(not light)}", "after a click on Fast, Space is the backlight")
    check(state(browser)["fast"], "and Fast stays on")
    browser.click("#fast")
    view = state(browser)["view"]
    browser.click('.key[data-button="3"]')
    becomes(browser, f"tovanel.state.view === {view + 1}", "a click on next")
    browser.key(*SPACE)
    becomes(browser, f"tovanel.state.light === {as_json(light)}", "after a click on next, Space is the backlight")
    check(state(browser)["view"] == view + 1, "and presses no other button")

    browser.key("k", "KeyK", 75, "k")
    becomes(browser, "tovanel.state.paused", "key k: paused")
    time.sleep(0.3)
    ticks = state(browser)["ticks"]
    browser.key("t", "KeyT", 84, "t")
    becomes(browser, f"tovanel.state.ticks === {ticks + 1}", "key t: one tick")
    browser.key("K", "KeyK", 75, "K")
    becomes(browser, "!tovanel.state.paused", "key K (Caps Lock): runs again")
    browser.key("f", "KeyF", 70, "f")
    becomes(browser, "tovanel.state.fast", "key f: fast")
    browser.key("F", "KeyF", 70, "F")
    becomes(browser, "!tovanel.state.fast", "key F (Caps Lock): real time again")
    light = state(browser)["light"]
    browser.key("B", "KeyB", 66, "B")
    becomes(browser, f"tovanel.state.light === {as_json(not light)}", "key B (Caps Lock): backlight")
    listed = browser.evaluate("[...document.querySelectorAll('.help kbd')].map((key) => key.textContent)")
    check({"k", "t", "f"} <= set(listed), f"the help lists k, t and f: {listed}")


def live_region(browser, base):
    """A listener hears changes of view, contrast, backlight and messages,
    not the ticks."""
    browser.open(base)
    browser.wait_for("tovanel.state.ticks >= 2")
    browser.evaluate(f"""window.heard = 0;
      for (const region of document.querySelectorAll({LIVE_REGIONS!r}))
        new MutationObserver((changes) => {{ heard += changes.length; }})
          .observe(region, {{ childList: true, characterData: true, subtree: true }}); 1""")
    ticks = state(browser)["ticks"]
    time.sleep(2)
    ran = state(browser)["ticks"] - ticks
    check(ran >= 10 and browser.evaluate("heard") == 0,
          f"no live region changes while the board runs ({ran} ticks, {browser.evaluate('heard')} changes)")
    announced = "document.getElementById('announce').textContent"
    for button, words in [(3, "View 1: CPU temperature graph."), (2, "Backlight off.")]:
        browser.evaluate(f"tovanel.press({button}); 1")
        becomes(browser, f"{announced} === {words!r}", f"a screen reader hears {words!r}")
    browser.evaluate("tovanel.press(0); 1")
    becomes(browser, f"/^Contrast \\d+\\.$/.test({announced})", "a screen reader hears the contrast")
    label = browser.evaluate("document.getElementById('glass').getAttribute('aria-label')")
    check("view 1: CPU temperature graph" in label, f"the glass's text alternative names the view: {label!r}")
    check(label.startswith("The LCD, 128 x 64 pixels"), f"the glass's text alternative gives its size: {label!r}")


def axe(browser, base, source):
    """axe-core's checks, at a desktop's size and a phone's, in both colour
    schemes, with a message on the address shown at the top."""
    for name, size in [("desktop 1280 x 800", (1280, 800, 1, False)), ("phone 390 x 844", (390, 844, 3, True))]:
        sized(browser, *size)
        try:
            for scheme in ("light", "dark"):
                browser.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-color-scheme", "value": scheme}])
                browser.open(f"{base}?revision=9")
                browser.wait_for("tovanel.state.ticks >= 2")
                check(in_sight(browser, "#message"), f"{name}, {scheme}: the address's message is in sight")
                browser.evaluate(source + "\n1")
                found = browser.evaluate(
                    "axe.run(document).then((result) => result.violations.map((v) =>"
                    " `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`))")
                check(not found, f"{name}, {scheme}: axe-core finds no violation" + "".join(f"\n      {v}" for v in found))
        finally:
            browser.call("Emulation.setEmulatedMedia", features=[])
            unsized(browser)
