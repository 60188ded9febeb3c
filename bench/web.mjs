// The web build's size and speed: the page's size, how soon it shows the
// menu in headless Chromium, how long drawing a result takes there, and a
// scripted session under node against the native program.
//
//     node bench/web.mjs [--native build/complessi] [--web build-web]
//                        [--operations 100000] [--runs 5] [--loads 10]
//
// Targets: the page at most 1 MB, the menu within one second of opening it,
// a result drawn on the complex plane, with its working, in under 16 ms (a
// frame), and so with a hundred earlier results shown behind it, and added
// so with 100 operations in the notebook; the notebook of 100 operations
// printed.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";
import { launch } from "../tests/web/browser.mjs";

const { values: options } = parseArgs({
  options: {
    native: { type: "string", default: "build/complessi" },
    web: { type: "string", default: "build-web" },
    operations: { type: "string", default: "100000" },
    runs: { type: "string", default: "5" },
    loads: { type: "string", default: "10" },
  },
});
const here = dirname(fileURLToPath(import.meta.url));
const page = join(options.web, "complessi.html");
const script = join(options.web, "complessi.js");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)}`;

// Size.
const bytes = readFileSync(page);
console.log(`page: ${(bytes.length / 1024).toFixed(0)} KiB (${bytes.length} bytes; ` +
            `${(gzipSync(bytes).length / 1024).toFixed(0)} KiB gzipped); target at most 1 MB`);
console.log(`complessi.js: ${(statSync(script).size / 1024).toFixed(0)} KiB`);

// Time to the menu: from the start of the page's navigation to the program's
// first wait for a key, the menu written. The first page a browser opens
// pays for its start-up.
const browser = await launch();
const times = [];
for (let load = 0; load < Number(options.loads); ++load) {
  const tab = await browser.newPage({ viewport: { width: 1100, height: 800 } });
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForFunction(() => window.complessi && complessi.run.firstWaitAt !== null);
  times.push(await tab.evaluate(() => complessi.run.firstWaitAt));
  await tab.close();
}
console.log(`menu shown after: first page ${times[0].toFixed(0)} ms, then median ` +
            `${median(times.slice(1)).toFixed(0)} ms (${range(times.slice(1))}); target within 1000 ms`);

// Drawing a result on the plane: each operation as the program hands it to
// the page, then each drawn again and again, with the page's layout and
// style worked out after each, as the browser does before it paints.
{
  const tab = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForFunction(() => window.complessi && complessi.idle());
  await tab.evaluate(() => {
    const plane = complessi.plane;
    plane.results = [];
    plane.draw = (result) => {
      plane.results.push(result);
      Object.getPrototypeOf(plane).draw.call(plane, result);
    };
  });
  for (const script of ["s 1 2 3 4\r", "m 1 2 3 4\r", "p -1 1 -2 -1\r", "q 1 -3 -2 1\r",
                        "m 1e-30 1e-30 1e30 0\r", "q 1 1 0 0\r"]) {
    await tab.evaluate((text) => complessi.run.type(new TextEncoder().encode(text)), script);
    await tab.waitForFunction(() => complessi.idle());
    await tab.evaluate(() => complessi.run.type(new Uint8Array([0x0d])));
    await tab.waitForFunction(() => complessi.idle());
  }
  const drawn = await tab.evaluate((rounds) => {
    const plane = complessi.plane;
    delete plane.draw;  // no more recording
    const inSession = [...plane.drawTimes];
    const again = [];
    for (let round = 0; round < rounds; ++round) {
      for (const result of plane.results) {
        const start = performance.now();
        plane.draw(result);
        complessi.working.show(document.getElementById("passaggi-corpo"), result, plane.range);
        document.body.getBoundingClientRect();  // style and layout
        plane.svg.getBBox();
        again.push(performance.now() - start);
      }
    }
    return { inSession, again };
  }, 50);
  // With the earlier results on and a hundred of them, each on a point of
  // its own: a new result drawn over them, style and layout included.
  const withHistory = await tab.evaluate(({ rounds, earlier }) => {
    const { history, plane } = complessi;
    const results = plane.results;
    history.clear();
    history.turn(true);
    for (let k = 0; k < earlier; ++k) {
      const r = results[k % 4];
      const t = (k + 1) / earlier;
      history.draw({ ...r, result: { ...r.result, re: r.result.re * t + k, im: r.result.im * t - k / 2 } });
    }
    const times = [];
    for (let round = 0; round < rounds; ++round) {
      const start = performance.now();
      history.draw(results[round % 4]);
      document.body.getBoundingClientRect();
      plane.svg.getBBox();
      times.push(performance.now() - start);
      history.results.pop();  // a hundred earlier results, each round
    }
    history.turn(false);
    return times;
  }, { rounds: 30, earlier: 100 });
  await tab.close();
  console.log(`drawing a result over 100 earlier results shown: median ${median(withHistory).toFixed(2)} ms, ` +
              `at most ${Math.max(...withHistory).toFixed(1)} ms of ${withHistory.length}; target under 16 ms`);
  console.log(`drawing a result: ${drawn.inSession.map((t) => t.toFixed(1)).join(", ")} ms ` +
              `in a session (sum, difference, product, quotient, 1e-30 beside 1e30, nan); ` +
              `again with the working panel, style and layout, median ${median(drawn.again).toFixed(2)} ms, ` +
              `at most ${Math.max(...drawn.again).toFixed(1)} ms of ${drawn.again.length}; target under 16 ms`);
}
// The notebook: 100 operations in it, then each new result added (drawn on
// the plane, its working, its entry in the notebook) with the page's style
// and layout, the notebook closed and open; and the 100 operations printed.
{
  const tab = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForFunction(() => window.complessi && complessi.idle());
  // 100 operations typed, each once the program waits for it (the pause
  // drops keys typed ahead of it).
  await tab.evaluate(async () => {
    const idle = () => new Promise((resolve) => {
      const poll = () => (complessi.idle() ? resolve() : setTimeout(poll, 5));
      poll();
    });
    const type = (text) => complessi.run.type(new TextEncoder().encode(text));
    for (let k = 0; k < 100; ++k) {
      type(`${"smpq"[k % 4]} ${k + 1} ${(k % 7) - 3} ${(k % 5) + 1} ${k % 3}\r`);
      await idle();
      type("\r");
      await idle();
    }
  });
  const added = await tab.evaluate(async (rounds) => {
    const { notebook } = complessi;
    const results = notebook.entries.slice(0, 4).map((entry) => entry.result);
    const draw = complessi.run.host().draw;  // as the program hands a result over
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    const times = { closed: [], open: [], opened: 0 };
    for (const state of ["closed", "open"]) {
      if (state === "open") {
        const start = performance.now();
        notebook.open();
        document.body.getBoundingClientRect();
        times.opened = performance.now() - start;
        await frame();
      }
      for (let round = 0; round < rounds; ++round) {
        const start = performance.now();
        draw(results[round % results.length]);
        document.body.getBoundingClientRect();  // style and layout
        times[state].push(performance.now() - start);
        await frame();
      }
    }
    notebook.dialog.close();
    return { ...times, entries: notebook.entries.length, later: notebook.drawTimes.slice(100, 140) };
  }, 40);
  const stats = (values) => `median ${median(values).toFixed(2)} ms, at most ` +
                            `${Math.max(...values).toFixed(1)} ms of ${values.length}`;
  console.log(`a result added with 100 or more in the notebook (${added.entries} at the end): ` +
              `notebook closed ${stats(added.closed)}, its entry's figure and working drawn in a ` +
              `task of their own after it, ${stats(added.later)}; open ${stats(added.open)}; ` +
              `target under 16 ms. Opening the notebook of 140, laid out: ${added.opened.toFixed(0)} ms`);
  const lines = await tab.evaluate(() =>
    complessi.notebook.entries.slice(0, 100).map((entry) => entry.result.line));
  // As many entries as the session had: the first 100, printed.
  await tab.evaluate(() => {
    const { notebook } = complessi;
    for (const entry of notebook.entries.splice(100))
      entry.element.remove();
  });
  const saved = await tab.evaluate(() => {
    const start = performance.now();
    const html = complessi.notebook.savedDocument();
    return { took: performance.now() - start, bytes: new Blob([html]).size };
  });
  console.log(`the notebook of 100 operations saved: ${(saved.bytes / 1024).toFixed(0)} KiB, ` +
              `made in ${saved.took.toFixed(0)} ms`);
  await tab.emulateMedia({ media: "print" });
  const folder = mkdtempSync(join(tmpdir(), "complessi-quaderno-bench-"));
  try {
    const pdf = join(folder, "quaderno.pdf");
    const start = performance.now();
    await tab.pdf({ path: pdf, format: "A4" });
    const took = performance.now() - start;
    const printed = spawnSync("pdftotext", ["-enc", "UTF-8", pdf, "-"]);
    const text = printed.status === 0 ? printed.stdout.toString().replace(/\s+/g, " ") : null;
    const pages = spawnSync("pdfinfo", [pdf]).stdout?.toString().match(/Pages:\s+(\d+)/)?.[1];
    console.log(`the notebook of 100 operations printed (A4): ${took.toFixed(0)} ms, ` +
                `${(statSync(pdf).size / 1024).toFixed(0)} KiB, ${pages ?? "?"} pages; ` +
                (text === null ? "no pdftotext to read it"
                               : `${lines.filter((line) => text.includes(line)).length} of 100 result lines in its text`));
  } finally {
    rmSync(folder, { recursive: true });
  }
  await tab.close();
}
await browser.close();

