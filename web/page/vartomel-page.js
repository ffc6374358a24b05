// The web page of vartomel: the game (vartomel.js, the engine compiled to
// WebAssembly) drawn into xterm.js by the terminal renderer's own bytes, the
// page's keys handed to the game's key wait, the world's files fetched from
// the server or taken from a folder the player picks or drops, and the saved
// position kept in IndexedDB. The game in play is one session object; the
// worlds chosen are played one after another, the last chosen winning.
//
// window.vartomel is what scripts and the tests read the game through:
//   screenText()  the 50 rows of the screen as lines of text
//   state         "loading", "playing", "ended", "refused" or "failed"
//   frames, firstFrameAt, lastKeyToFrame  (performance.now() milliseconds)
//   saves         how many save sets this page has stored
//   failure       the message of the runtime error that ended the game, or
//                 of a world that could not be read (state "failed")
//   waiting       while the game waits for a key: { cursorVisible } (a wait
//                 with the cursor hidden is one for any key)
//   endingReached the hero walked out of the world
// and, from page-views.js, view(), setView("line"|"screen"), send(line),
// lineText(), setScreenReader(on), liveText(), lineFirstFrameAt.
//
// A game published as one file (web/page/publish-boot.js) brings its world
// and the engine's wasm as window.vartomelPublished, which the page plays
// instead of fetching them.
import { Terminal } from "./xterm/xterm.mjs";
import { WebglAddon } from "./xterm/addon-webgl.mjs";
import {
  DEMO, WorldError, failedWorldText, fetchWorld, folderProblem, folderTitle,
} from "./world-errors.js";
import { setUpViews } from "./page-views.js";

const COLUMNS = 80;
const ROWS = 50;
// The PC's 16 colours (VGA), in the order of the ANSI colour numbers.
const VGA = [
  "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
  "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
];
const TEXTS = {
  otherTab: "Tato hra už běží v jiné záložce.",
  waitingForTab: "Začne tady, jakmile ji tam ukončíš nebo záložku zavřeš.",
  noStorage: "Prohlížeč nedovolil ukládat: uložená pozice vydrží jen do zavření stránky.",
  again: "Enter: hrát znovu",
  demoInstead: "Enter: hrát ukázkový svět",
  dropHere: "Pusť složku se světem na stránku.",
  notSaved: "Pozici se nepodařilo uložit",
  noPublishedWorld: "V tomto souboru není žádný svět.",
};
const published = window.vartomelPublished;
const DATA_DIR = "/world/";

const page = {
  state: "loading",
  frames: 0,
  firstFrameAt: 0,
  lastKeyToFrame: 0,
  saves: 0,
  failure: "",
  waiting: null,
  endingReached: false,
  screenText,
};
window.vartomel = page;

const screenElement = document.getElementById("screen");
const note = document.getElementById("note");
const againButton = document.getElementById("again");
const demoButton = document.getElementById("demo");

const terminal = new Terminal({
  cols: COLUMNS,
  rows: ROWS,
  fontFamily: '"Vartomel Mono", "DejaVu Sans Mono", monospace',
  fontSize: 16,
  lineHeight: 1,
  letterSpacing: 0,
  scrollback: 0,
  cursorBlink: true,
  cursorStyle: "underline",
  customGlyphs: true,
  drawBoldTextInBrightColors: false,
  theme: {
    background: VGA[0],
    foreground: VGA[7],
    cursor: VGA[7],
    black: VGA[0], red: VGA[1], green: VGA[2], yellow: VGA[3],
    blue: VGA[4], magenta: VGA[5], cyan: VGA[6], white: VGA[7],
    brightBlack: VGA[8], brightRed: VGA[9], brightGreen: VGA[10], brightYellow: VGA[11],
    brightBlue: VGA[12], brightMagenta: VGA[13], brightCyan: VGA[14], brightWhite: VGA[15],
  },
});

page.terminal = terminal;

// The screen and the line view; what either sends goes to the game in play.
const views = setUpViews({
  page, terminal, screenElement,
  game: {
    sendKeys: (text) => {
      if (page.state === "playing") current?.type(text);
      else if (text === "\r") playAgain();
    },
    sendLine: (line) => {
      if (page.state === "playing") current?.typeLine(line);
      else if (line === "") playAgain();
    },
    functionKey: (n) => current?.functionKey(n) ?? "",
    wake: () => current?.wake(),
  },
});

