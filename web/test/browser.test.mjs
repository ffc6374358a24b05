// The web page in headless Chromium (Debian's chromium, driven by
// playwright-core): the demo world from the logo to the main screen, typing,
// composed Czech text, the help, F5 taking a move back, a save kept across
// a reload, a save the browser did not keep, a second tab refused until the
// first closes, a damaged world's runtime error, worlds picked and dropped
// (quickly one after another, and with nested folders), worlds the page
// could not fetch or play, the gallery of worlds and the compressed files;
// the line view on a touch phone and its F-keys, the screen's size and its
// top row's accents at five sizes, and the screen-reader region against the
// line mode. The screen is read from the emulator's buffer
// (window.vartomel.screenText()).
//   VARTOMEL_SITE=build/web/site node --test web/test/browser.test.mjs
// The browser is the chromium on PATH, or VARTOMEL_CHROMIUM; worlds are built
// with build/release/bin/vartomel-world, or VARTOMEL_WORLD_TOOL, and the line
// mode the page is compared with is build/release/bin/vartomel, or
// VARTOMEL_GAME.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import {
  cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync,
} from "node:fs";
import { request as httpRequest } from "node:http";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { chromiumPath } from "./chromium.mjs";
import { readKeyScript } from "./key-script.mjs";
import { nextWait, playScript } from "./play-page.mjs";

const site = path.resolve(process.env.VARTOMEL_SITE ?? "build/web/site");
const screenshot = path.resolve(site, "..", "main-screen.png");
// Served from the site, under a name of this run's own.
const damagedName = `test-damaged-${process.pid}`;
const damaged = path.join(site, "worlds", damagedName);
// A world source and an unpacked world, served from the site the same way.
const sourceName = `test-source-${process.pid}`;
const unpackedName = `test-unpacked-${process.pid}`;
const worldTool = path.resolve(process.env.VARTOMEL_WORLD_TOOL ?? "build/release/bin/vartomel-world");
const gameProgram = path.resolve(process.env.VARTOMEL_GAME ?? "build/release/bin/vartomel");

let server;
let address;
let browser;

