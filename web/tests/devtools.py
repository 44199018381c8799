"""Headless Chromium driven through its DevTools protocol."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class Browser:
    def __init__(self, chromium, width=900, height=1100):
        self.profile = tempfile.mkdtemp(prefix="tovanel-chromium-")
        args = [
            chromium, "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-quic", "--disable-extensions", "--mute-audio",
            f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
            f"--window-size={width},{height}", "about:blank",
        ]
        # Chromium's sandbox refuses to start as root; as any other user it stays.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._port()
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as reply:
            pages = [t for t in json.load(reply) if t["type"] == "page"]
        self.socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60,
                                                  suppress_origin=True)
        self.next_id = 0
        # Events by method: a handler each, called as they arrive.
        self.handlers = {}
        self.replies = {}
        self.call("Page.enable")
        self.call("Runtime.enable")

    def _port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"chromium ended with status {self.process.returncode}")
            try:
                with open(path) as f:
                    return int(f.readline())
            except (FileNotFoundError, ValueError):
                time.sleep(0.05)
        raise RuntimeError("chromium did not open its DevTools port")

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        # A handler may call in turn: replies to other calls wait here.
        while ident not in self.replies:
            message = json.loads(self.socket.recv())
            if "id" in message:
                self.replies[message["id"]] = message
            elif message.get("method") in self.handlers:
                self.handlers[message["method"]](message["params"])
        message = self.replies.pop(ident)
        if "error" in message:
            raise RuntimeError(f"{method}: {message['error']}")
        return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url, failing=False):
        """Opens the page; failing: also a page whose run fails."""
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete' && window.tovanel !== undefined", failing=failing)

    def settle(self):
        """Until the page has drawn what it last changed."""
        self.evaluate("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))")

    def wait_for(self, condition, timeout=60, failing=False):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            failed = not failing and self.evaluate("window.tovanel && window.tovanel.state.failed")
            if failed:
                raise RuntimeError(f"the page failed: {failed}")
            if self.evaluate(f"!!({condition})"):
                return
            time.sleep(0.05)
        raise TimeoutError(f"not within {timeout} s: {condition}")

    def centre(self, selector):
        box = self.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
                            ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        return box

    def click(self, selector):
        x, y = self.centre(selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def touch(self, selector):
        x, y = self.centre(selector)
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, key, code, key_code, text=None):
        """A key pressed and let go; text for the keys that type a character
        (Enter and Space among them: a focused button takes those)."""
        down = {"type": "keyDown", "text": text} if text is not None else {"type": "rawKeyDown"}
        for params in (down, {"type": "keyUp"}):
            self.call("Input.dispatchKeyEvent", key=key, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code, **params)

    def screenshot(self, path=None, clip=None):
        """The page as the screen shows it, in device pixels: PNG bytes, also
        written to path if given; clip is a CSS pixel rectangle (x, y, width,
        height)."""
        params = {"format": "png"}
        if clip is not None:
            x, y, width, height = clip
            params["clip"] = {"x": x, "y": y, "width": width, "height": height, "scale": 1}
        data = base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])
        if path is not None:
            with open(path, "wb") as f:
                f.write(data)
        return data