function screenText() {
  const buffer = terminal.buffer.active;
  const rows = [];
  for (let y = 0; y < terminal.rows; ++y)
    rows.push(buffer.getLine(buffer.viewportY + y)?.translateToString(true) ?? "");
  return rows.join("\n");
}

function say(text) {
  note.textContent = text;
}

// ---- the screen ----

// The WebGL renderer draws the frame lines joined; the DOM renderer, which
// xterm.js falls back to, breaks them at every row.
function useWebgl() {
  try {
    const webgl = new WebglAddon();
    webgl.onContextLoss(() => webgl.dispose());
    terminal.loadAddon(webgl);
    page.renderer = "webgl";
  } catch {
    page.renderer = "dom";
  }
}

// ---- keys ----

// When the last key was typed, for the time from a key to its frame.
let keyAt = 0;

terminal.onData((data) => {
  if (page.state === "ended" || page.state === "failed") {
    if (data === "\r") (demoButton.hidden ? playAgain : playDemo)();
    return;
  }
  if (page.state !== "playing") return;
  if (!keyAt) keyAt = performance.now();
  current?.type(data);
});

// The game's keys are the game's while the screen has the focus: F1 is not
// the browser's help, Backspace not "back", the arrows and page keys do not
// scroll the page.
const GAME_KEYS = new Set([
  "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown", "Home", "End",
  "Enter", "Backspace", "Escape", "Tab", "Insert", "Delete",
]);
window.addEventListener("keydown", (event) => {
  if (!terminal.element?.contains(document.activeElement)) return;
  if (GAME_KEYS.has(event.key) || /^F([1-9]|10)$/.test(event.key)) event.preventDefault();
}, true);
// Ctrl-R reloads the page, as in any other (F5 is the game's take-back).
terminal.attachCustomKeyEventHandler((event) =>
  !(event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === "r"));

// ---- saves ----

// How long a save may wait for the database before it counts as failed.
const SAVE_DEADLINE_MS = 10000;

// The name of a failed save, as the game words it (web/page_saves.cpp).
function failureName(error) {
  switch (error?.name) {
    case "QuotaExceededError":
      return "full";
    // The connection closed under the page, as when the site's data was
    // cleared or evicted: a transaction is refused or aborted.
    case "InvalidStateError":
    case "AbortError":
    case "NotFoundError":
    case "TransactionInactiveError":
    case "ClosedError":
      return "closed";
    case "TimeoutError":
      return "unanswered";
    default:
      return "failed";
  }
}

const failure = (name, message) => Object.assign(new Error(message), { name });

// The saved positions, by a hash of the world's files; in IndexedDB, or
// in memory where the browser offers none (a private window). A save set
// is stored whole in one transaction, or not at all. A connection that
// failed a save (closed by the browser, a quota, a transaction that does
// not end) is dropped, and a new one is opened for the next.
async function openSaves() {
  const memory = new Map();
  const inMemory = {
    lasting: false,
    get: async (key) => memory.get(key),
    put: async (key, files) => void memory.set(key, files),
  };
  const openDatabase = () => new Promise((resolve, reject) => {
    const request = indexedDB.open("vartomel", 1);
    let givenUp = false;
    request.onupgradeneeded = () => request.result.createObjectStore("saves");
    request.onsuccess = () => {
      const database = request.result;
      if (givenUp) {
        database.close();
        return;
      }
      // Closed by the browser (the site's data cleared or evicted) or for
      // another tab's newer version: what it held is gone or out of date.
      database.onclose = database.onversionchange = () => {
        database.lost = true;
        database.close();
      };
      resolve(database);
    };
    request.onerror = () => reject(request.error);
    // Another tab holds an older version open: the opening is given up.
    request.onblocked = () => {
      givenUp = true;
      reject(failure("TimeoutError", "blocked by another tab"));
    };
  });
  // A promise of the connection the next transaction uses.
  let connection;
  try {
    connection = Promise.resolve(await openDatabase());
  } catch {
    return inMemory;
  }
  navigator.storage?.persist?.().catch(() => {});
  const reopen = () => {
    connection.then((database) => database.close(), () => {});
    connection = openDatabase();
    // A failed opening fails the next save, which opens again.
    connection.catch(() => {});
  };
  const run = async (mode, work) => {
    const database = await connection;
    if (database.lost) throw failure("ClosedError", "the database connection was closed");
    return new Promise((resolve, reject) => {
      const transaction = database.transaction("saves", mode);
      const request = work(transaction.objectStore("saves"));
      const timer = setTimeout(() => {
        reject(failure("TimeoutError", "the transaction did not end"));
        try {
          transaction.abort();
        } catch {
          // ended meanwhile
        }
      }, SAVE_DEADLINE_MS);
      const end = (settle) => (value) => {
        clearTimeout(timer);
        settle(value);
      };
      transaction.oncomplete = end(() => resolve(request.result));
      transaction.onerror = end(() => reject(transaction.error ?? request.error));
      transaction.onabort = end(() => reject(transaction.error ?? failure("AbortError", "aborted")));
    });
  };
  // Any failure drops the connection; the next use opens a new one.
  const guarded = (mode, work) => run(mode, work).catch((error) => {
    reopen();
    throw error;
  });
  return {
    lasting: true,
    get: (key) => guarded("readonly", (store) => store.get(key)),
    put: (key, files) => guarded("readwrite", (store) => store.put(files, key)),
  };
}

