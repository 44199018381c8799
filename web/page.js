"use strict";
(() => {
  const ViewNames = ["logo", "CPU temperature graph", "bitmap", "font samples", "vector graphics", "bubbles", "text"];
  const ButtonNames = ["up", "prev", "light", "next", "down"];
  const PanelWidth = 140, PanelHeight = 76;
  const PngScale = 4; // as tovanel-sim's PNG pictures
  const StartLines = 2; // banner and revision stay in the pane
  const TailLines = 400;

  const glass = document.getElementById("glass");
  const paint = glass.getContext("2d");
  const statusLine = document.getElementById("status");
  const consolePane = document.getElementById("console");
  const errorLine = document.getElementById("error");
  const pauseButton = document.getElementById("pause");
  const stepButton = document.getElementById("step");
  const fastButton = document.getElementById("fast");
  const saveButton = document.getElementById("save");

  // What the page knows of the run; tests read it too.
  const state = {
    ready: false, ticks: 0, view: 0, volume: 0, light: false, paused: false, fast: false,
    ticksPerSecond: 0, failed: null,
  };
  const lines = { start: [], tail: [], dropped: 0 };
  // The module once it runs. Its exports are called directly (_web_tap and
  // so on): ccall, called while the program sleeps in its delay, takes the
  // call for an asynchronous one and hands back a promise that never settles.
  let board = null;

  function fail(message) {
    errorLine.hidden = false;
    errorLine.textContent += (errorLine.textContent ? " " : "") + message;
  }

  // --- the page's address ---------------------------------------------------
  function integer(text, low, high) {
    if (!/^-?\d+$/.test(text)) return null;
    const value = Number(text);
    return value >= low && value <= high ? value : null;
  }

  function readAddress() {
    const query = new URLSearchParams(location.search);
    const settings = { revision: 2, temp: undefined, script: [], ticks: null, fast: false, paused: false };
    if (query.has("revision")) {
      const revision = integer(query.get("revision"), 0, 2);
      if (revision === null) fail("revision: expected 0, 1 or 2; using 2.");
      else settings.revision = revision;
    }
    if (query.has("temp")) {
      const text = query.get("temp");
      const milli = integer(text, -1000000, 1000000);
      if (text === "none") settings.temp = null;
      else if (milli === null) fail("temp: expected millidegrees from -1000000 to 1000000, or none.");
      else settings.temp = milli;
    }
    if (query.has("script")) {
      for (const item of query.get("script").split(",").filter(Boolean)) {
        const [name, at] = item.split("@");
        let button = ButtonNames.indexOf(name);
        if (button < 0 && /^[0-4]$/.test(name)) button = Number(name);
        const tick = at === undefined ? null : integer(at, 1, 1e9);
        if (button < 0 || tick === null) fail(`script: '${item}' is not BUTTON@TICK (BUTTON one of ${ButtonNames.join(", ")} or 0..4).`);
        else settings.script.push([button, tick]);
      }
    }
    if (query.has("ticks")) {
      settings.ticks = integer(query.get("ticks"), 0, 1e9);
      if (settings.ticks === null) fail("ticks: expected a count of ticks from 0.");
    }
    settings.fast = query.get("fast") === "1";
    settings.paused = query.get("paused") === "1";
    return settings;
  }

  // --- the glass ------------------------------------------------------------
  // A whole number of device pixels per panel pixel, as large as fits.
  function fitGlass() {
    const ratio = window.devicePixelRatio || 1;
    const room = glass.parentElement.parentElement.clientWidth - 40;
    const scale = Math.max(1, Math.floor((Math.min(room, 760) * ratio) / PanelWidth));
    glass.style.width = `${(PanelWidth * scale) / ratio}px`;
    glass.style.height = `${(PanelHeight * scale) / ratio}px`;
  }

  let rate = { ticks: 0, time: 0 };
  function show(rgba, ticks, view, volume, light, paused) {
    paint.putImageData(new ImageData(new Uint8ClampedArray(rgba), PanelWidth, PanelHeight), 0, 0);
    const now = performance.now();
    if (now - rate.time >= 1000 || ticks < rate.ticks) {
      if (rate.time) state.ticksPerSecond = Math.round(((ticks - rate.ticks) * 1000) / (now - rate.time));
      rate = { ticks, time: now };
    }
    Object.assign(state, { ticks, view, volume, light, paused });
    if (paused && pending.stopAt === ticks) {
      pending.stopAt = null;
      setFast(pending.fastAfter);
    }
    showState();
  }

  function showState() {
    const mode = state.paused ? "paused" : state.fast ? `fast, ${state.ticksPerSecond} ticks/s` : "real time";
    statusLine.textContent = `View ${state.view}: ${ViewNames[state.view] ?? "?"} · contrast ${state.volume} · ` +
      `backlight ${state.light ? "on" : "off"} · tick ${state.ticks} · ${mode}`;
    pauseButton.textContent = state.paused ? "Run" : "Pause";
    pauseButton.setAttribute("aria-pressed", String(state.paused));
    stepButton.disabled = !state.paused;
    fastButton.setAttribute("aria-pressed", String(state.fast));
  }

  function savePng() {
    const big = document.createElement("canvas");
    big.width = PanelWidth * PngScale;
    big.height = PanelHeight * PngScale;
    const context = big.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.drawImage(glass, 0, 0, big.width, big.height);
    const link = document.createElement("a");
    link.download = `tovanel-tick-${state.ticks}.png`;
    link.href = big.toDataURL("image/png");
    link.click();
    return link.href;
  }

  // --- standard output --------------------------------------------------------
  // The program's lines as it wrote them, "\r\n" endings included; the pane
  // keeps the start-up lines and the newest ones.
  function print(text) {
    const line = text + "\n";
    if (lines.start.length < StartLines) lines.start.push(line);
    else {
      lines.tail.push(line);
      if (lines.tail.length > TailLines) {
        lines.tail.shift();
        lines.dropped++;
      }
    }
    schedulePane();
  }

  let paneQueued = false;
  function schedulePane() {
    if (paneQueued) return;
    paneQueued = true;
    requestAnimationFrame(() => {
      paneQueued = false;
      const atEnd = consolePane.scrollTop + consolePane.clientHeight >= consolePane.scrollHeight - 4;
      const gap = lines.dropped ? `… ${lines.dropped} older lines not kept …\n` : "";
      consolePane.textContent = lines.start.join("") + gap + lines.tail.join("");
      if (atEnd) consolePane.scrollTop = consolePane.scrollHeight;
    });
  }

  // --- buttons and keys ---------------------------------------------------------
  const keyElements = [...document.querySelectorAll(".key")];

  function press(button) {
    if (!board) return;
    board._web_tap(button);
    const element = keyElements[button];
    element.classList.add("down");
    setTimeout(() => element.classList.remove("down"), 140);
  }

  for (const element of keyElements) {
    element.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      press(Number(element.dataset.button));
    });
  }

  const Keys = {
    ArrowLeft: 1, ArrowRight: 3, ArrowUp: 0, ArrowDown: 4, "+": 0, "=": 0, "-": 4, _: 4, " ": 2, b: 2,
    // the terminal board's own keys
    1: 0, 2: 1, 3: 2, 4: 3, 5: 4, u: 0, p: 1, l: 2, n: 3, d: 4,
  };
  document.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target instanceof HTMLButtonElement && (event.key === " " || event.key === "Enter")) return;
    if (event.key === "s") {
      savePng();
    } else if (event.key in Keys) {
      // A held key acts once, as a held button does on the board.
      if (!event.repeat) press(Keys[event.key]);
    } else {
      return;
    }
    event.preventDefault();
  });

  function setPaused(on) {
    if (!board) return;
    state.paused = on;
    board._web_pause(on ? 1 : 0);
    showState();
  }
  function setFast(on) {
    if (!board) return;
    state.fast = on;
    board._web_fast(on ? 1 : 0);
    rate = { ticks: state.ticks, time: 0 };
    showState();
  }
  pauseButton.addEventListener("click", () => setPaused(!state.paused));
  stepButton.addEventListener("click", () => board && board._web_step());
  fastButton.addEventListener("click", () => setFast(!state.fast));
  saveButton.addEventListener("click", savePng);
  window.addEventListener("resize", fitGlass);

  // --- start ----------------------------------------------------------------
  const settings = readAddress();
  const pending = { stopAt: null, fastAfter: settings.fast };

  function configure(module) {
    const call = (name, ...args) => module[`_${name}`](...args);
    call("web_revision", settings.revision);
    if (settings.temp === null) call("web_no_thermal");
    else if (settings.temp !== undefined) call("web_temperature", settings.temp);
    for (const [button, tick] of settings.script) call("web_script", button, tick);
    let fast = settings.fast;
    if (settings.ticks !== null) {
      // A scripted run: virtual time as fast as it goes, then paused.
      call("web_stop_after", settings.ticks);
      pending.stopAt = settings.ticks;
      fast = true;
    }
    call("web_fast", fast ? 1 : 0);
    call("web_pause", settings.paused ? 1 : 0);
    Object.assign(state, { fast, paused: settings.paused });
  }

  fitGlass();
  createTovanelBoard({
    print,
    printErr: (text) => console.warn(text),
    tovanelShow: show,
    onRuntimeInitialized() {
      board = this;
      configure(this);
      state.ready = true;
    },
    onAbort(what) {
      state.failed = String(what);
      fail(`The board stopped: ${what}`);
    },
  });

  window.tovanel = {
    state,
    output: () => lines.start.join("") + lines.tail.join(""),
    press,
    savePng,
    heapTop: () => (board ? board._web_heap_top() : null),
  };
})();
