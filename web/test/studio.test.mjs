// The studio (studio.html) in headless Chromium, driven through
// window.vartomelStudio: a misspelt id shown where `vartomel-world check`
// places it, its fix clearing it and the game starting, a changed
// description seen in the restarted game after the replay, the map with the
// hero's place marked, the solver's planted dead end replayed, and the files
// kept across a reload.
//   VARTOMEL_SITE=build/web/site node --test web/test/studio.test.mjs
// The browser is the chromium on PATH, or VARTOMEL_CHROMIUM; check is run by
// build/release/bin/vartomel-world, or VARTOMEL_WORLD_TOOL.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { chromiumPath } from "./chromium.mjs";

const site = path.resolve(process.env.VARTOMEL_SITE ?? "build/web/site");
const worldTool = path.resolve(process.env.VARTOMEL_WORLD_TOOL ?? "build/release/bin/vartomel-world");
const demoYaml = readFileSync("worlds/demo/world.yaml", "utf8");
const scratch = mkdtempSync(path.join(os.tmpdir(), "vartomel-studio-test-"));

let server;
let address;
let browser;

before(async () => {
  server = spawn(process.execPath, [path.resolve("web/serve.mjs"), site, "0"]);
  address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the server did not start within 10 s")), 10000);
    server.stdout.once("data", (data) => {
      clearTimeout(timer);
      resolve(data.toString().trim());
    });
    server.once("exit", () => reject(new Error("the server did not start")));
  });
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
  rmSync(scratch, { recursive: true, force: true });
});

// Waits for the page's function to hold, failing with what it waited for.
async function waitFor(page, what, fn, arg, timeout = 20000) {
  try {
    await page.waitForFunction(fn, arg, { timeout });
  } catch (error) {
    throw new Error(`waited ${timeout / 1000} s for ${what}: ${error.message.split("\n")[0]}`);
  }
}

// A promise of the page's call, with a deadline naming it.
async function call(page, what, fn, arg, timeout = 20000) {
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`waited ${timeout / 1000} s for ${what}`)), timeout);
  });
  try {
    return await Promise.race([page.evaluate(fn, arg), deadline]);
  } finally {
    clearTimeout(timer);
  }
}

async function openStudio(context) {
  const page = await context.newPage();
  page.on("pageerror", (error) => console.error("page error:", error.message));
  await page.goto(`${address}studio.html`);
  await waitFor(page, "the studio to load", () => window.vartomelStudio?.loaded);
  return page;
}

const setFile = (page, name, text) =>
  call(page, `${name} to be checked`, async ([n, t]) => {
    await window.vartomelStudio.setFile(n, t);
    await window.vartomelStudio.ready();
  }, [name, text]);

const screenHas = (page, text, what) =>
  waitFor(page, what, (wanted) => window.vartomelStudio.screenText().includes(wanted), text);

// What check prints for the source, with the folder's name taken off.
function checkLines(yaml) {
  const folder = path.join(scratch, `check-${process.hrtime.bigint()}`);
  cpSync("worlds/demo", folder, { recursive: true });
  writeFileSync(path.join(folder, "world.yaml"), yaml);
  const run = spawnSync(worldTool, ["check", folder], { encoding: "utf8", timeout: 30000 });
  return run.stdout.split("\n").filter((line) => line.startsWith(folder + "/"))
    .map((line) => line.slice(folder.length + 1));
}

test("a misspelt id is shown where check places it; its fix clears it and the game starts",
     async () => {
  const context = await browser.newContext();
  const page = await openStudio(context);
  const misspelt = demoYaml.replace("start: plaz\n", "start: plazz\n");
  await setFile(page, "world.yaml", misspelt);
  const shown = await page.evaluate(() => window.vartomelStudio.diagnostics());
  const line = demoYaml.split("\n").findIndex((text) => text.trim() === "start: plaz") + 1;
  const expected = checkLines(misspelt);
  assert.equal(expected.length, 1, "check tells one error");
  assert.deepEqual(shown.map((d) => d.text), expected);
  assert.deepEqual([shown[0].file, shown[0].line, shown[0].column, shown[0].severity],
                   ["world.yaml", line, 10, "error"]);
  assert.ok(expected[0].startsWith(`world.yaml:${line}:10: error: unknown location "plazz"`),
            expected[0]);
  // Listed, and a click on the list goes there, where it is underlined (the
  // editor draws only the lines in view).
  await page.click("#diagnostics li.error", { timeout: 10000 });
  const cursorLine = await page.evaluate(() =>
    document.querySelector(".cm-activeLine")?.textContent ?? "");
  assert.equal(cursorLine.trim(), "start: plazz");
  await waitFor(page, "the underline of the error", () =>
    document.querySelector(".cm-lintRange-error")?.textContent === "plazz");

  await setFile(page, "world.yaml", demoYaml);
  assert.deepEqual(await page.evaluate(() => window.vartomelStudio.diagnostics()), []);
  await waitFor(page, "the underline to go", () => !document.querySelector(".cm-lintRange-error"));
  const state = await call(page, "the game to start", () => window.vartomelStudio.play());
  assert.equal(state, "playing");
  await screenHas(page, "Stojíš na písečné pláži", "the game's first place");
  await context.close();
});