async function hashOf(files) {
  const names = Object.keys(files).sort();
  const parts = [];
  for (const name of names) {
    parts.push(new TextEncoder().encode(`${name}\n${files[name].length}\n`), files[name]);
  }
  const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  if (crypto.subtle) {
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(digest.slice(0, 16), (b) => b.toString(16).padStart(2, "0")).join("");
  }
  // Outside a secure context: FNV-1a, twice with different seeds.
  const fnv = (seed) => {
    let h = seed >>> 0;
    for (const b of bytes) h = Math.imul(h ^ b, 16777619) >>> 0;
    return h.toString(16).padStart(8, "0");
  };
  return fnv(2166136261) + fnv(0x9747b28c);
}

// ---- worlds ----

function worldFromQuery() {
  const param = new URLSearchParams(location.search).get("world") ?? DEMO;
  const base = new URL(param.endsWith("/") ? param : param + "/", location.href);
  const name = decodeURIComponent(base.pathname.replace(/\/$/, "").split("/").pop() || param);
  return { name, base, param };
}

// The one reader of a folder the player picked or dropped. The world's
// files are those at the top of the folder, by name; a folder nested in it
// is not read, for a picked folder and a dropped one alike: the game reads
// only the top of its folder, and a copy in a nested folder (a backup, an
// older build) must not stand in for the world's own file. listing holds
// the folder's files with their paths inside it ("data.cfg", "old/data.cfg").
async function worldOfFolder(name, listing, names) {
  const problem = folderProblem(name, listing.map(({ path }) => path), names);
  if (problem) throw problem;
  const files = {};
  for (const { path, file } of listing)
    if (names.includes(path)) files[path] = new Uint8Array(await file.arrayBuffer());
  return { world: { name, base: null, title: await folderTitle(listing) }, files };
}

// A folder picked with the input (webkitdirectory): every file of it, nested
// ones too, each with its path from the folder picked.
function pickedFolder(fileList) {
  const name = fileList[0]?.webkitRelativePath.split("/")[0] || "svět";
  const listing = fileList.map((file) => {
    const parts = file.webkitRelativePath.split("/");
    return { path: parts.length > 1 ? parts.slice(1).join("/") : file.name, file };
  });
  return { name, listing };
}

// What was dropped: one folder, whose top is read (its nested folders are
// not walked: none of their files could be the world's), or files, which
// are then the top of the folder (a folder dropped among them is nested).
async function droppedFolder(items) {
  const entries = [...items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
  const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
  if (entries.length === 1 && entries[0].isDirectory) {
    const reader = entries[0].createReader();
    const listing = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) break;
      for (const child of batch)
        if (child.isFile) listing.push({ path: child.name, file: await fileOf(child) });
    }
    return { name: entries[0].name, listing };
  }
  const listing = [];
  for (const entry of entries)
    if (entry.isFile) listing.push({ path: entry.name, file: await fileOf(entry) });
  return { name: "svět", listing };
}

