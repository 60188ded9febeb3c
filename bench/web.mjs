// The web build's size and speed: the page's size, how soon it shows the
// menu in headless Chromium, and a scripted session under node against the
// native program.
//
//     node bench/web.mjs [--native build/complessi] [--web build-web]
//                        [--operations 100000] [--runs 5] [--loads 10]
//
// Targets: the page at most 1 MB, the menu within one second of opening it.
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
await browser.close();
console.log(`menu shown after: first page ${times[0].toFixed(0)} ms, then median ` +
            `${median(times.slice(1)).toFixed(0)} ms (${range(times.slice(1))}); target within 1000 ms`);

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
