// The studio: the author's files in an editor on the left, the game, its map
// and the solver on the right. Every change is checked at once by the
// studio's module (the checker's own messages, as `vartomel-world check`
// gives them); a change that builds restarts the game, which replays the
// commands typed so far, so that the author sees the new text at the same
// point. window.vartomelStudio is what scripts and the tests drive it by.
/* global openStudioModule */
import {
  filesOfDropped, filesOfPicked, isSourceFile, openFileStore, openWithPicker,
  orderedNames,
} from "./studio-files.js";
import { SourceEditor } from "./studio-editor.js";
import { GamePane } from "./studio-game.js";
import { MapPane } from "./studio-map.js";
import { PublishWorld } from "./studio-publish.js";
import { zipFolder } from "../zip-folder.js";

const TEXTS = {
  noStorage: "Prohlížeč nedovolil ukládat: soubory vydrží jen do zavření stránky.",
  clean: "Bez chyb.",
  counts: (errors, warnings) => `${errors} chyb, ${warnings} varování`,
  notBuilt: "Svět má chyby: hra běží na poslední verzi, která šla sestavit.",
  changed: (n, command, before, after) =>
    `Příkaz ${n} „${command}“ už nedělá totéž: dřív ${before}, teď ${after}.`,
  same: (n) => `Přehráno ${n} příkazů; všechny dělají totéž co předtím.`,
  searching: "Hledám…",
  winnable: (n) => `Svět jde dohrát (${n} příkazů).`,
  notWinnable: "Cesta k cíli se nenašla.",
  cut: "Hledání skončilo na rozpočtu: nalezené neplatí pro celý svět.",
  deadEnd: (d) => `Slepá ulička: „${d.command}“ v ${d.location}`,
  death: (d) => `Smrt: „${d.command}“ v ${d.location}`,
  failure: (d) => `Chyba běhu: „${d.command}“ v ${d.location}: ${d.error}`,
  unreachable: (kind, names) => `Nedosažitelné ${kind}: ${names.join(", ")}`,
  replay: "Přehrát",
  win: "Cesta k cíli",
  opened: (name) => `Otevřena složka „${name}“.`,
  noSource: (name) => `Ve složce „${name}“ není world.yaml.`,
};
const UNREACHABLE_KINDS = { locations: "lokace", items: "předměty", creatures: "bytosti",
  texts: "texty", triggers: "spouštěče", reveals: "odhalení", dangers: "nebezpečí" };

const note = document.getElementById("note");
const replayNote = document.getElementById("replay-note");
const say = (text) => (note.textContent = text);

const studio = {
  files: {},          // name -> text, the author's source folder
  folderName: "svet",
  diagnostics: [],    // of the last check
  ids: null,          // the world's ids, of the last check that read the source
  schema: null,
  playing: false,     // once played, every change that builds restarts the game
  start: "",          // the location the game starts at ("" the world's own)
  world: null,        // the files of the world in play (name -> bytes)
  trace: null,        // the hero after each command of the game in play
  built: false,
};

const module = await openStudioModule();
studio.schema = module.schema();
const store = await openFileStore();
if (!store.lasting) say(TEXTS.noStorage);
const worker = new Worker("studio/studio-worker.js");
const replies = new Map();
let asked = 0;
worker.onmessage = ({ data }) => {
  const reply = replies.get(data.id);
  replies.delete(data.id);
  if (data.error) reply?.reject(new Error(data.error));
  else reply?.resolve(data.answer);
};
// A second worker for the solver, so that a long search holds up no trace.
const solverWorker = new Worker("studio/studio-worker.js");
solverWorker.onmessage = worker.onmessage;
const ask = (to, message) => new Promise((resolve, reject) => {
  const id = ++asked;
  replies.set(id, { resolve, reject });
  to.postMessage({ id, ...message });
});