// ---- the game ----

let saves = null;
// The terminal is open and the saves are ready: a game waits for it.
let ready = null;

function namesOf(module, list) {
  return module.UTF8ToString(list()).split("\n").filter(Boolean);
}

function newModule() {
  return VartomelModule({ print: () => {}, printErr: (text) => console.warn(text),
                          ...(published && { wasmBinary: published.wasmBinary }) });
}

// A game that failed left the emulator as it drew: the game's screen, its
// scroll region and its modes (the line wrap off among them). A full reset
// (ESC c, in order after the game's last frame) brings the normal screen,
// which wraps the message whole however long it is.
function showFailure(message, explained = "") {
  terminal.write("\x1bc\x1b[?25l");
  if (explained) terminal.write(`\x1b[93m${explained}\x1b[0m\r\n\r\n`);
  terminal.write(`\x1b[91mvartomel: ${message}\x1b[0m\r\n`);
}

// A world the page could not read: said on the screen and under it.
function showWorldError(message) {
  page.state = "failed";
  page.failure = message;
  terminal.write(`\x1bc\x1b[?25l\x1b[2;3H\x1b[93m${message}\x1b[0m\r\n\r\n  ${TEXTS.demoInstead}`);
  say(message);
  demoButton.hidden = false;
  terminal.focus();
}

// The demo in place of a world that could not be played.
function playDemo() {
  location.assign(`${location.pathname}?world=${DEMO}`);
}

// One game on the page: its world, its module, the keys typed for it and
// its end. The page's state, its keys and its screen are the session's in
// play (current); the page runs one at a time (see chooseWorld).
class Session {
  constructor(world, files, module = null) {
    this.world = world;
    this.files = files;
    this.modulePromise = module;
    this.pendingInput = [];
    // Lines of the line view, each answering one wait.
    this.pendingLines = [];
    this.waiter = null;
    // Asked to end: the game leaves as END does, or a game not yet started
    // does not start.
    this.stopped = false;
    this.started = false;
    // Ends the wait for another tab's game with the same world.
    this.leaving = new AbortController();
    this.done = new Promise((resolve) => (this.finish = resolve));
  }

  type(data) {
    this.pendingInput.push(data);
    this.wake();
  }

  typeLine(line) {
    this.pendingLines.push(line);
    this.wake();
  }

  // The keys typed, else the next line: "" when there is neither.
  takeInput() {
    if (this.pendingInput.length > 0 || this.pendingLines.length === 0)
      return this.pendingInput.splice(0).join("");
    return { line: this.pendingLines.shift() };
  }

  // The bytes the screen's emulator sends for Fn.
  functionKey(n) {
    return this.module ? this.module.UTF8ToString(this.module._vartomel_function_key(n)) : "";
  }

  wake() {
    if (!this.waiter) return;
    const { resolve, timer } = this.waiter;
    this.waiter = null;
    page.waiting = null;
    views.waiting(null);
    clearTimeout(timer);
    resolve(this.stopped ? false : this.takeInput());
  }

