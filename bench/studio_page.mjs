// The studio's figures, in headless Chromium from a local server:
//   - first load: from the navigation's start to the studio ready (the
//     demo's source checked), with a fresh profile, the median of several;
//   - keystroke to diagnostics: a key typed into world.yaml to its check
//     shown (the list and the underlines), for the demo;
//   - restart and replay: from a changed description to the game restarted
//     and 60 commands of the walkthrough replayed at the same point;
//   - the studio's own code, gzip: its module (wasm and js) and its page's
//     scripts, without the editor (CodeMirror), the emulator (xterm.js) and
//     Graphviz, which are libraries from npm.
// Figures that miss their targets are marked MISSED.
//   node bench/studio_page.mjs [SITE]    (scripts/web builds the site first)
import { spawn, execFileSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";

const require = createRequire(path.resolve("web/package.json"));
const { chromium } = require("playwright-core");
const site = path.resolve(process.argv[2] ?? "build/web/site");
const LOADS = 5;
const KEYS = 20;
const RESTARTS = 5;
const REPLAYED = 60;

const server = spawn(process.execPath, [path.resolve("web/serve.mjs"), site, "0"]);
const address = await new Promise((resolve) =>
  server.stdout.once("data", (data) => resolve(data.toString().trim())));
const executablePath = process.env.VARTOMEL_CHROMIUM ??
  execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({
  executablePath,
  args: ["--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});

let missed = false;
function row(name, value, unit, target) {
  const miss = target !== undefined && value > target;
  missed ||= miss;
  const shown = typeof value === "number" ? value.toFixed(unit === "ms" ? 1 : 0) : value;
  const wanted = target === undefined ? "" : `  (target ≤ ${target} ${unit})`;
  console.log(`${name.padEnd(40)} ${String(shown).padStart(9)} ${unit}${wanted}${miss ? "  MISSED" : ""}`);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ready = (page) => page.waitForFunction(() => window.vartomelStudio?.loaded, null,
                                             { polling: 5, timeout: 30000 });

const loads = [];
for (let i = 0; i < LOADS; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${address}studio.html`);
  await ready(page);
  loads.push(await page.evaluate(() => window.vartomelStudio.timings().checkedAt));
  await context.close();
}

const context = await browser.newContext({ viewport: { width: 1600, height: 1000 } });
const page = await context.newPage();
await page.goto(`${address}studio.html`);
await ready(page);

// Keys typed at the end of the first line (a comment), each then checked.
await page.click(".cm-content .cm-line");
await page.keyboard.press("End");
const keys = [];
for (let i = 0; i < KEYS; ++i) {
  await page.evaluate(() => {
    window.benchKeyAt = 0;
    addEventListener("keydown", () => (window.benchKeyAt = performance.now()), { once: true, capture: true });
  });
  await page.keyboard.press("x");
  await page.waitForFunction(() => window.benchKeyAt > 0 &&
    window.vartomelStudio.timings().checkedAt > window.benchKeyAt, null, { polling: 1, timeout: 10000 });
  keys.push(await page.evaluate(() => window.vartomelStudio.timings().checkedAt - window.benchKeyAt));
}

// The walkthrough's first commands replayed, then a description changed
// again and again: each change to the game at the same point.
const walkthrough = readFileSync("worlds/demo/walkthrough.txt", "utf8").split("\n")
  .filter((line) => line.trim() && !line.startsWith("#")).slice(0, REPLAYED);
const yaml = readFileSync("worlds/demo/world.yaml", "utf8");
await page.evaluate((commands) => window.vartomelStudio.replay(commands), walkthrough);
const restarts = [];
for (let i = 0; i < RESTARTS; ++i) {
  const changed = yaml.replace("Brodíš se pískem", `Brodíš se pískem (${i})`);
  restarts.push(await page.evaluate(async (text) => {
    const at = performance.now();
    await window.vartomelStudio.setFile("world.yaml", text);
    await window.vartomelStudio.ready();
    return window.vartomelStudio.timings().restartedAt - at;
  }, changed));
}
const replayed = await page.evaluate(() => window.vartomelStudio.game().commands.length);
await context.close();
await browser.close();
server.kill();

const gzip = (file) => gzipSync(readFileSync(path.join(site, file)), { level: 9 }).length;
const own = ["vartomel-studio.wasm", "vartomel-studio.js", "studio.html",
  ...readdirSync(path.join(site, "studio")).filter((name) => /\.(js|css)$/.test(name) &&
    name !== "codemirror.js").map((name) => `studio/${name}`)];
const ownBytes = own.reduce((sum, file) => sum + gzip(file), 0);

console.log(`studio page, ${LOADS} loads with a fresh profile, ${KEYS} keys, ${RESTARTS} restarts`);
row("first load (median)", median(loads), "ms", 1500);
row("keystroke to diagnostics (median)", median(keys), "ms");
row("keystroke to diagnostics (slowest)", Math.max(...keys), "ms", 100);
row(`restart + replay of ${replayed} commands (median)`, median(restarts), "ms");
row(`restart + replay of ${replayed} commands (slowest)`, Math.max(...restarts), "ms", 300);
row("studio's own code, gzip -9", ownBytes / 1024, "kB", 600);
row("  of it the module's wasm", gzip("vartomel-studio.wasm") / 1024, "kB");
row("editor bundle (CodeMirror), gzip -9", gzip("studio/codemirror.js") / 1024, "kB");
process.exitCode = missed ? 1 : 0;