const editor = new SourceEditor(document.getElementById("editor"), document.getElementById("tabs"), {
  schema: () => studio.schema,
  ids: () => studio.ids,
  onChange: (name, text) => setFile(name, text, { fromEditor: true }),
});
const game = new GamePane(document.getElementById("screen"));
// A command typed moves the hero: the map's mark follows.
game.onCommand = () => traceAndCompare(null, [...game.commands]);
const map = new MapPane(document.getElementById("map"), (id) => {
  if (studio.ids?.locations.includes(id)) startAt(id);
});

// ---- the work a change makes: check, then restart ----

let dirty = false;
let working = null;
let saving = Promise.resolve();

function changed() {
  dirty = true;
  working ??= drain().finally(() => (working = null));
}

async function drain() {
  // The editor draws the key first; changes typed meanwhile are checked together.
  await new Promise((resolve) => setTimeout(resolve, 0));
  while (dirty) {
    dirty = false;
    checkNow();
    if (dirty) continue;
    if (studio.playing && studio.built) await restart(game.commands);
    if (!dirty && !document.getElementById("map-pane").hidden) await drawMap();
  }
}

function checkNow() {
  module.setSource(studio.files);
  const answer = module.check();
  studio.diagnostics = answer.diagnostics ?? [];
  if (answer.ids) studio.ids = answer.ids;
  studio.built = (answer.errors ?? 1) === 0;
  editor.setDiagnostics(studio.diagnostics);
  drawDiagnostics();
  studio.checkedAt = performance.now();
}

function drawDiagnostics() {
  const list = document.getElementById("diagnostics");
  list.replaceChildren(...studio.diagnostics.map((d) => {
    const item = document.createElement("li");
    item.className = d.severity;
    item.textContent = d.text;
    item.addEventListener("click", () => editor.goTo(d.file, d.line, d.column));
    return item;
  }));
  const errors = studio.diagnostics.filter((d) => d.severity === "error").length;
  say(studio.diagnostics.length === 0 ? TEXTS.clean
                                      : TEXTS.counts(errors, studio.diagnostics.length - errors));
}

// Builds the world (from the start chosen) and plays it, replaying the
// commands; false when it does not build.
async function restart(commands) {
  module.setSource(studio.files);
  const built = module.build(studio.start);
  if (!built.built) {
    replayNote.textContent = TEXTS.notBuilt;
    return false;
  }
  studio.world = built.files;
  studio.playing = true;
  replayNote.textContent = "";
  const before = studio.trace;
  await game.start(built.files, commands);
  studio.restartedAt = performance.now();
  traceAndCompare(before, [...game.commands]);
  return true;
}

// The hero after each command, in the worker; compared with the trace
// before the change, the first command that no longer does the same is told.
let traces = 0;
async function traceAndCompare(before, commands) {
  const ticket = ++traces;
  let trace;
  try {
    trace = await ask(worker, { op: "trace", files: studio.files, start: studio.start, commands });
  } catch {
    return;
  }
  if (ticket !== traces || trace.error) return;
  studio.trace = { commands, steps: trace };
  markHero();
  if (!before) return;
  const count = Math.min(before.commands.length, commands.length);
  const describe = (step) => step ? `${step.location}${step.end ? ` (${step.end})` : ""}` +
    (step.carried.length ? `, nese ${step.carried.join(", ")}` : "") : "nic";
  for (let k = 1; k <= count; ++k) {
    const a = before.steps[k], b = trace[k];
    if (before.commands[k - 1] !== commands[k - 1]) break;
    if (JSON.stringify(a ?? null) !== JSON.stringify(b ?? null)) {
      replayNote.textContent = TEXTS.changed(k, commands[k - 1], describe(a), describe(b));
      studio.replayChanged = { command: k, before: a, after: b };
      return;
    }
  }
  studio.replayChanged = null;
  if (count > 0) replayNote.textContent = TEXTS.same(count);
}

function markHero() {
  const steps = studio.trace?.steps ?? [];
  studio.hero = steps.length > 0 ? steps[steps.length - 1].location : null;
  map.show("", studio.hero);
}

async function drawMap() {
  module.setSource(studio.files);
  const dot = module.map();
  await map.show(dot, studio.hero);
}

async function play(commands = []) {
  await ready();
  checkNow();
  studio.playing = true;
  studio.trace = null;
  await restart(commands);
  return game.state;
}