  waitInput(timeoutMs, cursorVisible) {
    if (this.stopped) return Promise.resolve(false);
    if (this.pendingInput.length > 0 || this.pendingLines.length > 0)
      return Promise.resolve(this.takeInput());
    page.waiting = { cursorVisible };
    views.waiting(page.waiting);
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.waiter = null;
        page.waiting = null;
        resolve(null);
      }, Math.max(0, timeoutMs));
      this.waiter = { resolve, timer };
    });
  }

  // Ends the game as END does (it packs its save set); one not yet started
  // is not started. The promise is kept once it has ended.
  stop() {
    this.stopped = true;
    this.leaving.abort();
    this.wake();
    if (!this.started) this.finish();
    return this.done;
  }

  // Starts the game; kept once it plays, or once it was stopped or refused.
  async start() {
    const { world, files } = this;
    const title = world.title || world.name;
    document.getElementById("world-name").textContent = `Vartomel: ${title}`;
    document.title = `Vartomel: ${title}`;
    againButton.hidden = true;
    demoButton.hidden = true;
    page.state = "loading";
    page.endingReached = false;
    page.failure = "";
    page.waiting = null;
    // In order after what the game before it drew (a reset() would come
    // before the bytes still waiting to be written).
    terminal.write("\x1bc");

    const key = await hashOf(files);
    if (this.stopped) return;
    // Refused while another tab plays the world, the game waits for it to end.
    const locked = await lockWorld(key, this.done, this.leaving.signal, () => {
      page.state = "refused";
      terminal.write(`\x1b[?25l\x1b[2;3H\x1b[93m${TEXTS.otherTab}\x1b[3;3H${TEXTS.waitingForTab}\x1b[0m`);
      say(`${TEXTS.otherTab} ${TEXTS.waitingForTab}`);
    });
    if (this.stopped || !locked) {
      this.finish();
      return;
    }
    if (page.state === "refused") {
      page.state = "loading";
      terminal.write("\x1bc");
      say("");
    }
    const module = await (this.modulePromise ?? newModule());
    this.module = module;
    const saved = await saves.get(key).catch(() => undefined);
    if (this.stopped) return;

    const saveFiles = namesOf(module, module._vartomel_save_files);
    // The game has just written a save set, and says it is saved only once
    // it is stored (web/page_saves.hpp): "" then, or the failure's name.
    const keepSave = async () => {
      const set = {};
      for (const name of saveFiles) {
        try {
          set[name] = module.FS.readFile(DATA_DIR + name);
        } catch {
          // not part of this set
        }
      }
      try {
        await saves.put(key, set);
      } catch (error) {
        say(`${TEXTS.notSaved}: ${error?.message ?? error}`);
        return failureName(error);
      }
      ++page.saves;
      if (note.textContent.startsWith(TEXTS.notSaved)) say("");
      return "";
    };
    Object.assign(module, {
      vartomelPresent: (bytes) => {
        terminal.write(bytes, () => {
          const now = performance.now();
          if (page.frames++ === 0) page.firstFrameAt = now;
          if (keyAt) {
            page.lastKeyToFrame = now - keyAt;
            keyAt = 0;
          }
        });
      },
      vartomelWaitInput: (timeoutMs, cursorVisible) => this.waitInput(timeoutMs, cursorVisible),
      vartomelLineView: views.lineView,
      vartomelSaid: views.said,
      vartomelSight: views.sight,
      vartomelKeepSave: keepSave,
      vartomelEnded: (code, message, endingReached) => this.ended(code, message, endingReached),
    });
    module.FS.mkdir(DATA_DIR);
    for (const [name, bytes] of Object.entries(files)) module.FS.writeFile(DATA_DIR + name, bytes);
    if (saved) for (const [name, bytes] of Object.entries(saved)) module.FS.writeFile(DATA_DIR + name, bytes);
    this.started = true;
    page.state = "playing";
    if (views.lineView()) views.focus();
    else terminal.focus();
    module.callMain([DATA_DIR]);
  }

  ended(code, message, endingReached) {
    // A game left for another world says nothing: the next one draws.
    if (!this.stopped) {
      page.endingReached = endingReached;
      if (code !== 0) {
        page.failure = message;
        showFailure(page.failure, failedWorldText);
        page.state = "failed";
        terminal.write(`\r\n\x1b[93m${TEXTS.demoInstead}\x1b[0m`);
        demoButton.hidden = false;
      } else {
        page.state = "ended";
        terminal.write(`\r\n\x1b[93m${TEXTS.again}\x1b[0m`);
        againButton.hidden = false;
      }
    }
    this.finish();
  }
}

// One tab per world: a second one is refused, as a second terminal game in
// the same directory is, and waits (refused() is called once) until the
// first has ended, or until the signal ends the wait (false then). The lock
// is held until the game has ended.
function lockWorld(key, done, signal, refused) {
  if (!navigator.locks) return Promise.resolve(true);
  const name = `vartomel ${key}`;
  return new Promise((resolve) => {
    const hold = (lock) => {
      resolve(true);
      return done;
    };
    navigator.locks
      .request(name, { ifAvailable: true }, (lock) => {
        if (lock) return hold(lock);
        if (signal.aborted) return resolve(false);
        refused();
        navigator.locks.request(name, { signal }, hold).catch(() => resolve(false));
        return undefined;
      })
      .catch(() => resolve(true));
  });
}

