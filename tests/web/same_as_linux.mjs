// The page against the Linux build at a pseudo-terminal: the same keys, one
// at a time, give the same bytes for whole sessions.
//
//     node tests/web/same_as_linux.mjs build/complessi build-web/complessi.html
//
// Each session is typed at the page in headless Chromium, key by key, each
// once the program has taken the one before. The bursts the page's terminal
// sent are then typed the same way at the Linux program on a pseudo-terminal
// of the page's size (tests/web/pty_replay.py), and everything each terminal
// received from its program is compared, byte for byte, with the exit status.
import { execFileSync } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { PageSession, desktop, launch } from "./browser.mjs";

const [linuxProgram, pagePath] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));

// A character is typed, a longer name is a key pressed ("Enter",
// "Control+A"), {paste} is pasted at the terminal, and {burst} arrives as
// one burst of bytes, as a slow link delivers keys typed quickly.
const keys = (text) => [...text].map((c) => (c === "\r" ? "Enter" : c));
const sessions = {
  "operations, a pause, a hint, an invalid choice and E": [
    ...keys("q\r1 2 3 4\r"), "x",
    ...keys("s\r1,5\r1.5 2\r3\r-4e2\r"), "Enter",
    ...keys("è\r"), "y",
    ...keys("m\r1e30 -2.5e-3 7 0\r"), " ",
    ...keys("e\r"), "z",
  ],
  "editing and history": [
    ...keys("p"), "Backspace", ...keys("q\r1 9"), "Backspace", "ArrowLeft", "ArrowLeft",
    ...keys("2 3 "), "End", ...keys("4\r"), "x",
    "ArrowUp", "ArrowUp", "Enter", "ArrowUp", "Enter", "x",
    ...keys("s\r12345678901234567890 1 2"), "Home", "Delete", "Delete", "Control+A",
    "ArrowRight", "Control+K", ...keys(" 7 8\r"), "q", "Control+U", "Control+D",
  ],
  "a paste of three lines, then Ctrl-C": [
    { paste: "s 1 2 3 4\np 1 2 3 4\nq 1 2 3 4\n" }, "x", "x", "x", ...keys("s\r1"), "Control+C",
  ],
  // (in a window 680 pixels wide: 68 columns)
  "in a window narrower than the menu's last line": [
    ...keys("m\r"), "ArrowUp", "ArrowUp", ...keys(" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"),
    "Home", "Delete", "Delete", "Control+E", "Control+W", "Control+W", ...keys("è\r"), "x",
    ...keys("a".repeat(130)), "Control+A", "Control+K", ...keys("e\r"), "x",
  ],
  "keys that edit nothing, a burst at a pause, a long line": [
    "F1", "Delete", "Insert", "PageUp", "Alt+x", ...keys("è"), "Backspace", ...keys("q\r1 2 3 4\r"),
    { burst: "ye" }, "Backspace",
    ...keys("p\r" + "9".repeat(150)), ...Array(80).fill("ArrowLeft"),
    ...keys(" 5 "), "Control+W", ...keys("1 2 \r"), "x", "Control+D",
  ],
};

async function typeAtPage(browser, steps, options) {
  const session = await PageSession.open(browser, pagePath, options);
  const bursts = [];
  let seen = 0;
  for (const step of steps) {
    if (step.paste)
      await session.paste(step.paste);
    else if (step.burst)
      await session.burst(step.burst);
    else if ([...step].length === 1)
      await session.type(step);
    else
      await session.press(step);
    const typed = await session.page.evaluate(() => complessi.typed().map((b) => Array.from(b)));
    if (typed.length !== seen + 1)
      throw new Error(`${JSON.stringify(step)} sent ${typed.length - seen} bursts`);
    bursts.push(typed[seen++]);
  }
  const record = {
    output: await session.shown(),
    status: await session.exitStatus(),
    columns: await session.page.evaluate(() => complessi.term.cols),
    rows: await session.page.evaluate(() => complessi.term.rows),
    bursts,
    errors: session.errors,
  };
  await session.close();
  return record;
}

function typeAtLinux(bursts, columns, rows) {
  const record = JSON.parse(execFileSync("python3",
    [join(here, "pty_replay.py"), linuxProgram, String(columns), String(rows)],
    { input: JSON.stringify(bursts), maxBuffer: 1 << 30 }));
  return { output: Buffer.from(record.output), status: record.status };
}

// Where two byte strings part, with some bytes either side, readably.
function difference(a, b) {
  let at = 0;
  while (at < a.length && at < b.length && a[at] === b[at])
    ++at;
  const show = (bytes) => JSON.stringify(bytes.subarray(Math.max(at - 80, 0), at + 80).toString("latin1"));
  return `byte ${at} of ${a.length} and ${b.length}:\n  page:  ${show(a)}\n  Linux: ${show(b)}`;
}

const browser = await launch();
let failed = 0;
try {
  for (const [name, steps] of Object.entries(sessions)) {
    const window = name.includes("narrower") ? { viewport: { width: 680, height: 640 } } : desktop;
    const page = await typeAtPage(browser, steps, window);
    const linux = typeAtLinux(page.bursts, page.columns, page.rows);
    const same = page.output.equals(linux.output) && page.status === linux.status &&
                 page.errors.length === 0;
    console.log(`${same ? "same" : "DIFFERENT"}: ${name} (${steps.length} keys, ` +
                `${page.output.length} bytes, ${page.columns} columns, status ${page.status})`);
    if (!same) {
      ++failed;
      console.log(difference(page.output, linux.output));
      console.log(`  status: page ${page.status}, Linux ${linux.status}; page errors: ${page.errors}`);
    }
  }
} finally {
  await browser.close();
}
console.log(`${Object.keys(sessions).length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