async function startAt(id) {
  studio.start = id;
  studio.trace = null;
  await restart([]);
}

// ---- files ----

async function setFile(name, text, { fromEditor = false } = {}) {
  if (!isSourceFile(name)) throw new Error(`no file of a source folder: ${name}`);
  const isNew = !(name in studio.files);
  studio.files[name] = text;
  if (!fromEditor) {
    if (isNew) editor.setFiles(studio.files, orderedNames(Object.keys(studio.files)));
    else editor.replace(name, text);
  }
  saving = saving.then(() => store.put(name, text)).catch(() => say(TEXTS.noStorage));
  changed();
}

async function replaceFiles(name, files) {
  if (!("world.yaml" in files)) {
    say(TEXTS.noSource(name));
    return;
  }
  for (const old of Object.keys(studio.files))
    if (!(old in files)) saving = saving.then(() => store.remove(old)).catch(() => {});
  studio.files = { ...files };
  studio.folderName = name;
  for (const [file, text] of Object.entries(files))
    saving = saving.then(() => store.put(file, text)).catch(() => {});
  editor.setFiles(studio.files, orderedNames(Object.keys(studio.files)));
  studio.start = "";
  game.commands = [];
  studio.trace = null;
  changed();
  say(TEXTS.opened(name));
}

async function loadFiles() {
  const kept = await store.all().catch(() => ({}));
  if ("world.yaml" in kept) return kept;
  // A first visit: the demo's source, as scripts/web put it beside the page.
  studio.folderName = "demo";
  const names = await (await fetch("studio/demo/files.json")).json();
  const files = {};
  await Promise.all(names.map(async (name) => {
    files[name] = await (await fetch(`studio/demo/${name}`)).text();
  }));
  for (const [name, text] of Object.entries(files)) saving = saving.then(() => store.put(name, text));
  return files;
}

// ---- the solver ----

async function solve(maxStates, seconds) {
  const state = document.getElementById("solver-state");
  const list = document.getElementById("findings");
  state.textContent = TEXTS.searching;
  list.replaceChildren();
  const report = await ask(solverWorker, { op: "solve", files: studio.files, maxStates, seconds });
  studio.findings = [];
  if (report.error) {
    state.textContent = report.error;
    return report;
  }
  state.textContent = (report.winnable ? TEXTS.winnable(report.winning.length) : TEXTS.notWinnable) +
    (report.complete ? "" : ` ${TEXTS.cut}`);
  const add = (text, commands) => {
    const item = document.createElement("li");
    item.textContent = text;
    if (commands) {
      const index = studio.findings.length;
      studio.findings.push({ text, commands });
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = TEXTS.replay;
      button.dataset.finding = String(index);
      button.addEventListener("click", () => replayFinding(index));
      item.append(button);
    }
    list.append(item);
  };
  if (report.winnable) add(TEXTS.win, report.winning);
  for (const d of report.dead_ends ?? []) add(TEXTS.deadEnd(d), d.commands);
  for (const d of report.deaths ?? []) add(TEXTS.death(d), d.commands);
  for (const d of report.failures ?? []) add(TEXTS.failure(d), d.commands);
  for (const [kind, names] of Object.entries(report.unreachable ?? {}))
    if (names.length > 0) add(TEXTS.unreachable(UNREACHABLE_KINDS[kind] ?? kind, names));
  return report;
}

// Plays the world from its own start with the finding's commands.
const replayFinding = (index) => replay(studio.findings[index].commands);

async function replay(commands) {
  showSide("game");
  await ready();
  studio.start = "";
  studio.trace = null;
  studio.playing = true;
  await restart(commands);
  return game.state;
}

// ---- the panes and the buttons ----

function showSide(pane) {
  for (const button of document.querySelectorAll("#side-tabs button")) {
    const on = button.dataset.pane === pane;
    button.setAttribute("aria-selected", String(on));
    document.getElementById(`${button.dataset.pane}-pane`).hidden = !on;
  }
  if (pane === "map") drawMap();
}

