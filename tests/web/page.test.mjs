// complessi.html in headless Chromium, opened from file:// as a student
// opens it: what the terminal shows for each thing a user does, the buttons
// around it, and the page on a phone.
//
//     COMPLESSI_PAGE=build-web/complessi.html node --test tests/web/page.test.mjs
//
// Screenshots of a result go to COMPLESSI_SCREENSHOTS, when set.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { PageSession, desktop, haveChromium, launch, phone } from "./browser.mjs";

const pagePath = process.env.COMPLESSI_PAGE;
const screenshots = process.env.COMPLESSI_SCREENSHOTS;
const clear = "\x1b[H\x1b[2J\x1b[3J";
const pasteOn = "\x1b[?2004h";  // bracketed paste, while the program edits lines
const menuPrompt = "\t Digita la lettera corrispondente alla scelta e premi invio...";
const pausePrompt = "Premi un tasto per continuare . . .";
const quotient = "Il quoziente tra Z1 e Z2 e' = 0.44 +0.08i";
const axePath = join(dirname(fileURLToPath(import.meta.url)), "../../node_modules/axe-core/axe.min.js");

// Window sizes: a desktop window at 100% and at 200% zoom (the same window
// in half as many CSS pixels), and phones held sideways.
const wide = { viewport: { width: 1280, height: 800 } };
const zoomed = { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 };
const sideways = [[740, 360], [667, 375], [844, 390]].map(([width, height]) => (
  { ...phone, viewport: { width, height } }));