test("a changed description shows in the restarted game at the same place; the map marks it",
     async () => {
  const context = await browser.newContext();
  const page = await openStudio(context);
  await call(page, "the game to start", () => window.vartomelStudio.play());
  await page.evaluate(() => window.vartomelStudio.keys("s\n"));
  await screenHas(page, "Brodíš se pískem mezi dunami", "the dunes after S");
  await waitFor(page, "the hero's trace at the dunes", () => window.vartomelStudio.hero() === "duny");

  const changed = demoYaml.replace("Brodíš se pískem mezi dunami", "Bloudíš po nových dunách");
  await setFile(page, "world.yaml", changed);
  await screenHas(page, "Bloudíš po nových dunách", "the new description after the replay");
  const game = await page.evaluate(() => window.vartomelStudio.game());
  assert.deepEqual(game.commands, ["s"]);
  assert.equal(game.state, "playing");

  const marked = await call(page, "the map to be drawn", () => window.vartomelStudio.showMap());
  assert.equal(marked, "duny");
  const places = await page.evaluate(() =>
    [...document.querySelectorAll("#map svg g.node")].map((node) => node.dataset.place));
  assert.ok(places.includes("plaz") && places.includes("duny"), `places drawn: ${places}`);

  // An exit changed under the replayed command: the note names it.
  const moved = changed.replace(/(  plaz:[\s\S]*?exits: \{north: )duny/, "$1molo");
  assert.notEqual(moved, changed, "the beach's north exit was found");
  await setFile(page, "world.yaml", moved);
  await waitFor(page, "the note of the changed command", () =>
    document.getElementById("replay-note").textContent.includes("už nedělá totéž"));
  await context.close();
});

// A way down into a pit from which nothing leads on: a dead end planted on
// the way to the ending.
const PIT_WORLD = `intro: Start.
ending: Konec.
locations:
  room: {description: Pokoj s poklopem., exits: {north: hall, south: pit}}
  hall: {description: Sin., exits: {south: room, north: out}}
  pit: {description: Hluboka jama bez vychodu., exits: {}}
`;

test("the solver finds a planted dead end and its replay reaches it", async () => {
  const context = await browser.newContext();
  const page = await openStudio(context);
  await setFile(page, "world.yaml", PIT_WORLD);
  const errors = (await page.evaluate(() => window.vartomelStudio.diagnostics()))
    .filter((d) => d.severity === "error");
  assert.deepEqual(errors, []);
  const report = await call(page, "the solver's search", () =>
    window.vartomelStudio.solve(10000, 20), undefined, 30000);
  assert.equal(report.winnable, true);
  assert.equal(report.dead_ends.length, 1, JSON.stringify(report.dead_ends));
  const findings = await page.evaluate(() => window.vartomelStudio.findings());
  const deadEnd = findings.findIndex((f) => f.text.startsWith("Slepá ulička"));
  assert.ok(deadEnd >= 0, JSON.stringify(findings));
  assert.deepEqual(findings[deadEnd].commands, report.dead_ends[0].commands);
  await page.click('#side-tabs button[data-pane="solver"]', { timeout: 10000 });
  await page.click(`#findings button[data-finding="${deadEnd}"]`, { timeout: 10000 });
  await screenHas(page, "Hluboka jama bez vychodu.", "the pit after the replay");
  await waitFor(page, "the hero's trace in the pit", () => window.vartomelStudio.hero() === "pit");
  await context.close();
});

test("the files survive a reload", async () => {
  const context = await browser.newContext();
  const page = await openStudio(context);
  const help = "Nápověda, která přežije.\n";
  await setFile(page, "help.txt", help);
  await setFile(page, "tests/new.keys", "s\nj\n");
  await page.reload();
  await waitFor(page, "the studio to load again", () => window.vartomelStudio?.loaded);
  assert.equal(await page.evaluate(() => window.vartomelStudio.file("help.txt")), help);
  assert.equal(await page.evaluate(() => window.vartomelStudio.file("tests/new.keys")), "s\nj\n");
  const tabs = await page.evaluate(() => [...document.querySelectorAll("#tabs button")].map((b) => b.textContent));
  assert.ok(tabs.includes("tests/new.keys"), `tabs: ${tabs}`);
  await context.close();
});

test("completion offers the schema's keys and the world's ids; hover tells a key's description",
     async () => {
  const context = await browser.newContext();
  const page = await openStudio(context);
  const schema = JSON.parse(readFileSync("docs/world.schema.json", "utf8"));
  await setFile(page, "world.yaml", "locations:\n  room: {description: Pokoj.}\n  hall: {}\nhero:\n  ");
  await page.click(".cm-content", { timeout: 10000 });
  await page.keyboard.press("Control+End");
  await page.keyboard.press("Control+Space");
  await waitFor(page, "the keys of hero offered", () =>
    document.querySelector(".cm-tooltip-autocomplete")?.textContent.includes("carries"));
  const offered = await page.evaluate(() =>
    [...document.querySelectorAll(".cm-tooltip-autocomplete li")].map((li) => li.textContent));
  assert.deepEqual(offered, Object.keys(schema.definitions.hero.properties));
  await page.keyboard.press("Escape");
  await page.keyboard.type("sta");
  await waitFor(page, "start offered alone", () =>
    document.querySelector(".cm-tooltip-autocomplete li[aria-selected]")?.textContent === "start" &&
    document.querySelectorAll(".cm-tooltip-autocomplete li").length === 1);
  await page.keyboard.press("Enter");
  await waitFor(page, "start: written", () =>
    window.vartomelStudio.file("world.yaml").endsWith("hero:\n  start: "));
  await page.keyboard.press("Control+Space");
  await waitFor(page, "the world's locations offered", () =>
    document.querySelector(".cm-tooltip-autocomplete")?.textContent.includes("hall"));
  const ids = await page.evaluate(() =>
    [...document.querySelectorAll(".cm-tooltip-autocomplete li")].map((li) => li.textContent));
  assert.deepEqual(ids.sort(), ["hall", "room"]);
  await page.keyboard.press("Escape");
  await page.hover(".cm-line:first-child", { position: { x: 20, y: 5 }, timeout: 10000 });
  await waitFor(page, "the description of locations", (text) =>
    document.querySelector(".schema-hover")?.textContent === `locations: ${text}`,
    schema.properties.locations.description);
  await context.close();
});

test("publishes the file vartomel-world publish writes, and the built world as a zip", async () => {
  const context = await browser.newContext();
  const page = await openStudio(context);
  const published = await call(page, "the studio's published file",
                               () => window.vartomelStudio.publish());
  const cli = path.join(scratch, "demo.html");
  execFileSync(worldTool, ["publish", "worlds/demo", "-o", cli, "--site", site],
               { stdio: ["ignore", "ignore", "inherit"], timeout: 60000 });
  assert.ok(published === readFileSync(cli, "utf8"), "the studio's file differs from the tool's");

  const zip = path.join(scratch, "world.zip");
  writeFileSync(zip, Buffer.from(await call(page, "the built world's zip",
                                            async () => [...await window.vartomelStudio.worldZip()])));
  const built = path.join(scratch, "built");
  execFileSync(worldTool, ["build", "worlds/demo", "-o", built], { stdio: "ignore", timeout: 60000 });
  const unpacked = path.join(scratch, "unpacked-world");
  // Python's own zip reader checks every entry's CRC as it extracts.
  execFileSync("/usr/bin/python3", ["-c", "import sys, zipfile\n" +
    "with zipfile.ZipFile(sys.argv[1]) as z:\n" +
    "    assert z.testzip() is None\n" +
    "    z.extractall(sys.argv[2])", zip, unpacked], { timeout: 30000 });
  for (const name of readdirSync(built))
    assert.ok(readFileSync(path.join(unpacked, "demo", name)).equals(readFileSync(path.join(built, name))),
              `${name} of the zip is not the one build writes`);
  assert.deepEqual(readdirSync(path.join(unpacked, "demo")).sort(), readdirSync(built).sort());
  await context.close();
});
