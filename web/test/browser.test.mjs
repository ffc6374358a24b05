// The web page in headless Chromium (Debian's chromium, driven by
// playwright-core): the demo world from the logo to the main screen, typing,
// composed Czech text, the help, F5 taking a move back, a save kept across
// a reload, a save the browser did not keep, a second tab refused, a damaged
// world's runtime error, worlds picked and dropped (quickly one after another, and with
// nested folders) and worlds the page could not fetch. The screen is read
// from the emulator's buffer (window.vartomel.screenText()).
//   VARTOMEL_SITE=build/web/site node --test web/test/browser.test.mjs
// The browser is the chromium on PATH, or VARTOMEL_CHROMIUM; worlds are built
// with build/release/bin/vartomel-world, or VARTOMEL_WORLD_TOOL.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { readKeyScript } from "./key-script.mjs";

const site = path.resolve(process.env.VARTOMEL_SITE ?? "build/web/site");
const screenshot = path.resolve(site, "..", "main-screen.png");
// Served from the site, under a name of this run's own.
const damagedName = `test-damaged-${process.pid}`;
const damaged = path.join(site, "worlds", damagedName);
const worldTool = path.resolve(process.env.VARTOMEL_WORLD_TOOL ?? "build/release/bin/vartomel-world");

function chromiumPath() {
  if (process.env.VARTOMEL_CHROMIUM) return process.env.VARTOMEL_CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
    .toString().trim();
}

let server;
let address;
let browser;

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
  rmSync(damaged, { recursive: true, force: true });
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
  await page.goto(address + query);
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

// The key names of a key script (as vartomel-page-keys lists them) as
// Playwright names the keys, where the two differ.
const PLAYWRIGHT_KEYS = {
  Esc: "Escape", Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
  PgUp: "PageUp", PgDn: "PageDown", Ins: "Insert", Del: "Delete",
};

// The next wait for a key, or the game's end.
async function nextWait(page) {
  await page.waitForFunction(() => {
    const { state, waiting } = window.vartomel ?? {};
    return state === "playing" ? waiting !== null : state !== undefined && state !== "loading";
  }, null, { polling: 10, timeout: 15000 });
  return page.evaluate(() => window.vartomel.waiting);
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

  test("takes the last move back with F5, and the browser does not reload", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    await toMainScreen(page);
    await command(page, "s");
    await waitForScreen(page, "Brodíš se pískem mezi dunami");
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

  test("refuses a second tab with the same world, and the first plays on", async () => {
    const context = await browser.newContext();
    const first = await open(context);
    await waitForScreen(first, "textovou hru v terminálu");
    const second = await open(context);
    await waitForScreen(second, "Tato hra už běží v jiné záložce.");
    assert.equal(await second.evaluate(() => window.vartomel.state), "refused");
    await first.bringToFront();
    await first.keyboard.press("Enter");
    await waitForScreen(first, "Vítej ve hře VARTOMEL");
    await context.close();
  });

  test("plays the demo's walkthrough typed into the page to the ending", async () => {
    const context = await browser.newContext();
    const page = await open(context);
    const script = readKeyScript("worlds/demo/walkthrough.txt");
    // As the headless player answers: Enter where any key will do, unless
    // the next line names keys; at the prompt the next line.
    for (let wait = await nextWait(page); wait; wait = await nextWait(page)) {
      if (!wait.cursorVisible && !script[0]?.namesKeys) {
        await page.keyboard.press("Enter");
        continue;
      }
      const line = script.shift();
      assert.ok(line, "the walkthrough ended before the game did");
      if (line.namesKeys) {
        for (const name of line.keys) await page.keyboard.press(PLAYWRIGHT_KEYS[name] ?? name);
      } else {
        await page.keyboard.insertText(line.text);
        await page.keyboard.press("Enter");
      }
    }
    assert.equal(await page.evaluate(() => window.vartomel.state), "ended");
    assert.equal(await page.evaluate(() => window.vartomel.endingReached), true);
    await waitForScreen(page, "Enter: hrát znovu");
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
      says: "Ve složce „obal“ nejsou soubory světa.",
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
    {
      name: "an address with no world",
      query: "?world=worlds/nikde",
      route: async () => {},
      says: /^Svět se nepodařilo načíst: na adrese \/worlds\/nikde\/ nejsou soubory světa$/,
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
    assert.match(await screen(page), /vartomel: runtime error 201 .* data\.cfg/);
    // Whole, wrapped over as many rows as it takes.
    const failure = await page.evaluate(() => window.vartomel.failure);
    assert.ok(`vartomel: ${failure}`.length > 80, failure);
    assert.ok((await logicalLines(page)).includes(`vartomel: ${failure}`),
              `the message is not shown whole:\n${await screen(page)}`);
    await context.close();
  });
});
