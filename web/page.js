"use strict";
(() => {
  // The views, the program's words and the board's keys, as the module
  // names them (names() below).
  let ViewNames = [];
  let TellsContrast = false;
  let Keys = {};
  let SaveKeys = [];
  // The panel in its pixels, margin included, and the glass's columns and
  // rows, as the module gives them; until then the canvas's first size.
  const glass = document.getElementById("glass");
  let PanelWidth = glass.width, PanelHeight = glass.height;
  let Glass = { columns: 0, rows: 0 };
  const PngScale = 4; // as tovanel-sim's PNG pictures
  const StartLines = 2; // banner and revision stay in the pane
  const TailLines = 400;

  // Why the board cannot run, in one sentence each.
  const Failures = {
    file: "This page runs only from a web server, not opened as a file: serve it with scripts/web --serve " +
      "(or any static web server) and open the address it gives.",
    script: "The board's program (tovanel.js) did not load; reload the page, or build it again with scripts/web.",
    fetch: "The board's program (tovanel.wasm) could not be downloaded; check the connection and reload the page.",
    missing: (status) => `The board's program (tovanel.wasm) is not on the server (HTTP ${status}); ` +
      "build the page again with scripts/web.",
    compile: "This browser could not start the board's program; try it in a current browser.",
    crash: "The board stopped on an error and cannot go on; reload the page to start it again.",
    ended: (reason) => `The run has ended: ${reason}.`,
  };

  const glassPaint = glass.getContext("2d");
  // The panel one pixel a panel pixel, as the board paints it; the glass
  // shows it enlarged and Save PNG writes it.
  const panel = document.createElement("canvas");
  panel.width = PanelWidth;
  panel.height = PanelHeight;
  const panelPaint = panel.getContext("2d");
  const statusLine = document.getElementById("status");
  const announceLine = document.getElementById("announce");
  const messageLine = document.getElementById("message");
  const consolePane = document.getElementById("console");
  const pauseButton = document.getElementById("pause");
  const stepButton = document.getElementById("step");
  const fastButton = document.getElementById("fast");
  const saveButton = document.getElementById("save");
  const keyElements = [...document.querySelectorAll(".key")];
  const controls = [...keyElements, pauseButton, stepButton, fastButton, saveButton];

  // What the page knows of the run; tests read it too. shown: a first
  // picture came, so there is a program to act on; held: paused while the
  // tab is hidden; failed: the sentence that says why nothing runs.
  const state = {
    ready: false, shown: false, ticks: 0, view: 0, volume: 0, light: false, paused: false, fast: false,
    held: false, ticksPerSecond: 0, failed: null,
  };
  const lines = { start: [], tail: [], dropped: 0 };
  // The module once it runs. Its exports are called directly (_web_tap and
  // so on): ccall, called while the program sleeps in its delay, takes the
  // call for an asynchronous one and hands back a promise that never settles.
  let board = null;
  const running = () => board !== null && state.shown;

  // A note on the address, shown at the top; the run goes on.
  function fail(message) {
    messageLine.hidden = false;
    messageLine.textContent += (messageLine.textContent ? " " : "") + message;
  }

  // The run cannot start or go on: one plain sentence at the top, the
  // technical cause on the console, and no control left that acts.
  function stop(sentence, cause) {
    if (state.failed) return; // the first cause is the one to tell
    state.failed = sentence;
    if (cause !== undefined) console.error(cause);
    board = null;
    messageLine.textContent = sentence;
    messageLine.hidden = false;
    showState();
  }

  // --- the module's names and the page's address ------------------------------
  // The module reads the page's address itself, with tovanel-sim's own
  // option table, before the program starts: it names here every parameter
  // that is unknown or ill-formed, hands over the run the address asks for,
  // and the names of the views, the buttons and the keys.
  function names(table) {
    ViewNames = table.views.map((view) => view.name);
    TellsContrast = table.contrast;
    showWords(table.buttons);
    Keys = {};
    SaveKeys = [];
    for (const binding of table.keys) {
      if (binding.action === "button") Keys[binding.key] = binding.button;
      else if (binding.action === "save") SaveKeys.push(binding.key);
    }
    ({ width: PanelWidth, height: PanelHeight } = table.panel);
    Glass = { columns: table.panel.columns, rows: table.panel.rows };
    panel.width = PanelWidth;
    panel.height = PanelHeight;
    fitGlass();
  }

  // Each button's label, its tip, and its keys in the help: "Up or +
  // contrast up, Left previous view, ...".
  function showWords(buttons) {
    const help = document.getElementById("button-keys");
    help.replaceChildren();
    buttons.forEach((button, i) => {
      keyElements[i].querySelector("span").textContent = button.label;
      keyElements[i].title = `${button.does} (${button.keys})`;
      button.keys.split(" or ").forEach((key, k) => {
        if (k) help.append(" or ");
        help.append(Object.assign(document.createElement("kbd"), { textContent: key }));
      });
      help.append(` ${button.does}, `);
    });
  }

  function addressProblem(message) {
    fail(`Address: ${message}.`);
  }

  // The run of the address: a scripted one (ticks) runs fast and pauses
  // where its ticks end, then goes on at the speed asked for; paused=1
  // without ticks pauses before the first.
  const pending = { stopAt: null, fastAfter: false };
  function addressRun(run) {
    pending.stopAt = run.ticks;
    pending.fastAfter = run.fast;
    Object.assign(state, { fast: run.ticks !== null || run.fast, paused: run.paused && run.ticks === null });
  }

  // --- the glass ------------------------------------------------------------
  // A whole number of device pixels per panel pixel, as large as the board
  // has room for.
  function fitGlass() {
    const ratio = window.devicePixelRatio || 1;
    const bezel = glass.parentElement;
    const boardElement = bezel.parentElement;
    const sum = (element, ...sides) => sides.reduce((total, side) => total + parseFloat(getComputedStyle(element)[side]), 0);
    const room = boardElement.clientWidth - sum(boardElement, "paddingLeft", "paddingRight") -
      sum(bezel, "paddingLeft", "paddingRight", "borderLeftWidth", "borderRightWidth");
    const scale = Math.max(1, Math.floor((room * ratio) / PanelWidth));
    glass.style.width = `${(PanelWidth * scale) / ratio}px`;
    glass.style.height = `${(PanelHeight * scale) / ratio}px`;
    // Its corner on a device pixel: moved by the fraction the layout leaves.
    glass.style.left = glass.style.top = "0px";
    const box = glass.getBoundingClientRect();
    const left = (box.left + scrollX) * ratio, top = (box.top + scrollY) * ratio;
    glass.style.left = `${(Math.round(left) - left) / ratio}px`;
    glass.style.top = `${(Math.round(top) - top) / ratio}px`;
    // The canvas holds exactly the device pixels it covers.
    sizeGlass(Math.round(box.width * ratio), Math.round(box.height * ratio));
  }

  function sizeGlass(width, height) {
    if (glass.width === width && glass.height === height) return;
    glass.width = width;
    glass.height = height;
    drawGlass();
  }

  // The panel in a whole number of the canvas's pixels a pixel, any pixel
  // left over at the edge in the panel's own background.
  let background = "transparent";
  function drawGlass() {
    const { width, height } = glass;
    const scale = Math.max(1, Math.min(Math.floor(width / PanelWidth), Math.floor(height / PanelHeight)));
    glassPaint.imageSmoothingEnabled = false;
    glassPaint.clearRect(0, 0, width, height);
    glassPaint.fillStyle = background;
    glassPaint.fillRect(0, 0, width, height);
    glassPaint.drawImage(panel, (width - PanelWidth * scale) >> 1, (height - PanelHeight * scale) >> 1,
      PanelWidth * scale, PanelHeight * scale);
  }

  function watchGlass() {
    // Any change of the board's width or of what stands above it. Chromium's
    // device-pixel-content-box sizes are not used: on an emulated screen they
    // lag a change of ratio behind, where the layout's own are exact.
    const layout = new ResizeObserver(fitGlass);
    layout.observe(glass.parentElement.parentElement);
    layout.observe(document.body);
    // A new ratio (zoom, another screen) changes no CSS width. The ratio is
    // read a frame later: Chromium's emulated screens tell the change first.
    const watchRatio = () => matchMedia(`(resolution: ${devicePixelRatio}dppx)`)
      .addEventListener("change", () => requestAnimationFrame(() => { fitGlass(); watchRatio(); }), { once: true });
    watchRatio();
  }

  let rate = { ticks: 0, time: 0 };
  function show(rgba, ticks, view, volume, light, paused) {
    panelPaint.putImageData(new ImageData(new Uint8ClampedArray(rgba), PanelWidth, PanelHeight), 0, 0);
    background = `rgb(${rgba[0]}, ${rgba[1]}, ${rgba[2]})`;
    drawGlass();
    const now = performance.now();
    if (now - rate.time >= 1000 || ticks < rate.ticks) {
      if (rate.time) state.ticksPerSecond = Math.round(((ticks - rate.ticks) * 1000) / (now - rate.time));
      rate = { ticks, time: now };
    }
    const stopped = paused && pending.stopAt === ticks;
    // While held the board is paused by the page; the run's own pause is
    // what shows.
    if (state.held) paused = state.paused || stopped;
    Object.assign(state, { shown: true, ticks, view, volume, light, paused });
    if (stopped) {
      pending.stopAt = null;
      setFast(pending.fastAfter);
    }
    showState();
  }

  // Each frame sets only what changed: a write of the same value is still a
  // change of the page to style and lay out again.
  function put(element, property, value) {
    if (element[property] !== value) element[property] = value;
  }
  function putAttribute(element, name, value) {
    if (element.getAttribute(name) !== value) element.setAttribute(name, value);
  }

  function showState() {
    const live = running();
    for (const control of controls) put(control, "disabled", control === stepButton ? !live || !state.paused || state.held : !live);
    put(pauseButton, "textContent", state.paused ? "Run" : "Pause");
    putAttribute(pauseButton, "aria-pressed", String(state.paused));
    putAttribute(fastButton, "aria-pressed", String(state.fast));
    if (!live) {
      put(statusLine, "textContent", state.failed ? "Stopped." : "Starting\u2026");
      return;
    }
    const mode = state.held ? "held while the tab is hidden" : state.paused ? "paused" :
      state.fast ? `fast, ${state.ticksPerSecond} ticks/s` : "real time";
    const view = viewName(state.view);
    put(statusLine, "textContent", `${view ? `V${view.slice(1)} · ` : ""}` +
      `${TellsContrast ? `contrast ${state.volume} · ` : ""}backlight ${state.light ? "on" : "off"} · ` +
      `tick ${state.ticks} · ${mode}`);
    putAttribute(glass, "aria-label", `The LCD, ${Glass.columns} x ${Glass.rows} pixels${view ? `, showing ${view}` : ""}`);
    tell();
  }

  // A program without views (another than the demo) shows view -1.
  const viewName = (view) => (view >= 0 ? `view ${view}: ${ViewNames[view] ?? "?"}` : null);

  // The live region: what a listener needs to hear, when it changes (never
  // the tick count, which changes ten times a second).
  let told = null;
  function tell() {
    const now = { view: state.view, volume: state.volume, light: state.light, paused: state.paused };
    const news = [];
    if (told && now.view !== told.view && now.view >= 0) news.push(viewName(now.view));
    if (told && TellsContrast && now.volume !== told.volume) news.push(`contrast ${now.volume}`);
    if (told && now.light !== told.light) news.push(`backlight ${now.light ? "on" : "off"}`);
    if (told && now.paused !== told.paused) news.push(now.paused ? `paused at tick ${state.ticks}` : "running");
    told = now;
    if (news.length) {
      const text = news.join(", ");
      announceLine.textContent = `${text[0].toUpperCase()}${text.slice(1)}.`;
    }
  }

  function savePng() {
    if (!running()) return null;
    const big = document.createElement("canvas");
    big.width = PanelWidth * PngScale;
    big.height = PanelHeight * PngScale;
    const context = big.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.drawImage(panel, 0, 0, big.width, big.height);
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
  // One press a click, whatever makes it: mouse, touch, Enter or Space on the
  // focused button, a screen reader's activation.
  function press(button) {
    if (!running()) return;
    board._web_tap(button);
    const element = keyElements[button];
    element.classList.add("down");
    setTimeout(() => element.classList.remove("down"), 140);
  }

  for (const element of keyElements) element.addEventListener("click", () => press(Number(element.dataset.button)));

  // The page's own keys, beside the board's.
  const PageKeys = { k: () => setPaused(!state.paused), Pause: () => setPaused(!state.paused), t: step, f: () => setFast(!state.fast) };

  document.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    // A button reached by Tab takes Enter and Space as any button does.
    if (event.target instanceof HTMLButtonElement && (event.key === " " || event.key === "Enter")) return;
    // Caps Lock or Shift: the same key.
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const act = key in Keys ? () => press(Keys[key]) : SaveKeys.includes(key) ? savePng : PageKeys[key];
    if (!act) return;
    event.preventDefault();
    // A held key acts once, as a held button does on the board.
    if (!event.repeat) act();
  });
  // A click leaves the focus where it was, so that the keys mean after it
  // what they meant before.
  for (const control of controls) control.addEventListener("mousedown", (event) => event.preventDefault());

  function setPaused(on) {
    if (!running()) return;
    state.paused = on;
    hold();
    showState();
  }
  function setFast(on) {
    if (!running()) return;
    state.fast = on;
    board._web_fast(on ? 1 : 0);
    rate = { ticks: state.ticks, time: 0 };
    showState();
  }
  function step() {
    if (running() && state.paused && !state.held) board._web_step();
  }
  // The board runs while the page is neither paused nor hidden.
  function hold() {
    if (!board) return;
    state.held = document.hidden;
    board._web_pause(state.paused || state.held ? 1 : 0);
  }
  pauseButton.addEventListener("click", () => setPaused(!state.paused));
  stepButton.addEventListener("click", step);
  fastButton.addEventListener("click", () => setFast(!state.fast));
  saveButton.addEventListener("click", savePng);
  document.addEventListener("visibilitychange", () => {
    hold();
    rate = { ticks: state.ticks, time: 0 };
    showState();
  });

  // --- start ----------------------------------------------------------------
  // The wasm fetched here rather than by the module, so that each way it can
  // fail gets its own sentence. Compiled while it downloads where the server
  // names its type (application/wasm), from the whole file otherwise.
  async function download(imports) {
    let response;
    try {
      response = await fetch("tovanel.wasm");
    } catch (error) {
      throw [Failures.fetch, error];
    }
    if (!response.ok) throw [Failures.missing(response.status), `${response.url}: HTTP ${response.status}`];
    const whole = response.clone();
    try {
      return await WebAssembly.instantiateStreaming(response, imports);
    } catch {
      // another type, or a file that is no wasm: tried once more below
    }
    let bytes;
    try {
      bytes = await whole.arrayBuffer();
    } catch (error) {
      throw [Failures.fetch, error];
    }
    try {
      return await WebAssembly.instantiate(bytes, imports);
    } catch (error) {
      throw [Failures.compile, error];
    }
  }

  function begin() {
    watchGlass();
    fitGlass();
    createTovanelBoard({
      print,
      printErr: (text) => console.warn(text),
      tovanelShow: show,
      tovanelNames: names,
      tovanelProblem: addressProblem,
      tovanelRun: addressRun,
      tovanelEnded: (reason) => stop(Failures.ended(reason)),
      instantiateWasm(imports, receive) {
        download(imports).then((result) => receive(result.instance, result.module), ([sentence, cause]) => stop(sentence, cause));
        return {};
      },
      onRuntimeInitialized() {
        board = this;
        board._web_fast(state.fast ? 1 : 0);
        hold();
        state.ready = true;
      },
      onAbort: (what) => stop(Failures.crash, what),
    }).catch((what) => stop(Failures.crash, what));
    // An exception out of the running program (a trap in the wasm) ends it too.
    window.addEventListener("error", (event) => stop(Failures.crash, event.error ?? event.message));
    window.addEventListener("unhandledrejection", (event) => stop(Failures.crash, event.reason));
  }

  if (location.protocol === "file:") stop(Failures.file);
  else if (typeof createTovanelBoard !== "function") stop(Failures.script);
  else begin();

  window.tovanel = {
    state,
    output: () => lines.start.join("") + lines.tail.join(""),
    panel: () => Array.from(panelPaint.getImageData(0, 0, PanelWidth, PanelHeight).data),
    panelSize: () => [PanelWidth, PanelHeight],
    press,
    savePng,
    heapTop: () => (board ? board._web_heap_top() : null),
  };
})();
