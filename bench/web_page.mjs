// The web page's figures, in headless Chromium from a local server with a
// fresh profile each time:
//   - first frame: from the navigation's start to the game's first frame
//     parsed by xterm.js (the logo), the median of several loads;
//   - the line view's first frame: from the navigation's start to the first
//     text of the game drawn in the line view (the logo is passed over
//     there: the intro), on a phone's viewport, the median of several loads;
//   - key to frame: from a typed key to the frame that shows it, parsed;
//   - bytes on the wire: every file the page loads, as web/serve.mjs sends
//     it to the browser (brotli, from the .br files scripts/web writes);
//   - the wasm and js of the engine;
//   - the demo published as one HTML file (web/page/publish.js fills the
//     site's template, as `vartomel-world publish` does).
// Figures that miss their targets are marked MISSED.
//   node bench/web_page.mjs [SITE]    (scripts/web builds the site first)
import { spawn, execFileSync } from "node:child_process";
import { readFileSync, readdirSync, statSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";

const require = createRequire(path.resolve("web/package.json"));
const { chromium } = require("playwright-core");
const site = path.resolve(process.argv[2] ?? "build/web/site");
const LOADS = 7;
const KEYS = 30;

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
  console.log(`${name.padEnd(34)} ${String(shown).padStart(9)} ${unit}${wanted}${miss ? "  MISSED" : ""}`);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Page load to the first frame, and the files it fetched.
const firstFrames = [];
// Each file's bytes on the wire, as the first load received them.
const wireBytes = new Map();
for (let i = 0; i < LOADS; ++i) {
  const context = await browser.newContext();
  await context.addInitScript(() => localStorage.setItem("vartomel.view", "screen"));
  const page = await context.newPage();
  page.on("requestfinished", async (request) => {
    const file = new URL(request.url()).pathname;
    const sizes = await request.sizes().catch(() => null);
    if (sizes && !wireBytes.has(file)) wireBytes.set(file, sizes.responseBodySize);
  });
  await page.goto(address + "game.html");
  await page.waitForFunction(() => window.vartomel?.frames > 0, null, { polling: 5 });
  firstFrames.push(await page.evaluate(() => window.vartomel.firstFrameAt));
  await context.close();
}

// Page load to the line view's first text.
const lineFirstFrames = [];
for (let i = 0; i < LOADS; ++i) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true,
                                             hasTouch: true });
  await context.addInitScript(() => localStorage.setItem("vartomel.view", "line"));
  const page = await context.newPage();
  await page.goto(address + "game.html");
  await page.waitForFunction(() => window.vartomel?.lineFirstFrameAt > 0, null, { polling: 5 });
  lineFirstFrames.push(await page.evaluate(() => window.vartomel.lineFirstFrameAt));
  await context.close();
}

// Key to frame on the main screen: each key typed at the prompt, then the
// frame that shows it.
const context = await browser.newContext();
await context.addInitScript(() => localStorage.setItem("vartomel.view", "screen"));
const page = await context.newPage();
await page.goto(address + "game.html");
const shows = (text) => page.waitForFunction((t) => window.vartomel.screenText().includes(t), text,
                                             { polling: 5 });
await shows("textovou hru v terminálu");
await page.keyboard.press("Enter");
await shows("Stiskni klávesu a hra začne");
await page.keyboard.press("Enter");
await shows(">>");
const keyTimes = [];
for (let i = 0; i < KEYS; ++i) {
  const frames = await page.evaluate(() => window.vartomel.frames);
  await page.keyboard.press(i % 2 === 0 ? "a" : "Backspace");
  await page.waitForFunction((n) => window.vartomel.frames > n, frames, { polling: 5 });
  keyTimes.push(await page.evaluate(() => window.vartomel.lastKeyToFrame));
}
await context.close();
await browser.close();
server.kill();

console.log(`web page, ${LOADS} loads with a fresh profile, ${KEYS} keys`);
row("first frame after navigation start", median(firstFrames), "ms", 300);
row("line view's first frame", median(lineFirstFrames), "ms", 300);
row("key to frame parsed (median)", median(keyTimes), "ms", 2);
row("key to frame parsed (slowest)", Math.max(...keyTimes), "ms");

let wire = 0;
console.log("bytes on the wire, compressed as served:");
for (const [file, bytes] of [...wireBytes].sort()) {
  wire += bytes;
  row(`  ${file}`, bytes, "B");
}
row("everything on the wire", Math.round(wire / 1024), "kB", 350);
const sizeOf = (name) => readFileSync(path.join(site, name));
const wasm = sizeOf("vartomel.wasm");
const js = sizeOf("vartomel.js");
row("vartomel.wasm", Math.round(wasm.length / 1024), "kB");
row("vartomel.js", Math.round(js.length / 1024), "kB");
row("wasm + js, gzip", Math.round((gzipSync(wasm, { level: 9 }).length +
                                   gzipSync(js, { level: 9 }).length) / 1024), "kB", 150);

const { publishWorld } = await import(path.resolve("web/page/publish.js"));
const demo = path.join(site, "worlds", "demo");
const files = Object.fromEntries(readdirSync(demo).map((name) =>
  [name, new Uint8Array(readFileSync(path.join(demo, name)))]));
const publishedDemo = publishWorld(readFileSync(path.join(site, "publish-template.html"), "utf8"),
                                   { name: "demo", files });
row("published demo, one file", Math.round(Buffer.byteLength(publishedDemo) / 1024), "kB", 1024);
process.exitCode = missed ? 1 : 0;