// Runs in the page before its scripts: keeps, in `said`, every text that
// a live region gets, as a screen reader would read it out.
function recordLiveRegions() {
  window.said = [];
  new MutationObserver((mutations) => {
    for (const mutation of mutations) {
      const changed = mutation.target.nodeType === 1 ? mutation.target : mutation.target.parentElement;
      const region = changed?.closest('[aria-live], [role="log"], [role="status"], [role="alert"]');
      if (!region || region.getAttribute("aria-live") === "off")
        continue;
      for (const node of mutation.addedNodes)
        if (node.textContent.trim() !== "")
          said.push(node.textContent);
      if (mutation.type === "characterData")
        said.push(mutation.target.textContent);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// WCAG's contrast ratio of two colours given as CSS's "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

describe("the page in Chromium", { skip: !haveChromium && "no Chromium" }, () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(() => browser?.close());

  // A fresh page at its menu, for one test, and closed after it.
  async function withPage(options, body, beforePage = null) {
    const session = await PageSession.open(browser, pagePath, options, beforePage);
    try {
      await body(session);
      assert.deepEqual(session.errors, []);
    } finally {
      await session.close();
    }
  }
  const onDesktop = (body) => withPage(desktop, body);

  const text = (lines) => lines.join("\n");
  const lastLine = (lines) => lines.filter((line) => line !== "").at(-1);
  const count = (haystack, needle) => haystack.split(needle).length - 1;

  test("opens on the menu, on an erased screen, with the keyboard at the terminal", () =>
    onDesktop(async (s) => {
      const shown = (await s.shown()).toString("latin1");
      assert.ok(shown.startsWith(pasteOn + clear + "\r\n\t\tOperazioni con i numeri complessi."),
                shown);
      assert.ok(shown.endsWith(menuPrompt));
      const screen = await s.screen();
      assert.equal(screen[1], "                Operazioni con i numeri complessi.");
      assert.match(lastLine(screen), /Digita la lettera .* premi invio\.\.\.$/);
      assert.equal(await s.page.evaluate(() => document.activeElement.className),
                   "xterm-helper-textarea");
      assert.equal(await s.page.evaluate(() => document.documentElement.lang), "it");
    }));

  test("q, Enter, 1 2 3 4, Enter gives the quotient; the pause waits for one key, unseen", () =>
    onDesktop(async (s) => {
      await s.type("q\r1 2 3 4\r");
      const screen = await s.screen();
      assert.ok(screen.includes(quotient), text(screen));
      assert.equal(lastLine(screen), pausePrompt.trimEnd());
      if (screenshots)
        await s.page.screenshot({ path: join(screenshots, "complessi-web.png") });
      // Still waiting a while later.
      await s.page.waitForTimeout(300);
      assert.equal(await s.page.evaluate(() => complessi.idle()), true);
      assert.equal(lastLine(await s.screen()), pausePrompt.trimEnd());
      const before = (await s.shown()).length;
      await s.type("x");
      const after = (await s.shown()).subarray(before).toString("latin1");
      assert.ok(after.startsWith("\r\n" + clear), after);  // no x
      assert.ok(after.endsWith(menuPrompt));
      assert.equal(count(after, "Operazioni con i numeri complessi."), 1);
    }));

  test("Backspace, Left and a letter in the middle, Up for the line before", () =>
    onDesktop(async (s) => {
      await s.type("s");
      await s.press("Backspace");
      await s.type("q\r1 2 5");
      await s.press("Backspace");
      await s.type("4");
      await s.press("ArrowLeft");
      await s.type("3 ");
      await s.press("End");
      await s.type("\r");
      assert.ok((await s.screen()).includes(quotient));
      await s.type("x");
      // The history holds "q" and "1 2 3 4": Up twice for "q"; then it
      // holds "q" again, and "1 2 3 4" is two lines back.
      await s.press("ArrowUp", "ArrowUp", "Enter");
      await s.press("ArrowUp", "ArrowUp", "ArrowUp", "ArrowDown", "Enter");
      assert.ok((await s.screen()).includes(quotient), text(await s.screen()));
    }));

  test("a pasted script of three lines gives three results, a key at each pause", () =>
    onDesktop(async (s) => {
      await s.paste("s 1 2 3 4\np 1 2 3 4\nq 1 2 3 4\n");
      assert.ok((await s.screen()).includes("La somma tra Z1 e Z2 e' = 4 +6i"));
      await s.type("x");
      assert.ok((await s.screen()).includes("Il prodotto tra Z1 e Z2 e' = -5 +10i"));
      await s.type("x");
      assert.ok((await s.screen()).includes(quotient));
      await s.type("x");
      assert.match(lastLine(await s.screen()), /premi invio\.\.\.$/);
    }));

  test("1,5 gets the hint and is asked for again", () =>
    onDesktop(async (s) => {
      await s.type("s\r1,5\r");
      const screen = text(await s.screen());
      assert.ok(screen.includes("Valore non valido: scrivi un numero, con il punto per i decimali"),
                screen);
      assert.match(lastLine(await s.screen()), /valore di a1 =\s*$/);
    }));

  test("è at the menu is a choice not allowed", () =>
    onDesktop(async (s) => {
      await s.type("è\r");
      assert.ok(text(await s.screen()).includes("Scelta non consentita."));
    }));

  test("E ends the program, and it starts again afresh", () =>
    onDesktop(async (s) => {
      await s.type("e\r");
      assert.ok(text(await s.screen()).includes("Fine del programma"));
      await s.type("x");
      assert.equal(await s.exitStatus(), 0);
      const restart = s.page.locator("#ricomincia");
      assert.equal(await restart.isVisible(), true);
      assert.equal(await s.page.evaluate(() => document.activeElement.id), "ricomincia");
      assert.match(await s.page.locator("#stato").textContent(), /terminato/);
      await restart.click();
      await s.idle();
      assert.equal(await s.exitStatus(), null);
      const shown = (await s.shown()).toString("latin1");
      assert.ok(shown.startsWith(pasteOn + clear) && shown.endsWith(menuPrompt), shown);
      await s.type("q\r1 2 3 4\r");
      assert.ok((await s.screen()).includes(quotient));
    }));

  test("Ctrl-D on an empty line ends the input", () =>
    onDesktop(async (s) => {
      await s.type("s\r1");
      await s.press("Control+D");  // not on an empty line: the input goes on
      assert.equal(await s.exitStatus(), null);
      await s.press("Backspace", "Control+D");
      assert.equal(await s.exitStatus(), 0);
      assert.equal(await s.page.locator("#ricomincia").isVisible(), true);
    }));

  test("the end-of-input button ends the input", () =>
    onDesktop(async (s) => {
      await s.page.locator("#fine").click();
      await s.idle();
      assert.equal(await s.exitStatus(), 0);
      assert.equal(await s.page.locator("#fine").isVisible(), false);
      assert.equal(await s.page.locator("#ricomincia").isVisible(), true);
    }));

  test("Ctrl-C copies a selection, and without one interrupts the program", () =>
    onDesktop(async (s) => {
      await s.page.evaluate(() => complessi.term.selectAll());
      await s.press("Control+C");
      assert.equal(await s.exitStatus(), null);
      assert.equal(await s.page.evaluate(() => complessi.term.hasSelection()), false);
      await s.press("Control+C");
      assert.equal(await s.exitStatus(), 130);
      assert.match(await s.page.locator("#stato").textContent(), /Ctrl-C/);
      assert.equal(await s.page.locator("#ricomincia").isVisible(), true);
    }));

  test("the terminal fits the window, and its width goes to the program", () =>
    onDesktop(async (s) => {
      const wide = await s.page.evaluate(() => complessi.term.cols);
      await s.page.setViewportSize({ width: 700, height: 800 });
      await s.page.waitForFunction((wide) => complessi.term.cols < wide, wide);
      await s.idle();
      const narrow = await s.page.evaluate(() => complessi.term.cols);
      assert.ok(narrow < wide);
      // A line longer than the new width, edited in its middle, shows as
      // typed: the editor wraps it where the terminal does.
      const digits = "1234567890".repeat(9);
      await s.type(`s\r${digits}`);
      for (let k = 0; k < 45; ++k)
        await s.page.keyboard.press("ArrowLeft");
      await s.type("+");
      const edited = `${digits.slice(0, 45)}+${digits.slice(45)}`;
      assert.ok((await s.screen()).includes(`   valore di a1 = ${edited}`), text(await s.screen()));
    }));

  test("dark colours follow the system", async () => {
    await withPage({ ...desktop, colorScheme: "dark" }, async (s) => {
      const background = await s.page.evaluate(() => complessi.term.options.theme.background);
      assert.equal(background, "#1f2125");
    });
  });

  test("on a phone, a text field and two buttons drive the program", () =>
    withPage(phone, async (s) => {
      const field = s.page.locator("#testo");
      assert.equal(await field.isVisible(), true);
      await field.fill("q");
      await s.page.locator("#riga button[type=submit]").tap();
      await s.idle();
      await field.fill("1 2 3 4");
      await field.press("Enter");
      await s.idle();
      const screen = await s.screen();
      assert.ok(text(screen).includes("0.44 +0.08i"), text(screen));
      if (screenshots)
        await s.page.screenshot({ path: join(screenshots, "complessi-web-phone.png") });
      await s.page.locator("#tasto").tap();
      await s.idle();
      assert.ok((await s.shown()).toString("latin1").endsWith(menuPrompt));
    }));
  // The visible controls: the page's buttons and the text field.
  const controls = (s) => s.page.evaluate(() => [...document.querySelectorAll("button, input")]
    .filter((control) => control.getClientRects().length > 0)
    .map((control) => {
      const box = control.getBoundingClientRect();
      return { name: control.id || control.textContent, left: box.left, top: box.top,
               right: box.right, bottom: box.bottom };
    }));

  // Where the terminal's rows end, and where the box that holds them ends.
  const rowsAndRoom = (s) => s.page.evaluate(() => {
    const rows = document.querySelector("#schermo .xterm-screen").getBoundingClientRect();
    const room = document.getElementById("schermo").getBoundingClientRect();
    const frame = document.getElementById("terminale").getBoundingClientRect();
    return { rowHeight: rows.height / complessi.term.rows, rowsBottom: rows.bottom,
             roomBottom: room.bottom, frameBottom: frame.bottom, scale: devicePixelRatio };
  });

  // The nodes of the page's accessibility tree, as assistive technology gets it.
  async function accessibilityTree(s) {
    const cdp = await s.context.newCDPSession(s.page);
    await cdp.send("Accessibility.enable");
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    await cdp.detach();
    return nodes.filter((node) => !node.ignored);
  }
  const named = (nodes, text) => nodes.some((node) => node.name?.value?.includes(text));

  test("what the terminal shows is in the accessibility tree, in Italian", () =>
    onDesktop(async (s) => {
      // The rows reach the tree up to a second after the terminal shows them.
      const treeHolds = async (text) => {
        for (let tries = 0; tries < 50; ++tries) {
          if (named(await accessibilityTree(s), text))
            return true;
          await s.page.waitForTimeout(100);
        }
        return false;
      };
      assert.ok(await treeHolds("Somma di due numeri complessi"));
      const nodes = await accessibilityTree(s);
      const focused = nodes.find((node) => node.role.value !== "RootWebArea" &&
        node.properties?.some((property) => property.name === "focused" && property.value.value));
      assert.equal(focused.name.value, "Terminale della calcolatrice: scrivi qui");
      assert.ok(nodes.some((node) => node.role.value === "region" &&
                                     node.name.value === "Terminale della calcolatrice"));
      await s.type("q\r1 2 3 4\r");
      assert.ok(await treeHolds(quotient));
    }));

  test("a screen reader hears each screen, prompt, result and pause once, and no echo", () =>
    withPage(desktop, async (s) => {
      const said = () => s.page.evaluate(() => window.said.splice(0));
      const times = (lines, text) => lines.filter((line) => line.includes(text)).length;
      const menu = await said();
      assert.equal(times(menu, "Somma di due numeri complessi"), 1, menu.join("\n"));
      assert.equal(times(menu, "Digita la lettera corrispondente"), 1);
      await s.type("q");
      assert.deepEqual(await said(), []);  // the screen reader echoed the key
      await s.type("\r");
      const entry = await said();
      assert.equal(times(entry, "Quoziente tra numeri complessi"), 1, entry.join("\n"));
      assert.equal(times(entry, "valore di a1 ="), 1);
      await s.type("1 2 3 4\r");
      const result = await said();
      assert.equal(times(result, quotient), 1, result.join("\n"));
      assert.equal(times(result, pausePrompt.trimEnd()), 1);
      assert.equal(times(result, "1 2 3 4"), 0);
      await s.type("x");
      assert.equal(times(await said(), "Somma di due numeri complessi"), 1);
      // Up brings back a line the user has not just typed: that is read out.
      await s.press("ArrowUp");
      assert.deepEqual(await said(), ["1 2 3 4"]);
      await s.press("Control+U");
      await s.type("e\r");
      assert.equal(times(await said(), "Fine del programma"), 1);
      await s.type("x");
      assert.ok((await said()).some((line) => line.includes("terminato")));
      // xterm.js's own live region, which reads a new screen as "too much
      // output", is gone.
      assert.equal(await s.page.locator(".xterm .live-region").count(), 0);
    }, recordLiveRegions));

  test("Tab leaves the terminal and Shift+Tab comes back, sending nothing", () =>
    onDesktop(async (s) => {
      const menuLine = lastLine(await s.screen());
      const typed = await s.page.evaluate(() => complessi.typed().length);
      await s.press("Tab");
      assert.equal(await s.page.evaluate(() => document.activeElement.id), "fine");
      await s.press("Shift+Tab");
      assert.equal(await s.page.evaluate(() => document.activeElement.className),
                   "xterm-helper-textarea");
      assert.equal(await s.page.evaluate(() => complessi.typed().length), typed);
      assert.equal(lastLine(await s.screen()), menuLine);
      await s.type("q\r");
      assert.ok(text(await s.screen()).includes("Quoziente tra numeri complessi"));
    }));

  test("at 200% zoom the text is twice as large, and the last row is whole", async () => {
    // Adds the height of a row, in device pixels, to `heights`.
    const measure = (options, heights) => withPage(options, async (s) => {
      await s.type("q\r1 2 3 4\r");
      const sizes = await rowsAndRoom(s);
      assert.ok(sizes.rowsBottom <= sizes.roomBottom + 0.5, JSON.stringify(sizes));
      assert.ok(sizes.roomBottom <= sizes.frameBottom, JSON.stringify(sizes));
      assert.equal(lastLine(await s.screen()), pausePrompt.trimEnd());
      if (screenshots)
        await s.page.screenshot({ path: join(screenshots, `complessi-web-${options.deviceScaleFactor ?? 1}x.png`) });
      heights.push(sizes.rowHeight * sizes.scale);
    });
    const heights = [];
    await measure(wide, heights);
    await measure(zoomed, heights);
    const [atHundred, atTwoHundred] = heights;
    assert.ok(atTwoHundred >= 1.8 * atHundred, `${atTwoHundred} against ${atHundred}`);
  });

  test("at 400% zoom (320 CSS pixels) only the terminal may need scrolling sideways", () =>
    withPage({ viewport: { width: 320, height: 200 }, deviceScaleFactor: 4 }, async (s) => {
      assert.ok(await s.page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
      const sizes = await rowsAndRoom(s);
      assert.ok(sizes.rowsBottom <= sizes.roomBottom + 0.5, JSON.stringify(sizes));
    }));

  test("on a phone, controls are 44 pixels or more, their borders 3:1 in light and dark", async () => {
    for (const colorScheme of ["light", "dark"]) {
      await withPage({ ...phone, colorScheme }, async (s) => {
        for (const control of await controls(s)) {
          assert.ok(control.right - control.left >= 44 && control.bottom - control.top >= 44,
                    JSON.stringify(control));
        }
        const colours = await s.page.evaluate(() => ({
          border: getComputedStyle(document.getElementById("testo")).borderTopColor,
          button: getComputedStyle(document.getElementById("tasto")).borderTopColor,
          page: getComputedStyle(document.body).backgroundColor,
        }));
        assert.ok(contrast(colours.border, colours.page) >= 3, `${colorScheme}: ${JSON.stringify(colours)}`);
        assert.ok(contrast(colours.button, colours.page) >= 3, `${colorScheme}: ${JSON.stringify(colours)}`);
        const sizes = await rowsAndRoom(s);
        assert.ok(sizes.rowsBottom <= sizes.roomBottom + 0.5, JSON.stringify(sizes));
      });
    }
  });

  test("axe-core finds no WCAG 2.2 A or AA violation on desktop, phone, dark and zoomed", async () => {
    const sizes = { desktop, phone, dark: { ...phone, colorScheme: "dark" }, zoomed,
                    "dark desktop": { ...desktop, colorScheme: "dark" } };
    for (const [name, options] of Object.entries(sizes)) {
      await withPage(options, async (s) => {
        if (options.hasTouch) {
          await s.page.locator("#testo").fill("q 1 2 3 4");
          await s.page.locator("#testo").press("Enter");
          await s.idle();
        } else {
          await s.type("q\r1 2 3 4\r");
        }
        await s.page.addScriptTag({ path: axePath });
        const violations = await s.page.evaluate(async () => (await axe.run(document, {
          runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] },
        })).violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(", ")}`));
        assert.deepEqual(violations, [], name);
      });
    }
  });

  test("phones held sideways: no control covers another, and a tap at each one's centre reaches it", async () => {
    for (const options of sideways) {
      await withPage(options, async (s) => {
        const size = `${options.viewport.width}x${options.viewport.height}`;
        const boxes = await controls(s);
        assert.equal(boxes.length, 4, size);
        for (const [k, a] of boxes.entries()) {
          for (const b of boxes.slice(k + 1)) {
            const apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            assert.ok(apart, `${size}: ${JSON.stringify([a, b])}`);
          }
          const reached = await s.page.evaluate(({ x, y }) => {
            const hit = document.elementFromPoint(x, y)?.closest("button, input");
            return hit && (hit.id || hit.textContent);
          }, { x: (a.left + a.right) / 2, y: (a.top + a.bottom) / 2 });
          assert.equal(reached, a.name, size);
        }
        const sizes = await rowsAndRoom(s);
        assert.ok(sizes.rowsBottom <= sizes.roomBottom + 0.5, `${size}: ${JSON.stringify(sizes)}`);
        // Continua at a pause goes on to the menu: the program doesn't end.
        await s.page.locator("#testo").fill("q 1 2 3 4");
        await s.page.locator("#riga button[type=submit]").tap();
        await s.idle();
        assert.ok(text(await s.screen()).includes("0.44 +0.08i"), size);
        if (screenshots)
          await s.page.screenshot({ path: join(screenshots, `complessi-web-phone-${size}.png`) });
        await s.page.locator("#tasto").tap();
        await s.idle();
        assert.equal(await s.exitStatus(), null, size);
        assert.ok((await s.shown()).toString("latin1").endsWith(menuPrompt), size);
      });
    }
  });

  test("Fine dell'input gives a line typed but not entered, as a script's last line", async () => {
    const cases = [
      ["at the terminal", desktop, (s) => s.type("q\r1 2 3 4")],
      ["in the text field", phone, async (s) => {
        await s.page.locator("#testo").fill("q");
        await s.page.locator("#testo").press("Enter");
        await s.idle();
        await s.page.locator("#testo").fill("1 2 3 4");
      }],
    ];
    for (const [where, options, typing] of cases) {
      await withPage(options, async (s) => {
        await typing(s);
        await s.page.locator("#fine").click();
        await s.idle();
        const shown = (await s.shown()).toString("latin1");
        assert.ok(shown.includes(quotient), `${where}: ${shown}`);
        assert.equal(await s.exitStatus(), 0, where);
      });
    }
  });

  test("the text field at a pause: the line ends the pause, then goes whole to the menu", () =>
    withPage(phone, async (s) => {
      const send = async (line) => {
        await s.page.locator("#testo").fill(line);
        await s.page.locator("#riga button[type=submit]").tap();
        await s.idle();
      };
      await send("q");
      await send("1 2 3 4");
      assert.ok(text(await s.screen()).includes("0.44 +0.08i"));
      await send("s");
      assert.ok(text(await s.screen()).includes("Somma tra numeri complessi"), text(await s.screen()));
      assert.match(lastLine(await s.screen()), /valore di a1 =$/);
    }));

  test("closing the page asks first once a running program has been typed at", async () => {
    // Closes the page as its tab's close button does; whether the browser
    // asked first.
    const closesAsking = async (s) => {
      let asked = false;
      s.page.on("dialog", (dialog) => {
        asked ||= dialog.type() === "beforeunload";
        dialog.accept().catch(() => {});
      });
      const closed = s.page.waitForEvent("close");
      await s.page.close({ runBeforeUnload: true });
      await closed;
      return asked;
    };
    const cases = [
      ["typed at", true, (s) => s.type("q")],
      ["not typed at", false, async () => {}],
      ["ended", false, (s) => s.type("e\rx")],
    ];
    for (const [what, asks, typing] of cases) {
      await withPage(desktop, async (s) => {
        await typing(s);
        assert.equal(await closesAsking(s), asks, what);
      });
    }
  });

  test("50 emoji at a prompt, then Home and End: two columns each, the heading untouched", () =>
    onDesktop(async (s) => {
      await s.type("s\r1 " + "\u{1F600}".repeat(50));
      await s.press("Home", "End");
      const screen = await s.screen();
      assert.equal(count(text(screen), "inserisci i dati del primo numero Z1"), 1, text(screen));
      assert.ok(screen.join("").includes("   valore di a1 = 1 " + "\u{1F600}".repeat(50)), text(screen));
      assert.equal(count(text(screen), "valore di a1"), 1, text(screen));
      const widths = await s.page.evaluate(() => {
        const buffer = complessi.term.buffer.active;
        const row = buffer.getLine(buffer.cursorY + buffer.viewportY);
        return [0, 1, 2, 3].map((column) => row.getCell(column).getWidth());
      });
      assert.deepEqual(widths, [2, 0, 2, 0]);  // the cursor's row: emoji only
      assert.equal(await s.page.evaluate(() => complessi.term.unicode.activeVersion), "11");
    }));

  // U+009B is a control sequence's start, as ESC [ is: echoed, it would
  // erase the screen and the scrollback and draw what follows in red.
  test("C1 controls pasted at a prompt are left out: the heading stays, nothing turns red", () =>
    onDesktop(async (s) => {
      await s.type("s\r");
      await s.paste("1\u009b2J\u009b3J\u009bH\u009b31;1mROSSO 2 3 4");
      const screen = await s.screen();
      assert.equal(count(text(screen), "Somma tra numeri complessi"), 1, text(screen));
      assert.ok(screen.join("").includes("   valore di a1 = 12J3JH31;1mROSSO 2 3 4"), text(screen));
      const coloured = await s.page.evaluate(() => {
        const buffer = complessi.term.buffer.active;
        const row = buffer.getLine(buffer.cursorY + buffer.viewportY);
        const cells = [...Array(row.length).keys()].map((column) => row.getCell(column));
        return cells.some((cell) => !cell.isFgDefault() || cell.isBold());
      });
      assert.equal(coloured, false);
    }));
});
