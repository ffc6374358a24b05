// A published game: the demo as one HTML file (`vartomel-world publish`,
// and publishWorld of web/page/publish.js, which must write the same
// bytes), opened from file:// in headless Chromium with nothing else to
// load: it plays the demo's walkthrough to the ending, keeps a save across
// a reload, says so when the browser keeps none, and the template without
// a world says it has none. The world's folder as a zip unpacks to the
// built world.
//   VARTOMEL_SITE=build/web/site node --test web/test/publish.test.mjs
// The browser is the chromium on PATH, or VARTOMEL_CHROMIUM; the tool is
// build/release/bin/vartomel-world, or VARTOMEL_WORLD_TOOL.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";
import { chromiumPath } from "./chromium.mjs";
import { readKeyScript } from "./key-script.mjs";
import { playScript } from "./play-page.mjs";
import { publishWorld, zipWorld } from "../page/publish.js";

const site = path.resolve(process.env.VARTOMEL_SITE ?? "build/web/site");
const worldTool = path.resolve(process.env.VARTOMEL_WORLD_TOOL ?? "build/release/bin/vartomel-world");
const scratch = mkdtempSync(path.join(os.tmpdir(), "vartomel-published-"));
const published = path.join(scratch, "demo.html");
const template = path.join(site, "publish-template.html");
const NO_STORAGE = "Prohlížeč nedovolil ukládat: uložená pozice vydrží jen do zavření stránky.";

// The files of a built world in the site, without the compressed copies
// scripts/web writes beside them for static hosts.
function folderFiles(folder) {
  const files = {};
  for (const name of readdirSync(folder).filter((file) => !/\.(gz|br)$/.test(file)))
    files[name] = new Uint8Array(readFileSync(path.join(folder, name)));
  return files;
}

let browser;

before(async () => {
  execFileSync(worldTool, ["publish", "worlds/demo", "-o", published, "--site", site],
               { stdio: ["ignore", "ignore", "inherit"], timeout: 60000 });
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const screen = (page) => page.evaluate(() => window.vartomel?.screenText() ?? "");

async function waitForScreen(page, text) {
  await page.waitForFunction((wanted) => window.vartomel?.screenText().includes(wanted), text,
                             { polling: 20, timeout: 15000 })
    .catch(async () => assert.fail(`the screen never showed "${text}":\n${await screen(page)}`));
}

// The page from file://, with every address it asked for.
async function open(context, file = published) {
  const page = await context.newPage();
  page.requested = [];
  page.on("request", (request) => page.requested.push(request.url()));
  page.on("pageerror", (error) => console.error("page error:", error.message));
  await page.goto(pathToFileURL(file).href);
  return page;
}

async function toMainScreen(page) {
  await waitForScreen(page, "textovou hru v terminálu");
  await page.keyboard.press("Enter");
  await waitForScreen(page, "Stiskni klávesu a hra začne");
  await page.keyboard.press("Enter");
  await waitForScreen(page, ">>");
}

async function command(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press("Enter");
}

const note = (page) => page.evaluate(() => document.getElementById("note").textContent);

describe("a published game", () => {
  test("is the same file from the tool and from publishWorld", () => {
    const text = publishWorld(readFileSync(template, "utf8"),
                              { name: "demo", files: folderFiles(path.join(site, "worlds", "demo")) });
    assert.ok(text === readFileSync(published, "utf8"), "the two files differ");
    assert.throws(() => publishWorld("<p>no slot</p>", { name: "x", files: {} }), /no single world slot/);
  });

  test("plays the demo's walkthrough from file:// to the ending, loading nothing else", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await playScript(page, readKeyScript("worlds/demo/walkthrough.txt"));
    assert.equal(await page.evaluate(() => window.vartomel.state), "ended");
    assert.equal(await page.evaluate(() => window.vartomel.endingReached), true);
    await waitForScreen(page, "Enter: hrát znovu");
    assert.equal(await page.title(), "Vartomel: demo");
    const elsewhere = page.requested.filter((url) => !url.startsWith("data:") &&
                                                     url !== pathToFileURL(published).href);
    assert.deepEqual(elsewhere, []);
    await context.close();
  });

  test("keeps a saved position across a reload where the browser keeps one", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await toMainScreen(page);
    assert.equal(await note(page), "");
    await command(page, "s");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
    await command(page, "save");
    await waitForScreen(page, "Pozice byla úspěšně uložena");
    await page.waitForFunction(() => window.vartomel.saves > 0, null, { timeout: 15000 });
    await page.reload();
    await toMainScreen(page);
    assert.ok(!(await screen(page)).includes("Brodíš se pískem"));
    await command(page, "load");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
    await context.close();
  });

  test("says that a save lasts until the page closes where the browser keeps none", async () => {
    const context = await browser.newContext();
    // As a browser that gives a page from the disk no database.
    await context.addInitScript(() => {
      indexedDB.open = () => {
        throw new DOMException("no database for this page", "SecurityError");
      };
    });
    const page = await open(context);
    await toMainScreen(page);
    assert.equal(await note(page), NO_STORAGE);
    await command(page, "save");
    await waitForScreen(page, "Pozice byla úspěšně uložena");
    await context.close();
  });

  test("as the template alone says that it holds no world", async () => {
    const context = await browser.newContext();
    const page = await open(context, template);
    await waitForScreen(page, "V tomto souboru není žádný svět.");
    assert.equal(await page.evaluate(() => window.vartomel.state), "failed");
    await context.close();
  });
});

describe("a world's folder as a zip", () => {
  test("unpacks to the built world's files", () => {
    const files = folderFiles(path.join(site, "worlds", "demo"));
    const zip = path.join(scratch, "demo.zip");
    writeFileSync(zip, zipWorld("demo", files));
    const unpacked = path.join(scratch, "unpacked");
    // Python's own zip reader checks every entry's CRC as it extracts.
    execFileSync("/usr/bin/python3", ["-c", "import sys, zipfile\n" +
      "with zipfile.ZipFile(sys.argv[1]) as z:\n" +
      "    assert z.testzip() is None\n" +
      "    z.extractall(sys.argv[2])", zip, unpacked], { timeout: 30000 });
    assert.deepEqual(readdirSync(unpacked), ["demo"]);
    const back = folderFiles(path.join(unpacked, "demo"));
    assert.deepEqual(Object.keys(back).sort(), Object.keys(files).sort());
    for (const name of Object.keys(files))
      assert.ok(Buffer.from(back[name]).equals(Buffer.from(files[name])), name);
  });
});