for (const button of document.querySelectorAll("#side-tabs button"))
  button.addEventListener("click", () => showSide(button.dataset.pane));
document.getElementById("play").addEventListener("click", () => play());
document.getElementById("solver-form").addEventListener("submit", (event) => {
  event.preventDefault();
  solve(Number(document.getElementById("solver-states").value),
        Number(document.getElementById("solver-seconds").value));
});
document.getElementById("open-folder").addEventListener("click", async () => {
  if (!window.showDirectoryPicker) {
    document.getElementById("pick-folder").click();
    return;
  }
  try {
    const { name, files } = await openWithPicker();
    await replaceFiles(name, files);
  } catch (error) {
    if (error?.name !== "AbortError") say(String(error?.message ?? error));
  }
});
document.getElementById("pick-folder").addEventListener("change", async (event) => {
  if (event.target.files.length === 0) return;
  const { name, files } = await filesOfPicked(event.target.files);
  await replaceFiles(name, files);
});
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", async (event) => {
  event.preventDefault();
  const items = event.dataTransfer?.items;
  if (!items || items.length === 0) return;
  const { name, files } = await filesOfDropped(items);
  await replaceFiles(name, files);
});
// A file of the page's making downloaded under a name.
function download(name, blob) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
document.getElementById("download").addEventListener("click", () => {
  download(`${studio.folderName}.zip`,
           new Blob([zipFolder(studio.folderName, studio.files)], { type: "application/zip" }));
});
document.getElementById("download-world").addEventListener("click", async () => {
  try {
    const files = await builtWorld();
    download(`${studio.folderName}-svet.zip`,
             new Blob([zipFolder(studio.folderName, files)], { type: "application/zip" }));
  } catch (error) {
    say(String(error?.message ?? error));
  }
});
document.getElementById("publish").addEventListener("click", async () => {
  try {
    const text = await window.vartomelStudio.publish();
    download(`${studio.folderName}.html`, new Blob([text], { type: "text/html" }));
  } catch (error) {
    say(String(error?.message ?? error));
  }
});

// The world built from the files as they are now: file names to bytes.
async function builtWorld() {
  await ready();
  module.setSource(studio.files);
  const built = module.build("");
  if (!built.built) throw new Error(TEXTS.notBuilt);
  return built.files;
}

// Kept once the last change has been checked (and, where it built and the
// game plays, the game restarted and replayed) and the files stored.
async function ready() {
  while (working) await working;
  await saving;
}

window.vartomelStudio = {
  setFile: (name, text) => setFile(name, text),
  file: (name) => studio.files[name],
  files: () => ({ ...studio.files }),
  diagnostics: () => studio.diagnostics.map(({ file, line, column, severity, message, text }) =>
    ({ file, line, column, severity, message, text })),
  play: () => play(),
  keys: (text) => game.type(text.replace(/\n/g, "\r")),
  screenText: () => game.screenText(),
  publish: async () => PublishWorld(studio.folderName, await builtWorld()),
  // The built world's folder as a zip (bytes), for ?world= on a site or the
  // terminal game.
  worldZip: async () => zipFolder(studio.folderName, await builtWorld()),
  ready,
  // Beyond the test helper's core: the game, the map and the solver.
  game: () => ({ state: game.state, commands: [...game.commands], failure: game.failure,
                 endingReached: game.endingReached }),
  hero: () => studio.hero,
  replayChanged: () => studio.replayChanged ?? null,
  showMap: async () => {
    showSide("map");
    await drawMap();
    return map.marked();
  },
  startAt,
  solve: (maxStates = 200000, seconds = 30) => solve(maxStates, seconds),
  findings: () => (studio.findings ?? []).map((f) => ({ ...f })),
  replayFinding,
  // Plays the world from its start, replaying the commands.
  replay,
  timings: () => ({ checkedAt: studio.checkedAt, restartedAt: studio.restartedAt }),
  loaded: false,
};

studio.files = await loadFiles();
editor.setFiles(studio.files, orderedNames(Object.keys(studio.files)));
changed();
await ready();
window.vartomelStudio.loaded = true;