// A scripted session, output to a pipe, under node against native.
const folder = mkdtempSync(join(tmpdir(), "complessi-web-bench-"));
try {
  const session = join(folder, "session.txt");
  writeFileSync(session, execFileSync("python3", ["-c",
    `import sys; sys.path.insert(0, ${JSON.stringify(here)}); from session import make_session
sys.stdout.buffer.write(make_session(${Number(options.operations)}))`], { maxBuffer: 1 << 30 }));
  const quick = join(folder, "menu-and-e.txt");
  writeFileSync(quick, "e\n");
  const timed = (command, args, input) => {
    const start = process.hrtime.bigint();
    const run = spawnSync("sh", ["-c", `"$0" "$@" < "${input}" | cat > /dev/null`, command, ...args]);
    if (run.status !== 0)
      throw new Error(`${command} failed: ${run.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const native = [], node = [], nativeStart = [], nodeStart = [];
  for (let k = 0; k < Number(options.runs); ++k) {
    native.push(timed(options.native, [], session));
    node.push(timed("node", [script], session));
    nativeStart.push(timed(options.native, [], quick));
    nodeStart.push(timed("node", [script], quick));
  }
  console.log(`${options.operations} operations: native ${median(native).toFixed(0)} ms, ` +
              `node ${median(node).toFixed(0)} ms (${(median(node) / median(native)).toFixed(1)} times); ` +
              `medians of ${options.runs}`);
  console.log(`menu and E: native ${median(nativeStart).toFixed(1)} ms, node ${median(nodeStart).toFixed(0)} ms`);
} finally {
  rmSync(folder, { recursive: true });
}
