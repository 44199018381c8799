"""What every browser test reports with: a line per check, the failures kept."""
import time

# The panel as the page's canvas holds it: 128 x 64 and its margin.
PANEL = (140, 76)
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def state(browser):
    return browser.evaluate("tovanel.state")


def becomes(browser, condition, what, timeout=5):
    """Checks that the page's condition comes true within timeout seconds."""
    try:
        browser.wait_for(condition, timeout=timeout)
        return check(True, what)
    except TimeoutError:
        return check(False, f"{what} (not within {timeout} s: {condition})")


def until(browser, condition, timeout=10):
    """Whether the page's condition comes true within timeout seconds, even
    on a page whose run failed."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if browser.evaluate(f"!!({condition})"):
            return True
        time.sleep(0.05)
    return False


def in_sight(browser, selector):
    """Whether the element is shown whole in the window as it opens."""
    return browser.evaluate(
        f"(() => {{ const r = document.querySelector({selector!r}).getBoundingClientRect();"
        " return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth; })()")


def sized(browser, width, height, ratio=1, phone=False):
    """The window's size and ratio, a phone's with touch alone."""
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                 mobile=phone)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=5)


def unsized(browser):
    browser.call("Emulation.clearDeviceMetricsOverride")
    browser.call("Emulation.setTouchEmulationEnabled", enabled=False)