let current = null;  // the session in play, or starting
let chosen = 0;  // how many worlds were chosen: the last one chosen is played
let lastChoice = null;  // how the last world chosen was read, to play it again
let switching = Promise.resolve();  // the switches, one after another

// Plays the world that read() reads ({ world, files }), once the game before
// it has ended: the switches are chained, so one game runs at a time, and a
// world chosen while another was being read or was loading supersedes it
// (that one is not started, or is left as END leaves it). The reading
// starts at once; a world that cannot be read is said, and the game in play
// plays on.
function chooseWorld(read, module = null) {
  const ticket = ++chosen;
  const reading = Promise.resolve().then(read);
  reading.catch(() => {});
  switching = switching.then(async () => {
    let choice;
    try {
      choice = await reading;
    } finally {
      await ready;
    }
    if (ticket !== chosen) return;
    lastChoice = read;
    await current?.stop();
    if (ticket !== chosen) return;
    current = new Session(choice.world, choice.files, module);
    await current.start();
  }).catch((error) => {
    if (ticket !== chosen) return;
    if (!(error instanceof WorldError)) {
      page.state = "failed";
      showFailure(String(error));
    } else if (page.state === "playing") {
      // The game in play plays on.
      say(error.message);
    } else {
      lastChoice = read;  // Enter tries again
      showWorldError(error.message);
    }
  });
  return switching;
}

// The world last chosen, anew (Enter or "Hrát znovu" after the game ended);
// the page is loading it from then on, so a second Enter does not start it
// once more.
function playAgain() {
  if (!lastChoice || page.state === "loading") return;
  page.state = "loading";
  chooseWorld(lastChoice);
}

async function start() {
  page.state = "loading";
  // The module and the world load while the screen is made ready; a world
  // picked or dropped meanwhile is a choice like any other.
  const world = published?.world ?? worldFromQuery();
  const modulePromise = newModule();
  const namesPromise = modulePromise.then((module) => namesOf(module, module._vartomel_world_files));
  const savesPromise = openSaves();
  ready = (async () => {
    await document.fonts?.load('16px "Vartomel Mono"').catch(() => {});
    terminal.open(screenElement);
    useWebgl();
    // The first measurements come with the first rendered frame of the page.
    await new Promise((resolve) => requestAnimationFrame(resolve));
    views.opened();
    new ResizeObserver(() => views.fit()).observe(screenElement);
    saves = await savesPromise;
    if (!saves.lasting) say(TEXTS.noStorage);
  })();
  listenForWorlds(namesPromise);
  // Played again, the world is fetched again, on a new module.
  const files = async () => (published ? publishedFiles() : fetchWorld(world, await namesPromise));
  await chooseWorld(async () => ({ world, files: await files() }), modulePromise);
}

// The files a published page brings; one without any has no world.
function publishedFiles() {
  if (Object.keys(published.files).length === 0) throw new WorldError(TEXTS.noPublishedWorld);
  return published.files;
}

function listenForWorlds(namesPromise) {
  againButton.addEventListener("click", playAgain);
  demoButton.addEventListener("click", playDemo);
  document.getElementById("reader").addEventListener("click", (event) => {
    const on = !views.readerOn();
    page.setScreenReader(on);
    event.currentTarget.setAttribute("aria-pressed", String(on));
    if (!views.lineView()) terminal.focus();
  });
  document.getElementById("pick-world").addEventListener("change", (event) => {
    const picked = [...event.target.files];
    if (picked.length === 0) return;
    const { name, listing } = pickedFolder(picked);
    chooseWorld(async () => worldOfFolder(name, listing, await namesPromise));
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    const items = event.dataTransfer?.items;
    if (!items || items.length === 0) {
      say(TEXTS.dropHere);
      return;
    }
    // The entries are read from the items while the drop event lasts.
    const dropped = droppedFolder(items);
    chooseWorld(async () => {
      const { name, listing } = await dropped;
      return worldOfFolder(name, listing, await namesPromise);
    });
  });
}

start().catch((error) => {
  page.state = "failed";
  if (!terminal.element) terminal.open(screenElement);
  showFailure(String(error));
});
