"""Pages of other programs of the kit: one that never sleeps ends its run
with the reason on the page and leaves the tab responsive; one that reads
the virtual files every way there is reads the same bytes each way, sees
them by every stat and access as read-only files of the kernel's sizes
(none for procfs', a page for sysfs'), and speaks of itself in the kit's
neutral words, none of the demo's."""
import time

import websocket

from checks import check, until


def sleepless(browser, pages):
    """Last of the tests: a tab that hangs takes the browser with it."""
    started = time.monotonic()
    # A hung tab answers nothing: the wait ends long before the socket's own.
    browser.socket.settimeout(20)
    try:
        browser.open(f"{pages}sleepless/", failing=True)
        ended = until(browser, "tovanel.state.failed !== null", timeout=15)
    except websocket.WebSocketTimeoutException:
        check(False, f"a program that never sleeps ends its page's run: the tab hung for {time.monotonic() - started:.0f} s")
        return
    took = time.monotonic() - started
    message = browser.evaluate("document.getElementById('message').textContent")
    check(ended and took < 10 and "without sleeping once" in message and "give its loop a sleep" in message,
          f"a program that never sleeps ends its page's run with the reason, in {took:.1f} s: {message!r}")
    check(browser.evaluate("document.getElementById('status').textContent") == "Stopped.",
          "and the status says it stopped")
    before = time.monotonic()
    answers = [browser.evaluate("new Promise((done) => setTimeout(() => done(1), 10))") for _ in range(5)]
    check(answers == [1] * 5 and time.monotonic() - before < 2, "and the tab stays responsive")


def files(browser, pages):
    """Each path's lines (API: bytes) of the program's standard output."""
    browser.open(f"{pages}files/?revision=1&temp=48312")
    # The last path's last API of the page (no glibc there: no 64-bit names).
    ok = until(browser, "(tovanel.output().split('== access /proc/loadavg\\n')[1] ?? '').includes('faccessat: ')",
               timeout=20)
    reads, path = {}, None
    for line in browser.evaluate("tovanel.output()").splitlines():
        if line.startswith("== "):
            path = line[3:]
            reads[path] = {}
        elif path and ": " in line:
            api, _, text = line.partition(": ")
            reads[path][api] = text
    # What the reads get, and the size stat gives: the kernel's of its
    # pseudo files, a page for sysfs', none for procfs'.
    expected = {
        "/sys/class/thermal/thermal_zone0/temp": ("48312\\n", 4096),
        "/proc/cpuinfo": (None, 0),  # one and the same text, with revision 1's code
        "/proc/loadavg": (None, 0),
    }
    for path, (want, size) in expected.items():
        texts = set(reads.get(path, {}).values())
        apis = sorted(reads.get(path, {}))
        same = ok and len(apis) >= 6 and len(texts) == 1
        right = same and (want is None or texts == {want}) and "error" not in next(iter(texts))
        if path == "/proc/cpuinfo":
            right = right and "Revision\t: 0002" in next(iter(texts))
        told = f"{len(next(iter(texts)))} bytes" if right else str(texts)
        check(right, f"the page's {path} reads the same bytes by {', '.join(apis)}: {told}")
        for kind, count, want in (("stat", 5, f"readable file of {size} bytes"), ("access", 2, "readable only")):
            said = reads.get(f"{kind} {path}", {})
            check(same and len(said) >= count and set(said.values()) == {want},
                  f"and every {kind} of it ({', '.join(sorted(said))}) says {want!r}: {said}")


def words(browser, pages):
    """A program that gives no words of its own: its target's name, the
    board's names of the buttons, no contrast, no views."""
    browser.open(f"{pages}files/")
    browser.wait_for("tovanel.state.shown && tovanel.state.ticks >= 2")
    seen = browser.evaluate("""({
        title: document.title,
        heading: document.querySelector("h1").firstChild.textContent.trim(),
        labels: [...document.querySelectorAll(".key span")].map((e) => e.textContent),
        tips: [...document.querySelectorAll(".key")].map((e) => e.title),
        help: document.querySelector(".keys-help").textContent.replace(/\\s+/g, " "),
        status: document.getElementById("status").textContent,
    })""")
    check(seen["title"] == seen["heading"] == "tovanel-files", f"the page is named by its program: {seen['title']!r}")
    check(seen["labels"] == ["up", "prev", "light", "next", "down"], f"its buttons by the board's names: {seen['labels']}")
    check(seen["tips"][0] == "up (Up or +)", f"and their tips: {seen['tips']}")
    check("Up or + up, Left prev, Space or b light, Right next, Down or - down," in seen["help"],
          f"its keys' help: {seen['help']!r}")
    demo = [word for word in ("contrast", "view", "demo") if word in " ".join(
        [seen["title"], seen["help"], seen["status"], *seen["labels"], *seen["tips"]]).lower()]
    check(not demo, f"no word of the demo's: {demo} in {seen}")
