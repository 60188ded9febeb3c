// The page: the calculator at a terminal on the page (xterm.js), and the
// buttons around it.
//
// The terminal is taken as a raw terminal: every key goes to the program as
// the bytes a terminal sends for it, and whatever the program writes is
// shown, line feeds turned into new lines as a terminal's driver turns them.
// Echo, editing, history and pastes are the program's own. See host.md for
// what the page gives the program.
"use strict";
(() => {
  const encoder = new TextEncoder();
  const dark = window.matchMedia("(prefers-color-scheme: dark)");
  const touch = window.matchMedia("(pointer: coarse)");
  const themes = {
    light: { background: "#fffffc", foreground: "#1e1e1e", cursor: "#1e1e1e",
             cursorAccent: "#fffffc", selectionBackground: "#b9d3f0" },
    dark: { background: "#1f2125", foreground: "#e6e6e6", cursor: "#e6e6e6",
            cursorAccent: "#1f2125", selectionBackground: "#44546a" },
  };
  const theme = () => themes[dark.matches ? "dark" : "light"];

  // The menu's widest line takes 71 columns: on a small phone a smaller font
  // wraps fewer lines. A desktop window zoomed to the same width in CSS
  // pixels keeps the larger font, or zoom would make text smaller.
  const smallPhone = window.matchMedia(
    "(pointer: coarse) and (max-width: 40rem), (pointer: coarse) and (max-height: 30rem)");
  const fontSize = () => (smallPhone.matches ? 11 : 15);

  // For screen readers: the rows in the accessibility tree, in Italian.
  Terminal.strings.promptLabel = "Terminale della calcolatrice: scrivi qui";
  Terminal.strings.tooMuchOutput = "Molte righe nuove: sono nel terminale";
  const term = new Terminal({
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace',
    fontSize: fontSize(),
    scrollback: 2000,
    theme: theme(),
    screenReaderMode: true,
    allowProposedApi: true,  // for the Unicode version
  });
  // Emoji and other wide characters take two columns, as the program's line
  // editor counts them.
  term.loadAddon(new Unicode11Addon());
  term.unicode.activeVersion = "11";
  const fit = new FitAddon();
  term.loadAddon(fit);
  const screen = document.getElementById("schermo");
  term.open(screen);
  // xterm.js's live region reads up to 20 new lines, so a new screen would
  // be "too much output"; the page's own (Announcer) speaks instead, and
  // two would speak everything twice.
  term.element.querySelector(".live-region")?.remove();
  fit.fit();
  dark.addEventListener("change", () => { term.options.theme = theme(); });
  smallPhone.addEventListener("change", () => {
    term.options.fontSize = fontSize();
    fit.fit();
  });
  // Whatever changes the terminal's room (the window, the zoom, a button
  // shown or hidden) changes its rows and columns.
  new ResizeObserver(() => fit.fit()).observe(screen);

  // The last result on the complex plane (plane.js), and its working
  // beside it (working.js), with the arguments in the range the student
  // chose on this device.
  const plane = new ComplexPlane(document.getElementById("piano"));
  const history = new PlaneHistory(plane, document.getElementById("precedenti"),
                                   document.getElementById("precedenti-elenco"));
  PageViews.start();
  const workingPanel = document.getElementById("passaggi-corpo");
  const workingHelp = workingPanel.innerHTML;
  // Every result of the session goes into the notebook too (notebook.js).
  const notebook = new Notebook(document.getElementById("quaderno"),
                                document.getElementById("apri-quaderno"));
  const rangeKey = "complessi.intervallo";
  let lastResult = null;
  const showResult = (result) => {
    lastResult = result;
    history.draw(result);
    Working.show(workingPanel, result, plane.range);
    notebook.add(result);
  };
  const clearResult = () => {
    lastResult = null;
    history.clear();
    workingPanel.innerHTML = workingHelp;
    notebook.clear();
  };
  const rangeChoice = document.getElementById("intervallo");
  const chooseRange = (range) => {
    plane.setRange(range);
    if (lastResult)
      Working.show(workingPanel, lastResult, range);
    notebook.setRange(range);
  };
  try {
    const saved = localStorage.getItem(rangeKey);
    if (saved === "centered" || saved === "positive") {
      rangeChoice.querySelector(`[value="${saved}"]`).checked = true;
      chooseRange(saved);
    }
  } catch { /* no storage (a private window): the default range */ }
  rangeChoice.addEventListener("change", (event) => {
    chooseRange(event.target.value);
    try { localStorage.setItem(rangeKey, event.target.value); } catch { /* not kept */ }
  });

  const status = document.getElementById("stato");
  const endButton = document.getElementById("fine");
  const restartButton = document.getElementById("ricomincia");
  const lineForm = document.getElementById("riga");
  const lineField = document.getElementById("testo");

  // Bytes joined into one array.
  const joined = (a, b) => {
    const all = new Uint8Array(a.length + b.length);
    all.set(a);
    all.set(b, a.length);
    return all;
  };

  // A terminal's driver shows a line feed as a new line: carriage return,
  // line feed.
  const newLines = (bytes) => {
    let feeds = 0;
    for (const byte of bytes)
      feeds += byte === 0x0a;
    if (feeds === 0)
      return bytes;
    const shown = new Uint8Array(bytes.length + feeds);
    let at = 0;
    for (const byte of bytes) {
      if (byte === 0x0a)
        shown[at++] = 0x0d;
      shown[at++] = byte;
    }
    return shown;
  };

  // What the program writes, told to screen readers (announcer.js).
  const announcer = new Announcer(document.getElementById("annunci"), term);

  const interrupt = 0x03;  // Ctrl-C
  const suspend = 0x1a;    // Ctrl-Z: no shell here to stop the program for

  // One run of the program, from its start to its end: the keys waiting for
  // it, and what it has shown.
  class Run {
    constructor() {
      this.pending = new Uint8Array(0);
      this.inputEnded = false;
      this.interrupted = false;
      this.resized = false;
      this.waiter = null;       // the program's wait, while it waits
      this.shown = [];          // every byte given to the terminal, in order
      this.typed = [];          // every burst of keys the terminal sent, in order
      this.unshown = 0;         // writes the terminal has yet to show
      this.exitStatus = null;
      this.firstWaitAt = null;  // when the program first waited: the menu is up
      this.atPause = false;     // the program waits at its pause for a key
      this.onShown = null;      // what to do once the terminal shows all
    }

    // Keys typed or pasted, as the terminal sends them.
    type(bytes) {
      if (this.exitStatus !== null || this.inputEnded)
        return;
      this.typed.push(bytes);
      if (bytes.includes(interrupt)) {
        // A terminal's driver throws away what was typed, and interrupts.
        this.pending = new Uint8Array(0);
        this.interrupted = true;
      } else {
        this.pending = joined(this.pending, bytes.filter((byte) => byte !== suspend));
      }
      this.answerWaiter();
    }

    endInput() {
      this.inputEnded = true;
      this.answerWaiter();
    }

    windowResized() {
      this.resized = true;
      this.answerWaiter();
    }

    show(bytes) {
      announcer.written(bytes);
      const shown = newLines(bytes);
      this.shown.push(shown);
      ++this.unshown;
      term.write(shown, () => {
        if (--this.unshown === 0)
          this.shownAll();
      });
    }

    // Once the terminal shows all the program wrote: the screen reader's
    // announcement reads what the terminal shows.
    whenShown(action) {
      this.onShown = action;
      if (this.unshown === 0)
        this.shownAll();
    }

    shownAll() {
      const action = this.onShown;
      this.onShown = null;
      action?.();
    }

    // What a wait gets now, or null when it has to go on waiting.
    answer(size) {
      if (this.interrupted)
        return "interrupted";
      if (this.resized) {
        this.resized = false;
        return "resized";
      }
      if (this.pending.length > 0) {
        const taken = this.pending.slice(0, size);
        this.pending = this.pending.subarray(taken.length);
        return taken;
      }
      return this.inputEnded ? "ended" : null;
    }

    answerWaiter() {
      if (!this.waiter)
        return;
      const got = this.answer(this.waiter.size);
      if (got === null)
        return;
      const { resolve, timer } = this.waiter;
      this.waiter = null;
      clearTimeout(timer);
      resolve(got);
    }

    // The host the program calls (host.md).
    host() {
      const host = {
        environment: () => ({}),
        isTerminal: (fd) => fd >= 0 && fd <= 2,
        columns: () => term.cols,
        rows: () => term.rows,
        pause: (waiting) => { this.atPause = waiting; },
        draw: showResult,
        write: (fd, bytes) => { this.show(bytes); return null; },
        wait: (fd, size, timeout) => new Promise((resolve) => {
          const got = this.answer(size);
          if (got !== null)
            return resolve(got);
          if (timeout === 0)
            return resolve("silence");
          if (this.firstWaitAt === null)
            this.firstWaitAt = performance.now();
          this.whenShown(() => announcer.speak());
          const timer = timeout > 0 ? setTimeout(() => {
            this.waiter = null;
            resolve("silence");
          }, timeout) : undefined;
          this.waiter = { size, resolve, timer };
        }),
        // The program reads the terminal through its line editor, with
        // wait; a plain read, where it reads the terminal as a stream, gets
        // the keys as they come.
        read: async (fd, size) => {
          for (;;) {
            const got = await host.wait(fd, size, -1);
            if (got instanceof Uint8Array)
              return got;
            if (got === "ended")
              return new Uint8Array(0);
            if (got === "interrupted")
              return "EINTR";
          }
        },
      };
      return host;
    }

    finished(exitStatus) {
      if (this.exitStatus !== null)
        return;
      this.exitStatus = exitStatus;
      this.whenShown(() => announcer.speak());
      if (this.waiter) {
        clearTimeout(this.waiter.timer);
        this.waiter = null;
      }
      status.textContent = exitStatus === 130
        ? "Programma interrotto con Ctrl-C."
        : "Il programma è terminato.";
      endButton.hidden = true;
      lineForm.hidden = true;  // nothing more to send
      restartButton.hidden = false;
      restartButton.focus();
    }
  }

  let run = null;

  function start() {
    run = new Run();
    const thisRun = run;
    status.textContent = "";
    endButton.hidden = false;
    restartButton.hidden = true;
    showLineForm();
    term.reset();
    clearResult();
    createComplessi({
      host: run.host(),
      printErr: (text) => thisRun.show(encoder.encode(text + "\n")),
      // Called when the program has ended, and not when main returns only
      // to wait for keys.
      onExit: (exitStatus) => thisRun.finished(exitStatus),
      onAbort: () => thisRun.finished(134),
    });
    if (!touch.matches)
      term.focus();
  }

  // The program's end unwinds it with an exception, which has nowhere else to go.
  const isExit = (thrown) => thrown && thrown.name === "ExitStatus";
  window.addEventListener("error", (event) => {
    if (isExit(event.error))
      event.preventDefault();
  });
  window.addEventListener("unhandledrejection", (event) => {
    if (isExit(event.reason))
      event.preventDefault();
  });

  term.onData((data) => {
    // A character typed (not a paste, nor a key's sequence) is echoed by
    // the screen reader.
    if ([...data].length === 1 && data >= " " && data !== "\x7f")
      announcer.typed(data);
    run.type(encoder.encode(data));
  });
  // Text that comes with no key pressed (voice input, an on-screen keyboard,
  // a character picker) arrives as an input event, which xterm.js leaves to
  // the screen reader in its screen reader mode: it goes to the program here.
  const keysDown = new Set();
  term.textarea.addEventListener("keydown", (event) => keysDown.add(event.code), true);
  term.textarea.addEventListener("keyup", (event) => keysDown.delete(event.code), true);
  term.textarea.addEventListener("blur", () => keysDown.clear());
  term.textarea.addEventListener("input", (event) => {
    if (event.inputType === "insertText" && event.data && keysDown.size === 0)
      term.input(event.data);
  });
  term.onBinary((data) => run.type(Uint8Array.from(data, (c) => c.charCodeAt(0))));
  term.onResize(() => run.windowResized());

  // Ctrl-C copies what is selected, as in other terminal windows; with
  // nothing selected it goes to the program. Tab and Shift+Tab move the
  // focus, as on any page, rather than trap it in the terminal: in a line
  // they would only make blanks.
  term.attachCustomKeyEventHandler((event) => {
    if (event.key === "Tab" && !event.ctrlKey && !event.altKey && !event.metaKey)
      return false;
    const copy = event.type === "keydown" && event.ctrlKey && !event.altKey &&
                 event.key.toLowerCase() === "c";
    if (copy && term.hasSelection()) {
      navigator.clipboard.writeText(term.getSelection()).catch(() => {});
      term.clearSelection();
      return false;
    }
    return true;
  });

  // A line typed and not yet entered, at the terminal or in the text field,
  // is the input's last line, as a script's last line without a line feed.
  // (Enter on an empty line adds nothing: the dialogue's reads skip empty
  // lines.)
  endButton.addEventListener("click", () => {
    if (!lineForm.hidden && lineField.value !== "")
      sendLine();
    else if (!run.atPause)
      run.type(encoder.encode("\r"));
    run.endInput();
    if (!touch.matches)
      term.focus();
  });
  restartButton.addEventListener("click", start);

  // On phones and tablets a terminal's keyboard handling is unreliable: a
  // plain text field types a line, and a button answers the pause.
  function showLineForm() {
    lineForm.hidden = !touch.matches || (run !== null && run.exitStatus !== null);
    document.getElementById("aiuto-tastiera").hidden = touch.matches;
    document.getElementById("aiuto-tocco").hidden = !touch.matches;
  }
  touch.addEventListener("change", showLineForm);
  showLineForm();
  // A line sent at the pause ends it, as Continua does, and then goes whole
  // to the prompt that follows: keys that come with the pause's key stay for
  // the next lines.
  function sendLine() {
    const line = lineField.value + "\r";
    announcer.typed(lineField.value);
    run.type(encoder.encode(run.atPause ? "\r" + line : line));
    run.atPause = false;
    lineField.value = "";
  }
  lineForm.addEventListener("submit", (event) => {
    event.preventDefault();
    sendLine();
  });
  document.getElementById("tasto").addEventListener("click", () => run.type(encoder.encode("\r")));

  // Closing or reloading the page while a session is under way ends it: the
  // browser asks first, once the user has typed something.
  window.addEventListener("beforeunload", (event) => {
    if (run.exitStatus === null && run.typed.length > 0)
      event.preventDefault();
  });

  // For the tests and the benchmark, which drive the page from outside.
  window.complessi = {
    term,
    plane,
    history,
    working: Working,
    notebook,
    get run() { return run; },
    // The program waits for keys with none left for it, for as long as it
    // takes, or has ended; the terminal shows all it wrote, and the notebook
    // has drawn every entry.
    idle: () => run.unshown === 0 && run.onShown === null && !notebook.pending &&
                (run.exitStatus !== null ||
                 (run.waiter !== null && run.waiter.timer === undefined && run.pending.length === 0)),
    shown: () => run.shown.reduce(joined, new Uint8Array(0)),
    typed: () => run.typed,
  };

  start();
})();
