"""A start that fails, a start not yet done, a tab hidden and shown again,
a run that stops where the address says."""
import base64
import re
import time

from checks import becomes, check, in_sight, sized, state, unsized, until

# Words of the module's own messages, which no one opening the page should read.
JARGON = re.compile(r"(?i)emscripten|assertions|abort|async|runtimeerror|instantiat|binary file|fetching")
ALL_DISABLED = "[...document.querySelectorAll('button')].every((button) => button.disabled)"


def answer_wasm(browser, answer):
    """The request for the wasm goes to answer(request id) from now on."""
    browser.handlers["Fetch.requestPaused"] = lambda params: answer(params["requestId"])
    browser.call("Fetch.enable", patterns=[{"urlPattern": "*tovanel.wasm*"}])


def answer_normally(browser):
    browser.call("Fetch.disable")
    browser.handlers.pop("Fetch.requestPaused", None)


def told_plainly(browser, what, words):
    """The page says why in one plain sentence at the top, and nothing is left to press."""
    if not check(until(browser, "tovanel.state.failed"), f"{what}: the page knows it failed"):
        return
    text = browser.evaluate("document.getElementById('message').textContent")
    check(words in text and len(re.findall(r"[.;:!?](\s|$)", text)) <= 2 and text.endswith(".")
          and not JARGON.search(text), f"{what}: one plain sentence: {text!r}")
    check(in_sight(browser, "#message"), f"{what}: the sentence is in sight at 1280 x 800")
    check(browser.evaluate(ALL_DISABLED), f"{what}: every control is disabled")
    check(browser.evaluate("tovanel.savePng()") is None, f"{what}: Save PNG saves nothing")


def fulfil(browser, status):
    return lambda request: browser.call("Fetch.fulfillRequest", requestId=request, responseCode=status,
                                        body=base64.b64encode(b"not here").decode())


def refuse(browser, reason):
    return lambda request: browser.call("Fetch.failRequest", requestId=request, errorReason=reason)


def failed_starts(browser, base, site):
    sized(browser, 1280, 800)
    try:
        browser.open(f"file://{site}/index.html", failing=True)
        told_plainly(browser, "opened from disk", "scripts/web --serve")
        cases = [
            # what, how the wasm's request is answered, the words that say it
            ("the wasm missing (404)", fulfil(browser, 404), "not on the server"),
            ("the wasm's fetch failed", refuse(browser, "Failed"), "could not be downloaded"),
            ("the wasm's fetch aborted", refuse(browser, "Aborted"), "could not be downloaded"),
        ]
        for what, answer, words in cases:
            answer_wasm(browser, answer)
            try:
                browser.open(base, failing=True)
                told_plainly(browser, what, words)
            finally:
                answer_normally(browser)
        # A fault in the running program: the glass's painting throws.
        browser.open(base)
        browser.wait_for("tovanel.state.ticks >= 2")
        browser.evaluate("window.ImageData = function () { throw new Error('a planted fault'); }; 1")
        told_plainly(browser, "a crash while running", "stopped on an error")
    finally:
        unsized(browser)


def before_start(browser, base):
    """Until the program runs, no control acts; then each does, Tick only while paused."""
    held = []
    answer_wasm(browser, held.append)
    try:
        browser.open(base)
        deadline = time.monotonic() + 10
        while not held and time.monotonic() < deadline:
            browser.evaluate("1")  # takes in the request's event
        check(browser.evaluate(ALL_DISABLED), "before the program starts every control is disabled")
        check(browser.evaluate("tovanel.savePng()") is None, "before the program starts Save PNG saves nothing")
        first_size = browser.evaluate("tovanel.panelSize()")
        browser.key("t", "KeyT", 84, "t")
        check(browser.evaluate("document.getElementById('status').textContent") == "Starting\u2026",
              "before the program starts the status says so")
        for request in held:
            browser.call("Fetch.continueRequest", requestId=request)
    finally:
        answer_normally(browser)
    browser.wait_for("tovanel.state.ticks >= 2")
    check(browser.evaluate("tovanel.panelSize()") == first_size,
          f"the glass's first size in page.html, {first_size}, is the panel's as the module gives it")
    enabled = browser.evaluate("[...document.querySelectorAll('button')].filter((b) => !b.disabled).map((b) => b.id || b.dataset.button)")
    check(enabled == ["0", "1", "2", "3", "4", "pause", "fast", "save"],
          f"once it runs every control but Tick is enabled: {enabled}")


def hidden_tab(browser, base):
    browser.open(base)
    browser.wait_for("tovanel.state.ticks >= 3")
    front = browser.call("Target.createTarget", url="about:blank")["targetId"]
    try:
        becomes(browser, "document.hidden && tovanel.state.held", "a hidden tab holds the run")
        check("held while the tab is hidden" in browser.evaluate("document.getElementById('status').textContent"),
              "and its status says so")
        ticks = state(browser)["ticks"]
        time.sleep(1.5)
        check(state(browser)["ticks"] <= ticks + 1, "no tick runs while the tab is hidden")
    finally:
        browser.call("Target.closeTarget", targetId=front)
        browser.call("Page.bringToFront")
    becomes(browser, "!document.hidden && !tovanel.state.held", "shown again, it runs on")
    ticks = state(browser)["ticks"]
    time.sleep(1)
    gained = state(browser)["ticks"] - ticks
    check(1 <= gained <= 13, f"at ten ticks a second, without catching up: {gained} ticks in 1 s")
    check(browser.evaluate("document.getElementById('status').textContent").endswith("real time"),
          "and its status says real time again")


def paused_run(browser, base):
    browser.open(f"{base}?ticks=5&paused=1")
    if becomes(browser, "tovanel.state.paused && tovanel.state.ticks === 5", "ticks=5&paused=1 stops at tick 5"):
        status = browser.evaluate("document.getElementById('status').textContent")
        check("tick 5 · paused" in status, f"and the status shows where: {status!r}")
        check(browser.evaluate("document.getElementById('announce').textContent") == "Paused at tick 5.",
              "and a screen reader hears it")
        check(not browser.evaluate("document.getElementById('step').disabled"), "Tick is enabled while paused")
