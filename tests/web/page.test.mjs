// complessi.html in headless Chromium, opened from file:// as a student
// opens it: what the terminal shows for each thing a user does, the buttons
// around it, and the page on a phone.
//
//     COMPLESSI_PAGE=build-web/complessi.html node --test tests/web/page.test.mjs
//
// Screenshots of a result go to COMPLESSI_SCREENSHOTS, when set.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { PageSession, desktop, haveChromium, launch, phone } from "./browser.mjs";

const pagePath = process.env.COMPLESSI_PAGE;
const screenshots = process.env.COMPLESSI_SCREENSHOTS;
const clear = "\x1b[H\x1b[2J\x1b[3J";
const pasteOn = "\x1b[?2004h";  // bracketed paste, while the program edits lines
const menuPrompt = "\t Digita la lettera corrispondente alla scelta e premi invio...";
const pausePrompt = "Premi un tasto per continuare . . .";
const quotient = "Il quoziente tra Z1 e Z2 e' = 0.44 +0.08i";

describe("the page in Chromium", { skip: !haveChromium && "no Chromium" }, () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(() => browser?.close());

  // A fresh page at its menu, for one test, and closed after it.
  async function withPage(options, body) {
    const session = await PageSession.open(browser, pagePath, options);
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
});
