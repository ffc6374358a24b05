// Makes the template of a published game, one HTML file that plays a world
// offline: the game page with everything it loads inlined, and one slot
// for the world, which web/page/publish.js and `vartomel-world publish`
// fill (docs/studio.md, "Publishing").
//   node web/publish-template.mjs SITE PAGE OUT
// PAGE is the game page in SITE (its HTML); OUT the template written.
//
// What the page links is put into the file: a style sheet as a <style>
// (its fonts as data: addresses), a script, a module and every module it
// imports as an asset, gzip-compressed and base64-encoded, which the boot
// script (web/page/publish-boot.js) unpacks in the browser: the scripts run
// in their order, the modules through an import map of data: addresses (a
// file:// page may load no file beside it), and the engine's wasm is handed
// to the module as bytes. Preloads and other links are dropped: nothing is
// fetched.
import { readFileSync, writeFileSync, renameSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";

// The world's slot: a JSON string until it is filled with the world
// (publish.js says how); it must occur once in the template.
const WORLD_SLOT = '"vartomel-world-slot"';
const ENGINE_WASM = "vartomel.wasm";

const [site, pageName, out] = process.argv.slice(2);
if (!site || !pageName || !out) {
  console.error("usage: node web/publish-template.mjs SITE PAGE OUT");
  process.exit(2);
}

const read = (name) => readFileSync(path.join(site, name));
const fail = (message) => {
  console.error(`publish-template: ${message}`);
  process.exit(1);
};
const attribute = (tag, name) => tag.match(new RegExp(`\\s${name}="([^"]*)"`))?.[1];
const local = (address) => address && !/^[a-z]+:/i.test(address);
const asset = (name, bytes) =>
  `<script type="application/x-vartomel-asset" data-name="${name}">` +
  `${gzipSync(bytes, { level: 9 }).toString("base64")}</script>\n`;

// A style sheet with the files it names (fonts) as data: addresses.
const TYPES = { ".woff2": "font/woff2", ".woff": "font/woff", ".ttf": "font/ttf", ".png": "image/png" };
function inlineStyle(name) {
  const css = read(name).toString("utf8");
  return css.replace(/url\("?([^")]+)"?\)/g, (whole, address) => {
    if (!local(address)) return whole;
    const file = path.posix.join(path.posix.dirname(name), address);
    const type = TYPES[path.extname(file)];
    if (!type) fail(`${name} names ${address}, of a kind the template cannot inline`);
    return `url("data:${type};base64,${read(file).toString("base64")}")`;
  });
}

// A module and the modules it imports by relative address, through every
// level, each once, by its address from the site's root ("xterm/xterm.mjs").
const IMPORT = /(\b(?:import|export)\s[^;'"]*?\bfrom\s*|\bimport\s*)(["'])([^"']+)\2/g;
function importsOf(name) {
  return [...read(name).toString("utf8").matchAll(IMPORT)].map((match) => {
    const address = match[3];
    if (!address.startsWith(".")) fail(`${name} imports ${address}, which is no file of the site`);
    return path.posix.normalize(path.posix.join(path.posix.dirname(name), address));
  });
}
function modulesOf(entry, found = []) {
  for (const name of importsOf(entry)) {
    if (found.includes(name)) continue;
    found.push(name);
    modulesOf(name, found);
  }
  return found;
}
// A module unpacked from a data: address has no folder its relative imports
// could be resolved in: each names the module it imports by a bare name of
// the import map instead ("@vartomel/xterm/xterm.mjs", publish-boot.js).
function moduleText(name) {
  return read(name).toString("utf8").replace(IMPORT, (whole, head, quote, address) =>
    `${head}${quote}@vartomel/${path.posix.normalize(path.posix.join(path.posix.dirname(name), address))}${quote}`);
}

let html = read(pageName).toString("utf8");
const assets = [];
const scripts = [];  // the order the page runs them: { name, module }
const modules = new Set();

html = html.replace(/<link\b[^>]*>\n?/g, (tag) => {
  const href = attribute(tag, "href");
  if (!local(href)) return tag;
  if (attribute(tag, "rel") === "stylesheet") return `<style>\n${inlineStyle(href)}</style>\n`;
  return "";
});
html = html.replace(/<script\b([^>]*)><\/script>\n?/g, (tag, attributes) => {
  const src = attribute(attributes, "src");
  if (!local(src)) return tag;
  const module = attribute(attributes, "type") === "module";
  scripts.push({ name: src, module });
  assets.push(asset(src, read(src)));
  if (module) for (const name of modulesOf(src)) modules.add(name);
  return "";
});
if (scripts.length === 0) fail(`${pageName} loads no script`);
for (const name of modules) assets.push(asset(name, Buffer.from(moduleText(name), "utf8")));
// The engine's module, which its script (vartomel.js) would fetch.
assets.push(asset(ENGINE_WASM, read(ENGINE_WASM)));

const boot = read("publish-boot.js").toString("utf8");
const plan = JSON.stringify({ scripts, modules: [...modules], wasm: ENGINE_WASM });
for (const [what, text] of [["the boot script", boot], ["the plan", plan]])
  if (/<\/script/i.test(text) || text.includes(WORLD_SLOT)) fail(`${what} cannot be inlined`);
const tail =
  `<script type="application/json" id="vartomel-world">${WORLD_SLOT}</script>\n` +
  assets.join("") +
  `<script type="application/json" id="vartomel-plan">${plan}</script>\n` +
  `<script>\n${boot}</script>\n`;
if (!html.includes("</body>")) fail(`${pageName} has no </body>`);
html = html.replace("</body>", `${tail}</body>`);
if (html.split(WORLD_SLOT).length !== 2) fail("the world's slot is not in the template exactly once");

const temporary = `${out}.tmp`;
writeFileSync(temporary, html);
renameSync(temporary, out);