// Serves a folder with web/serve.mjs; the address once it listens.
async function serve(folder) {
  const child = spawn(process.execPath, [path.resolve("web/serve.mjs"), folder, "0"]);
  const at = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the server of ${folder} did not start within 15 s`)),
                             15000);
    child.stdout.once("data", (data) => {
      clearTimeout(timer);
      resolve(data.toString().trim());
    });
    child.once("exit", () => reject(new Error(`the server of ${folder} did not start`)));
  });
  return { child, at };
}

before(async () => {
  server = spawn(process.execPath, [path.resolve("web/serve.mjs"), site, "0"]);
  address = await new Promise((resolve, reject) => {
    server.stdout.once("data", (data) => resolve(data.toString().trim()));
    server.once("exit", () => reject(new Error("the server did not start")));
  });
  // The flags keep a fresh headless Chromium off the network: no background
  // connections, updates or sync. Playwright adds --no-sandbox itself.
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
});

// Built worlds for the tests that pick or drop folders, in a scratch folder
// of this run's own, so that runs side by side never share one.
const folders = mkdtempSync(path.join(os.tmpdir(), "vartomel-page-folders-"));

after(async () => {
  await browser?.close();
  server?.kill();
  for (const name of [damagedName, sourceName, unpackedName])
    rmSync(path.join(site, "worlds", name), { recursive: true, force: true });
  rmSync(folders, { recursive: true, force: true });
});

// Builds a scenario's world into the folder (made anew).
function buildWorld(scenario, folder) {
  rmSync(folder, { recursive: true, force: true });
  execFileSync(worldTool, ["build", `tests/scenarios/${scenario}/world`, "-o", folder]);
  return folder;
}

// The held locks of the page's origin: a game holds its world's lock while
// it runs, so there are as many as games running.
const heldLocks = (page) => page.evaluate(async () =>
  (await navigator.locks.query()).held.map((lock) => lock.name));

// A folder on disk as the page's drop handler reads it: plain objects that
// behave as the browser's entries, made in the page from the folder's bytes.
function folderTree(folder) {
  const entries = readdirSync(folder, { withFileTypes: true });
  return {
    name: path.basename(folder),
    files: entries.filter((e) => e.isFile()).map((e) => ({
      name: e.name, base64: readFileSync(path.join(folder, e.name)).toString("base64") })),
    folders: entries.filter((e) => e.isDirectory()).map((e) => folderTree(path.join(folder, e.name))),
  };
}

function dropFolder(page, folder) {
  return page.evaluate((tree) => {
    const fileEntry = (file) => ({ isFile: true, isDirectory: false, name: file.name,
                                   file: (resolve) => resolve(file) });
    const folderEntry = (node) => {
      const children = [
        ...node.files.map(({ name, base64 }) => fileEntry(
          new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name))),
        ...node.folders.map(folderEntry),
      ];
      return { isFile: false, isDirectory: true, name: node.name, createReader: () => {
        let read = false;
        return { readEntries: (resolve) => { resolve(read ? [] : children); read = true; } };
      } };
    };
    const root = folderEntry(tree);
    const drop = new Event("drop", { bubbles: true, cancelable: true });
    Object.defineProperty(drop, "dataTransfer", { value: { items: [{ webkitGetAsEntry: () => root }] } });
    document.dispatchEvent(drop);
  }, folderTree(folder));
}

// The two ways the player chooses a folder.
const CHOOSE = {
  picked: (page, folder) => page.setInputFiles("#pick-world", folder),
  dropped: dropFolder,
};

// Answers the waits for any key until the screen shows the text.
async function enterUntil(page, text) {
  for (let i = 0; i < 5 && !(await screen(page)).includes(text); ++i) {
    await nextWait(page);
    await page.keyboard.press("Enter");
  }
  await waitForScreen(page, text);
}

const screen = (page) => page.evaluate(() => window.vartomel.screenText());

// Waits until the screen holds the text (or the test's time runs out).
async function waitForScreen(page, text) {
  await page.waitForFunction((wanted) => window.vartomel?.screenText().includes(wanted), text,
                             { polling: 20, timeout: 15000 })
    .catch(async () => assert.fail(`the screen never showed "${text}":\n${await screen(page)}`));
}

// The lines on the screen, each line that wrapped joined up again.
const logicalLines = (page) => page.evaluate(() => {
  const buffer = window.vartomel.terminal.buffer.active;
  const lines = [];
  for (let y = 0; y < buffer.length; ++y) {
    const line = buffer.getLine(y);
    if (line.isWrapped && lines.length > 0) lines[lines.length - 1] += line.translateToString();
    else lines.push(line.translateToString());
  }
  return lines.map((line) => line.trimEnd());
});

// The rows of the message panel.
async function messagePanel(page) {
  return (await screen(page)).split("\n").slice(3, 42).join("\n");
}

async function open(context, query = "") {
  const page = await context.newPage();
  page.on("pageerror", (error) => console.error("page error:", error.message));
  await page.goto(address + "game.html" + query);
  return page;
}

// From the logo through the intro to the first look of the main screen.
async function toMainScreen(page) {
  await waitForScreen(page, "textovou hru v terminálu");
  await page.keyboard.press("Enter");
  await waitForScreen(page, "Stiskni klávesu a hra začne");
  await page.keyboard.press("Enter");
  await waitForScreen(page, "Stojíš na písečné pláži");
  await waitForScreen(page, ">>");
}

async function command(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press("Enter");
}

// Waits until the page makes the function true, failing with what it waited for.
async function until(page, what, check, argument = null) {
  await page.waitForFunction(check, argument, { polling: 20, timeout: 15000 })
    .catch(() => assert.fail(`the page never showed ${what} (15 s)`));
}

// The exits panel's title as the demo sets it (texts: in its world.yaml).
const EXITS_TITLE = "Můžeš jít na";

// What the line mode says for the commands, typed in a pipe on a copy of the
// demo, up to the prompt after the last: the lines of the story and the
// prompts, without the empty lines, the lines of exits and items and the
// commands.
function lineModeStory(commands) {
  const world = mkdtempSync(path.join(os.tmpdir(), "vartomel-line-mode-"));
  try {
    cpSync(path.join(site, "worlds", "demo"), world, { recursive: true });
    const said = execFileSync(gameProgram, ["--plain", world], {
      input: commands.join("\n") + "\n", encoding: "utf8", timeout: 30000 }).split("\n");
    const sights = said.flatMap((line, at) => (line.startsWith(`${EXITS_TITLE}: `) ? [at] : []));
    assert.ok(sights.length > commands.length, "the line mode said fewer prompts than commands");
    return said.slice(0, sights[commands.length])
      .filter((line, at) => line.trim() !== "" && !line.startsWith("> ") && !sights.includes(at));
  } finally {
    rmSync(world, { recursive: true, force: true });
  }
}

describe("the page", () => {
  test("shows the logo, the intro and the main screen, and answers O", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await open(context);
    await waitForScreen(page, "textovou hru v terminálu");
    await page.keyboard.press("Enter");
    await waitForScreen(page, "Vítej ve hře VARTOMEL");
    await page.keyboard.press("Enter");
    await waitForScreen(page, "Stojíš na písečné pláži");
    for (const panel of ["Co si myslí hra", "Inventář", "Vidíš tyto věci", "Nůž"])
      assert.ok((await screen(page)).includes(panel), panel);
    assert.equal((await screen(page)).split("\n").length, 50);
    mkdirSync(path.dirname(screenshot), { recursive: true });
    await page.screenshot({ path: screenshot });

    const before = await messagePanel(page);
    await command(page, "o");
    await page.waitForFunction((old) => window.vartomel.screenText().split("\n").slice(3, 42)
      .join("\n") !== old, before, { polling: 20, timeout: 15000 });
    assert.match(await messagePanel(page), /Stojíš na písečné pláži[^]*Stojíš na písečné pláži/);
    await context.close();
  });

  test("takes Czech typed as composed text, and the help opens and closes", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await toMainScreen(page);
    // As an input method delivers it: the whole text at once.
    await page.keyboard.insertText("pro loďku");
    await page.keyboard.press("Enter");
    await waitForScreen(page, "Tvoje loďka. Dno má proražené o skálu");

    // The browser's own use of the game's keys is prevented.
    await page.evaluate(() => {
      window.keysSeen = [];
      window.addEventListener("keydown", (e) => window.keysSeen.push([e.key, e.defaultPrevented]),
                              true);
    });
    await page.keyboard.press("F1");
    await waitForScreen(page, "VARTOMEL - nápověda");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !window.vartomel.screenText().includes("VARTOMEL - nápověda"),
                               null, { polling: 20, timeout: 15000 });
    await waitForScreen(page, "Inventář");
    for (const key of ["Backspace", "PageDown", "ArrowUp", "Escape"]) await page.keyboard.press(key);
    const seen = await page.evaluate(() => window.keysSeen);
    assert.deepEqual(seen.map(([key]) => key), ["F1", "Enter", "Backspace", "PageDown", "ArrowUp",
                                                "Escape"]);
    assert.ok(seen.every(([, prevented]) => prevented), JSON.stringify(seen));
    await context.close();
  });

  test("takes the last move back with F5, and leaves Ctrl-R to the browser", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await toMainScreen(page);
    await command(page, "s");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
    // After the page's and xterm.js's own handlers: whether they kept the
    // browser from Ctrl-R (the reload itself is then kept from happening).
    await page.evaluate(() => {
      window.reloadKept = null;
      window.addEventListener("keydown", (e) => {
        if (e.key !== "r") return;
        window.reloadKept = e.defaultPrevented;
        e.preventDefault();
      });
    });
    await page.keyboard.press("Control+r");
    assert.equal(await page.evaluate(() => window.reloadKept), false);
    await page.keyboard.press("F5");
    await waitForScreen(page, "Vráceno: s");
    assert.ok((await screen(page)).split("\n")[1].includes("Vráceno: s"), "not in the CPU panel");
    const text = await screen(page);
    assert.ok(text.lastIndexOf("Stojíš na písečné pláži") > text.lastIndexOf("Brodíš se pískem"),
              text);
    await context.close();
  });

  test("keeps a saved position across a reload", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await toMainScreen(page);
    await command(page, "s");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
    await command(page, "save");
    await waitForScreen(page, "Pozice byla úspěšně uložena");
    await page.waitForFunction(() => window.vartomel.saves > 0, null, { timeout: 15000 });
    // The whole save set in one record: the packed files, the table, the
    // fingerprint of the world.
    const kept = await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open("vartomel");
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const all = request.result.transaction("saves").objectStore("saves").getAll();
        all.onsuccess = () => resolve(all.result.map((set) => Object.keys(set).sort()));
      };
    }));
    assert.deepEqual(kept, [["datasave.cfg", "datasave.wld", "hlems.kpf", "preds.kpf", "save.kpf",
                             "saveg.kpf"]]);

    await page.reload();
    await toMainScreen(page);
    assert.ok(!(await screen(page)).includes("Brodíš se pískem"));
    await command(page, "load");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
    await context.close();
  });

  // The ways a save set can fail to be stored, and the reason the CPU panel gives.
  const STORAGE_FAILURES = [
    {
      name: "the site's data cleared under the game (as the player or the browser's eviction does)",
      reason: "úložiště se zavřelo",
      fail: async (context, page) => {
        const devtools = await context.newCDPSession(page);
        await devtools.send("Storage.clearDataForOrigin",
                            { origin: new URL(address).origin, storageTypes: "all" });
        await devtools.detach();
      },
    },
    {
      name: "the storage's quota full for the next save",
      reason: "úložiště je plné",
      fail: (context, page) => page.evaluate(() => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () {
          IDBObjectStore.prototype.put = put;
          throw new DOMException("the quota is used up", "QuotaExceededError");
        };
      }),
    },
  ];
  const SKALISKA = "Pláž tu končí";
  const VRAK = "Stojíš v rozlámaném trupu";
  // Waits until the message panel shows the place last of the two.
  const placeShown = (page, place, other) => page.waitForFunction(([wanted, before]) => {
    const text = window.vartomel.screenText();
    return text.lastIndexOf(wanted) > text.lastIndexOf(before);
  }, [place, other], { polling: 20, timeout: 15000 })
    .catch(async () => assert.fail(`the screen did not show "${place}" last:\n${await screen(page)}`));

  for (const failure of STORAGE_FAILURES) {
    test(`says a save was not saved when it could not be stored: ${failure.name}`, async () => {
      const context = await browser.newContext();
      const page = await open(context);
      await toMainScreen(page);
      await command(page, "z");
      await placeShown(page, SKALISKA, VRAK);
      await command(page, "save");
      await waitForScreen(page, "Pozice byla úspěšně uložena");
      assert.equal(await page.evaluate(() => window.vartomel.saves), 1);

      await failure.fail(context, page);
      await command(page, "z");
      await placeShown(page, VRAK, SKALISKA);
      await command(page, "save");
      const notSaved = `Pozici se nepodařilo uložit: ${failure.reason}`;
      await waitForScreen(page, notSaved);
      assert.ok((await screen(page)).split("\n")[1].includes(notSaved), "not in the CPU panel");
      assert.equal(await page.evaluate(() => window.vartomel.saves), 1);
      // The failed save changed nothing: a load brings back the one before.
      await command(page, "load");
      await placeShown(page, SKALISKA, VRAK);

      // The page has opened its database again: the next save is stored,
      // and is there after a reload.
      await command(page, "z");
      await placeShown(page, VRAK, SKALISKA);
      await command(page, "save");
      await waitForScreen(page, "Pozice byla úspěšně uložena");
      assert.equal(await page.evaluate(() => window.vartomel.saves), 2);
      await page.reload();
      await toMainScreen(page);
      await command(page, "load");
      await waitForScreen(page, VRAK);
      await context.close();
    });
  }

  test("plays without IndexedDB and says once that saves last only until the page closes",
       async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
    const page = await open(context);
    await toMainScreen(page);
    assert.match(await page.textContent("#note"), /jen do zavření stránky/);
    await command(page, "s");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
    await command(page, "save");
    await waitForScreen(page, "Pozice byla úspěšně uložena");
    await page.waitForFunction(() => window.vartomel.saves > 0, null, { timeout: 15000 });
    // END, then the page offers a new game, which loads the position kept in memory.
    await command(page, "end");
    await waitForScreen(page, "Enter: hrát znovu");
    await page.keyboard.press("Enter");
    await toMainScreen(page);
    assert.ok(!(await screen(page)).includes("Brodíš se pískem"));
    await command(page, "load");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
    await context.close();
  });

  test("refuses a second tab with the same world while the first plays, then plays in it",
       async () => {
    const context = await browser.newContext();
    const first = await open(context);
    await waitForScreen(first, "textovou hru v terminálu");
    const second = await open(context);
    await waitForScreen(second, "Tato hra už běží v jiné záložce.");
    await waitForScreen(second, "jakmile ji tam ukončíš nebo záložku zavřeš");
    assert.equal(await second.evaluate(() => window.vartomel.state), "refused");
    await first.bringToFront();
    await first.keyboard.press("Enter");
    await waitForScreen(first, "Vítej ve hře VARTOMEL");
    assert.equal(await second.evaluate(() => window.vartomel.state), "refused");
    // The first tab closes: the second, waiting all along, takes the game over.
    await first.close();
    await second.bringToFront();
    await waitForScreen(second, "textovou hru v terminálu");
    await second.waitForFunction(() => window.vartomel.state === "playing", null, { timeout: 15000 })
      .catch(() => assert.fail("the second tab did not play within 15 s"));
    assert.equal(await second.textContent("#note"), "");
    await second.keyboard.press("Enter");
    await waitForScreen(second, "Vítej ve hře VARTOMEL");
    await context.close();
  });

  test("plays the demo's walkthrough typed into the page to the ending", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await playScript(page, readKeyScript("worlds/demo/walkthrough.txt"));
    assert.equal(await page.evaluate(() => window.vartomel.state), "ended");
    assert.equal(await page.evaluate(() => window.vartomel.endingReached), true);
    await waitForScreen(page, "Enter: hrát znovu");
    await context.close();
  });

  // The line view, on a phone held upright: the walkthrough played with the
  // buttons for the directions and O, the item lists for PRO, SEB and POU
  // where the thing is listed, and the keyboard for the rest.
  test("the line view plays the demo's walkthrough to its ending on a touch phone", async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true,
                                               hasTouch: true });
    const page = await open(context);
    // The screen's cells would be too small to read: the line view is shown.
    await until(page, "the line view", () => window.vartomel?.view?.() === "line");
    assert.equal(await page.isVisible("#screen"), false);
    const script = readKeyScript("worlds/demo/walkthrough.txt").map((line) => line.text);
    const used = { buttons: 0, lists: 0, typed: 0 };
    while (script.length > 0) {
      // The game waits for the page (a wait for any key, or the prompt).
      await until(page, `a wait before "${script[0]}"`,
                  () => window.vartomel.waiting !== null || window.vartomel.state !== "playing");
      assert.equal(await page.evaluate(() => window.vartomel.state), "playing",
                   `the game ended before "${script[0]}"`);
      const line = script.shift();
      const [verb, object] = line.split(" ");
      const item = object && page.locator(`.lv-item`).filter({ hasText: new RegExp(`^${object}`, "i") });
      if (!object && await page.isVisible(`[data-button="${line.toUpperCase()}"]`)) {
        await page.tap(`[data-button="${line.toUpperCase()}"]`);
        ++used.buttons;
      } else if (item && ["pro", "seb", "pou"].includes(verb) && (await item.count()) > 0) {
        await item.first().tap();
        const button = page.locator(`.lv-verbs:not([hidden]) [data-verb="${verb.toUpperCase()}"]`);
        await button.tap();
        assert.match(await page.inputValue(".lv-input"), new RegExp(`^${verb} ${object}`, "i"));
        await page.tap(".lv-send");
        ++used.lists;
      } else {
        await page.fill(".lv-input", line);
        await page.tap(".lv-send");
        ++used.typed;
      }
    }
    // The ending's own waits for any key are answered with Enter.
    while (await page.evaluate(() => window.vartomel.state) === "playing") {
      await until(page, "a wait after the walkthrough",
                  () => window.vartomel.waiting !== null || window.vartomel.state !== "playing");
      if (await page.evaluate(() => window.vartomel.waiting?.cursorVisible === false)) await page.tap(".lv-send");
      else break;
    }
    await until(page, "the ending", () => window.vartomel.state === "ended");
    assert.equal(await page.evaluate(() => window.vartomel.endingReached), true);
    assert.ok(used.buttons > 20 && used.lists > 5, JSON.stringify(used));
    const text = await page.evaluate(() => window.vartomel.lineText());
    assert.match(text, /^> zvonit$/m);
    // The choice is kept: the screen, once chosen, is there after a reload.
    await page.tap("#view-toggle");
    assert.equal(await page.evaluate(() => window.vartomel.view()), "screen");
    await page.reload();
    await until(page, "the screen view after the reload", () => window.vartomel?.view?.() === "screen");
    await context.close();
  });

  test("the line view's F-keys take back, help and save, and the screen loads the save", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await until(page, "the page's views", () => window.vartomel?.setView);
    await page.evaluate(() => window.vartomel.setView("line"));
    const said = (text) => until(page, `"${text}" in the line view`,
                                 (t) => window.vartomel.lineText().includes(t), text);
    const step = async (what, act) => {
      await until(page, `a wait before ${what}`, () => window.vartomel.waiting !== null);
      await act();
    };
    const send = (line) => step(`"${line}"`, () => page.evaluate((text) => window.vartomel.send(text), line));
    const tap = (button) => step(button, () => page.click(`[data-button="${button}"]`));
    await send("");
    await send("s");
    await said("Brodíš se pískem");
    await tap("F5");
    await said("Vráceno: s");
    await send("s");
    await tap("F1");
    await said("VARTOMEL - nápověda");
    await send("");
    await tap("F2");
    await said("Pozice byla úspěšně uložena");
    await until(page, "the save kept", () => window.vartomel.saves > 0);
    await page.evaluate(() => window.vartomel.setView("screen"));
    await page.reload();
    await toMainScreen(page);
    await command(page, "load");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
    await context.close();
  });

  // The screen at five sizes, from a small phone to 4K: every row has room
  // for the font's whole box (where the háček of a capital reaches), as the
  // renderer measures its line, and the háček of "Čas hry" in the top row
  // is drawn whole, as the font draws it on a canvas of its own.
  for (const [width, height] of [[320, 568], [390, 844], [800, 600], [1280, 900], [3840, 2160]]) {
    test(`draws the top row's accents whole at ${width}×${height}`, async () => {
      const context = await browser.newContext({ viewport: { width, height } });
      await context.addInitScript(() => localStorage.setItem("vartomel.view", "screen"));
      const page = await open(context);
      await toMainScreen(page);
      await waitForScreen(page, "Čas hry");
      const cell = await page.evaluate(() => {
        const terminal = window.vartomel.terminal;
        const { device } = terminal._core._renderService.dimensions;
        const font = `${terminal.options.fontSize * devicePixelRatio}px "Vartomel Mono"`;
        const context2d = document.createElement("canvas").getContext("2d");
        context2d.font = font;
        const box = context2d.measureText("Č");
        document.getElementById("screen").scrollTo(1e6, 0);
        const screen = terminal.element.querySelector(".xterm-screen").getBoundingClientRect();
        const column = window.vartomel.screenText().split("\n")[0].indexOf("Č");
        return { line: device.cell.height, fontBox: box.fontBoundingBoxAscent + box.fontBoundingBoxDescent,
                 x: Math.round(screen.left + column * device.cell.width), y: Math.round(screen.top),
                 width: device.cell.width, font };
      });
      assert.ok(cell.line >= Math.ceil(cell.fontBox - 0.01),
                `a row of ${cell.line} px is lower than the font's box of ${cell.fontBox} px`);
      // The rows of the cell with any ink, from the screenshot and from the
      // font drawn alone.
      const shot = await page.screenshot({ clip: { x: cell.x, y: cell.y, width: cell.width, height: cell.line } });
      const [drawn, alone] = await page.evaluate(async ({ png, font, line }) => {
        const image = new Image();
        image.src = `data:image/png;base64,${png}`;
        await image.decode();
        const inked = (canvas) => {
          const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
          const background = data.slice(data.length - 4, data.length - 1);
          const rows = [];
          for (let y = 0; y < canvas.height; ++y) {
            let ink = 0;
            for (let x = 0; x < canvas.width; ++x) {
              const at = (y * canvas.width + x) * 4;
              ink += Math.abs(data[at] - background[0]) + Math.abs(data[at + 1] - background[1]) +
                     Math.abs(data[at + 2] - background[2]) > 120 ? 1 : 0;
            }
            rows.push(ink > 0);
          }
          return rows;
        };
        const shotCanvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
        shotCanvas.getContext("2d").drawImage(image, 0, 0);
        const own = Object.assign(document.createElement("canvas"), { width: image.width, height: line * 2 });
        const context2d = own.getContext("2d");
        context2d.fillStyle = "#000";
        context2d.fillRect(0, 0, own.width, own.height);
        context2d.fillStyle = "#fff";
        context2d.font = font;
        context2d.textBaseline = "middle";
        context2d.fillText("Č", 0, line);
        return [inked(shotCanvas), inked(own)];
      }, { png: shot.toString("base64"), font: cell.font, line: cell.line });
      // The háček is the rows of ink before the first gap under it.
      const accent = (rows) => {
        const first = rows.indexOf(true);
        const gap = rows.indexOf(false, first);
        return first < 0 || gap < 0 || !rows.slice(gap).includes(true) ? 0 : gap - first;
      };
      assert.equal(accent(drawn), accent(alone),
                   `the háček drawn ${JSON.stringify(drawn.map(Number))}, alone ${JSON.stringify(alone.map(Number))}`);
      await context.close();
    });
  }

  test("A+ and A− make the screen's font larger and smaller, and the size is kept", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(() => localStorage.setItem("vartomel.view", "screen"));
    const page = await open(context);
    await waitForScreen(page, "textovou hru v terminálu");
    const size = () => page.evaluate(() => window.vartomel.terminal.options.fontSize);
    const fitted = await size();
    await page.click("#font-larger");
    await page.click("#font-larger");
    const larger = await size();
    assert.ok(larger > fitted, `${larger} after A+ A+, ${fitted} fitted`);
    await page.reload();
    await waitForScreen(page, "textovou hru v terminálu");
    await until(page, "the size kept", (wanted) => window.vartomel.terminal.options.fontSize === wanted, larger);
    for (let i = 0; i < 3; ++i) await page.click("#font-smaller");
    assert.ok((await size()) < fitted, `${await size()} after A− thrice, ${fitted} fitted`);
    await context.close();
  });

  test("the screen reader hears what the line mode says, and the exits open", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await until(page, "the page's views", () => window.vartomel?.setScreenReader);
    await page.evaluate(() => window.vartomel.setScreenReader(true));
    const commands = readKeyScript("worlds/demo/walkthrough.txt").slice(0, 10).map((line) => line.text);
    // As the headless player answers: Enter where any key will do, the next
    // command at the prompt.
    for (let i = 0; ; ) {
      const wait = await nextWait(page);
      assert.ok(wait, "the game ended before the prompt after the tenth command");
      if (!wait.cursorVisible) await page.keyboard.press("Enter");
      else if (i < commands.length) await page.evaluate((line) => window.vartomel.send(line), commands[i++]);
      else break;
    }
    const heard = await page.evaluate(() => window.vartomel.liveText());
    assert.deepEqual(heard.split("\n"), lineModeStory(commands));
    for (const never of ["00:00", "═", "Dekompresuji"]) assert.ok(!heard.includes(never), never);
    assert.equal(await page.textContent("#exits-text"), `${EXITS_TITLE}: J V Z`);
    assert.equal(await page.getAttribute("#reader-live", "aria-live"), "polite");
    await context.close();
  });

  test("works from a sub-path of the server", async () => {
    const parent = spawn(process.execPath, [path.resolve("web/serve.mjs"), path.dirname(site), "0"]);
    try {
      const root = await new Promise((resolve) =>
        parent.stdout.once("data", (data) => resolve(data.toString().trim())));
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(root + path.basename(site) + "/?world=worlds/demo");
      await toMainScreen(page);
      await context.close();
    } finally {
      parent.kill();
    }
  });

  test("plays a world folder the player picks", async () => {
    const picked = buildWorld("save-and-load", path.join(folders, "picked", "sklep"));
    const context = await browser.newContext();
    const page = await open(context);
    await waitForScreen(page, "textovou hru v terminálu");
    await page.setInputFiles("#pick-world", picked);
    await page.waitForFunction(() => document.title === "Vartomel: sklep", null, { timeout: 15000 });
    await enterUntil(page, "Sklep.");
    await context.close();
  });

  // What is still loading when the next world is chosen: the page's own
  // world (its files held back), or a world chosen before it (its module
  // held back).
  const FIRST_LOADING = [
    {
      name: "the page's own world",
      hold: "**/worlds/demo/**",
      open: async (context, hold) => {
        await hold();
        return open(context);
      },
      chooseFirst: async (page, choose) => choose(),
    },
    {
      name: "a world chosen before",
      hold: "**/vartomel.wasm",
      open: async (context, hold) => {
        const page = await open(context);
        await waitForScreen(page, "textovou hru v terminálu");
        await hold();
        return page;
      },
      chooseFirst: async (page, choose) => {
        await choose();
        await page.waitForFunction(() => document.title === "Vartomel: les", null, { timeout: 15000 });
      },
    },
  ];
  for (const how of Object.keys(CHOOSE)) {
    for (const first of FIRST_LOADING) {
      test(`plays only the world ${how} last when two are ${how} while ${first.name} loads`, async () => {
        const les = buildWorld("movement-way-out", path.join(folders, how, "les"));
        const sklep = buildWorld("save-and-load", path.join(folders, how, "sklep"));
        const context = await browser.newContext();
        let release;
        const held = new Promise((resolve) => (release = resolve));
        let holding = 0;
        const hold = () => context.route(first.hold, async (route) => {
          ++holding;
          await held;
          await route.continue();
        });
        const page = await first.open(context, hold);
        await first.chooseFirst(page, () => CHOOSE[how](page, les));
        await page.waitForFunction(() => window.vartomel.state === "loading");
        // The page asks for what is held back a moment after it starts loading.
        for (const until = Date.now() + 15000; holding === 0 && Date.now() < until;)
          await new Promise((resolve) => setTimeout(resolve, 10));
        assert.ok(holding > 0, `nothing was held back (${first.hold}) within 15 s`);
        await CHOOSE[how](page, sklep);
        release();
        await page.waitForFunction(() => document.title === "Vartomel: sklep", null, { timeout: 15000 });
        await enterUntil(page, "Sklep.");
        assert.equal((await heldLocks(page)).length, 1, "more than one game runs");
        // The keys are the one game's, and its screen is its own.
        await command(page, "pro sud");
        await waitForScreen(page, "Sud je prazdny.");
        const shown = await screen(page);
        for (const other of ["Les.", "textovou hru v terminálu"]) assert.ok(!shown.includes(other), other);
        assert.equal((await heldLocks(page)).length, 1, "more than one game runs");
        // Played again, it is the world chosen last.
        await command(page, "end");
        await waitForScreen(page, "Enter: hrát znovu");
        assert.deepEqual(await heldLocks(page), []);
        await page.keyboard.press("Enter");
        await enterUntil(page, "Sklep.");
        assert.equal(await page.evaluate(() => document.title), "Vartomel: sklep");
        await context.close();
      });
    }
  }

  // A folder's world is the files at its top; a nested folder is not read.
  const NESTED = [
    {
      name: "another world in a nested folder is not played",
      make: (folder) => {
        buildWorld("save-and-load", folder);
        buildWorld("movement-way-out", path.join(folder, "stary"));
        return folder;
      },
      shows: "Sklep.",
    },
    {
      name: "a world only in a nested folder is no world",
      make: (folder) => {
        rmSync(folder, { recursive: true, force: true });
        buildWorld("save-and-load", path.join(folder, "sklep"));
        writeFileSync(path.join(folder, "poznamky.txt"), "nic\n");
        return folder;
      },
      says: "Ve složce „obal“ nejsou soubory světa: vyber složku, do které svět postavil " +
            "příkaz vartomel-world build.",
    },
    {
      name: "a world source is no world",
      make: (folder) => {
        rmSync(folder, { recursive: true, force: true });
        cpSync("tests/scenarios/save-and-load/world", folder, { recursive: true });
        return folder;
      },
      says: "Tahle složka je zdroj světa, ne postavený svět: postav ho příkazem " +
            "vartomel-world build obal -o CÍL a otevři složku CÍL.",
    },
  ];
  for (const how of Object.keys(CHOOSE)) {
    for (const nested of NESTED) {
      test(`reads a folder ${how}: ${nested.name}`, async () => {
        const folder = nested.make(path.join(folders, `nested-${how}`, "obal"));
        const context = await browser.newContext();
        const page = await open(context);
        await waitForScreen(page, "textovou hru v terminálu");
        await CHOOSE[how](page, folder);
        if (nested.shows) {
          await page.waitForFunction(() => document.title === "Vartomel: obal", null, { timeout: 15000 });
          await enterUntil(page, nested.shows);
          assert.ok(!(await screen(page)).includes("Les."));
        } else {
          await page.waitForFunction((text) => document.getElementById("note").textContent === text,
                                     nested.says, { timeout: 15000 });
          // The game in play plays on.
          assert.equal(await page.evaluate(() => window.vartomel.state), "playing");
          await page.keyboard.press("Enter");
          await waitForScreen(page, "Vítej ve hře VARTOMEL");
        }
        await context.close();
      });
    }
  }

  // A world the page could not fetch is said, and nothing is played.
  const FETCH_FAILURES = [
    {
      name: "a file the server fails",
      query: "",
      route: (context) => context.route("**/worlds/demo/logo.kpf",
                                        (route) => route.fulfill({ status: 500, body: "" })),
      says: /^Svět se nepodařilo načíst: logo\.kpf \(500\b/,
    },
  ];
  for (const failure of FETCH_FAILURES) {
    test(`says a world could not be fetched: ${failure.name}`, async () => {
      const context = await browser.newContext();
      await failure.route(context);
      const page = await open(context, failure.query);
      await page.waitForFunction(() => window.vartomel?.state === "failed", null, { timeout: 15000 });
      assert.match(await page.textContent("#note"), failure.says);
      assert.match(await page.evaluate(() => window.vartomel.failure), failure.says);
      assert.ok((await screen(page)).includes("Svět se nepodařilo načíst"), await screen(page));
      assert.deepEqual(await heldLocks(page), []);
      await context.close();
    });
  }

  // A world the page cannot play, said in Czech with what to do, and the
  // demo offered in its place (the button, or Enter).
  const NOT_PLAYABLE = [
    {
      name: "a missing world",
      world: "worlds/nikde",
      make: () => {},
      says: "Na adrese worlds/nikde není žádný svět: zkontroluj adresu, nebo do té složky svět " +
            "postav příkazem vartomel-world build ZDROJ -o SLOŽKA.",
      take: (page) => page.click("#demo"),
    },
    {
      name: "a world source",
      world: `worlds/${sourceName}`,
      make: (folder) => cpSync("worlds/demo", folder, { recursive: true }),
      says: `Tahle složka je zdroj světa, ne postavený svět: postav ho příkazem vartomel-world ` +
            `build worlds/${sourceName} -o CÍL a otevři složku CÍL.`,
      take: (page) => page.keyboard.press("Enter"),
    },
    {
      name: "an unpacked world",
      world: `worlds/${unpackedName}`,
      make: (folder) => {
        buildWorld("save-and-load", folder);
        execFileSync(worldTool, ["unpack", folder]);
        for (const name of readdirSync(folder))
          if (!name.endsWith(".dta")) rmSync(path.join(folder, name));
      },
      says: `Ve složce „worlds/${unpackedName}“ jsou jen rozbalené soubory světa: zabal je ` +
            `příkazem vartomel-world pack worlds/${unpackedName}, nebo svět postav ze zdroje ` +
            `příkazem vartomel-world build.`,
      take: (page) => page.click("#demo"),
    },
  ];
  for (const world of NOT_PLAYABLE) {
    test(`says what to do with ${world.name}, and offers the demo`, async () => {
      const folder = path.join(site, world.world);
      rmSync(folder, { recursive: true, force: true });
      world.make(folder);
      const context = await browser.newContext();
      const page = await open(context, `?world=${world.world}`);
      await page.waitForFunction(() => window.vartomel?.state === "failed", null, { timeout: 15000 })
        .catch(() => assert.fail(`the page did not fail within 15 s:\n${world.name}`));
      assert.equal(await page.textContent("#note"), world.says);
      assert.ok((await logicalLines(page)).some((line) => line.includes(world.says)),
                `the message is not on the screen:\n${await screen(page)}`);
      assert.ok(await page.isVisible("#demo"), "no demo button");
      await world.take(page);
      await page.waitForURL(/game\.html\?world=worlds\/demo$/, { timeout: 15000 });
      await waitForScreen(page, "textovou hru v terminálu");
      await context.close();
    });
  }

  test("asks the server for no file the demo lacks, and is named by its title", async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const failed = [];
    page.on("response", (response) => {
      if (response.status() >= 400) failed.push(`${response.status()} ${response.url()}`);
    });
    await page.goto(address + "game.html");
    await toMainScreen(page);
    assert.deepEqual(failed, []);
    assert.equal(await page.title(), "Vartomel: Racčí ostrov");
    assert.equal(await page.textContent("#world-name"), "Vartomel: Racčí ostrov");
    await context.close();
  });

  test("shows the runtime error of a damaged world", async () => {
    rmSync(damaged, { recursive: true, force: true });
    cpSync(path.join(site, "worlds", "demo"), damaged, { recursive: true });
    // A zero-run table that does not fit its packed file.
    writeFileSync(path.join(damaged, "data.cfg"), Buffer.alloc(45, 0xff));
    const context = await browser.newContext();
    const page = await open(context, `?world=worlds/${damagedName}`);
    // The world is unpacked once the logo has been shown.
    await waitForScreen(page, "textovou hru v terminálu");
    await page.keyboard.press("Enter");
    await waitForScreen(page, "runtime error");
    assert.equal(await page.evaluate(() => window.vartomel.state), "failed");
    await waitForScreen(page, "Hra se světem skončila chybou: jeho soubory jsou asi poškozené.");
    await waitForScreen(page, "Enter: hrát ukázkový svět");
    assert.ok(await page.isVisible("#demo"), "no demo button");
    assert.match(await screen(page), /vartomel: runtime error 201 .* data\.cfg/);
    // Whole, wrapped over as many rows as it takes.
    const failure = await page.evaluate(() => window.vartomel.failure);
    assert.ok(`vartomel: ${failure}`.length > 80, failure);
    assert.ok((await logicalLines(page)).includes(`vartomel: ${failure}`),
              `the message is not shown whole:\n${await screen(page)}`);
    await context.close();
  });

  test("lists the site's worlds in the gallery, and each card opens its world", async () => {
    // A site of its own: the built one's files, and two worlds of which one
    // gives a title and one is named by its folder.
    const gallerySite = path.join(folders, "gallery-site");
    mkdirSync(path.join(gallerySite, "worlds"), { recursive: true });
    for (const name of readdirSync(site))
      if (name !== "worlds" && !name.startsWith("worlds.json"))
        symlinkSync(path.join(site, name), path.join(gallerySite, name));
    symlinkSync(path.join(site, "worlds", "demo"), path.join(gallerySite, "worlds", "demo"));
    const source = path.join(folders, "sklep-source");
    cpSync("tests/scenarios/save-and-load/world", source, { recursive: true });
    writeFileSync(path.join(source, "world.yaml"),
                  "title: Sklep se sudem\n" + readFileSync(path.join(source, "world.yaml"), "utf8"));
    execFileSync(worldTool, ["build", source, "-o", path.join(gallerySite, "worlds", "sklep")]);
    writeFileSync(path.join(gallerySite, "worlds.json"), '["worlds/demo", "worlds/sklep"]\n');
    const { child, at } = await serve(gallerySite);
    try {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(at);
      await page.waitForFunction(() => window.vartomelGallery?.state === "ready", null,
                                 { timeout: 15000 })
        .catch(() => assert.fail("the gallery was not ready within 15 s"));
      const cards = await page.$$eval(".card", (links) => links.map((link) => ({
        title: link.querySelector("h2").textContent,
        href: link.getAttribute("href"),
        logo: link.querySelector("pre").textContent,
        intro: link.querySelector("p").textContent,
      })));
      assert.deepEqual(cards.map(({ title, href }) => [title, href]), [
        ["Racčí ostrov", "game.html?world=worlds/demo"],
        ["Sklep se sudem", "game.html?world=worlds/sklep"],
      ]);
      assert.match(cards[0].intro, /^Vítej ve hře VARTOMEL\. Ráno jsi vyplul z Rybné/);
      assert.ok(cards[0].logo.includes("textovou hru v terminálu"), cards[0].logo);
      const OPENED = [
        { card: 0, title: "Vartomel: Racčí ostrov",
          reach: (page) => waitForScreen(page, "textovou hru v terminálu") },
        { card: 1, title: "Vartomel: Sklep se sudem", reach: (page) => enterUntil(page, "Sklep.") },
      ];
      for (const opened of OPENED) {
        await page.click(`.card >> nth=${opened.card}`);
        await page.waitForFunction((title) => document.title === title, opened.title,
                                   { timeout: 15000 })
          .catch(() => assert.fail(`the card did not open "${opened.title}" within 15 s`));
        await opened.reach(page);
        // The way back to the gallery.
        await page.click("#gallery");
        await page.waitForFunction(() => window.vartomelGallery?.state === "ready", null,
                                   { timeout: 15000 })
          .catch(() => assert.fail("the way back did not lead to the gallery within 15 s"));
      }
      // A link of the time when the game was index.html plays its world.
      await page.goto(at + "index.html?world=worlds/sklep");
      await page.waitForURL(/game\.html\?world=worlds\/sklep$/, { timeout: 15000 });
      await context.close();
    } finally {
      child.kill();
    }
  });

  // The server sends what the browser accepts: brotli, gzip, or the file.
  const ENCODINGS = [
    { accept: "gzip, deflate, br", encoding: "br", unpack: brotliDecompressSync },
    { accept: "gzip", encoding: "gzip", unpack: gunzipSync },
    { accept: "identity", encoding: undefined, unpack: (bytes) => bytes },
  ];
  test("serves the site's files compressed as the browser accepts them", async () => {
    const get = (file, accept) => new Promise((resolve, reject) => {
      const request = httpRequest(new URL(file, address), { headers: { "Accept-Encoding": accept } },
                                  (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
      });
      request.setTimeout(15000, () => request.destroy(new Error(`${file} not served within 15 s`)));
      request.on("error", reject);
      request.end();
    });
    // One file with its compressed copies beside it, one without.
    for (const file of ["vartomel.wasm", "worlds/demo/world.json", `worlds/${damagedName}/data.cfg`]) {
      const local = path.join(site, file);
      mkdirSync(path.dirname(local), { recursive: true });
      if (file.includes(damagedName)) writeFileSync(local, "not compressed beforehand\n");
      for (const { accept, encoding, unpack } of ENCODINGS) {
        const { headers, body } = await get(file, accept);
        assert.equal(headers["content-encoding"], encoding, `${file} for ${accept}`);
        assert.ok(unpack(body).equals(readFileSync(local)), `${file} for ${accept}`);
      }
    }
  });
});
