// Publishing a built world: as one HTML file that plays it offline, made
// from the site's publish-template.html (web/publish-template.mjs), and as
// a zip of the world's folder, for ?world= on a site or for the terminal
// game. A module without a page of its own, for the studio and the tests.
//
// The world's slot of the template, the JSON string "vartomel-world-slot",
// becomes the world as JSON, its files in the order of their names:
//   {"name":"NAME","files":{"data.cfg":"BASE64",...}}
// where BASE64 is each file's bytes in standard base64 (with padding), and
// NAME is quoted as `vartomel-world publish` quotes it: the quote, the
// backslash, the control characters, DEL and "<" (so that no "</script"
// can end the slot's element) as \u00XX, the quote and the backslash with a
// backslash; nothing else is escaped. Both write the same bytes.

import { byBytes, zipFolder } from "./zip-folder.js";

export const WORLD_SLOT = '"vartomel-world-slot"';

// The single file's text: templateText with world = { name, files } in its
// slot (files: the world's file names to their bytes, Uint8Array). Throws
// for a template whose slot is missing or not alone.
export function publishWorld(templateText, world) {
  const at = templateText.indexOf(WORLD_SLOT);
  if (at < 0 || templateText.indexOf(WORLD_SLOT, at + 1) >= 0)
    throw new Error("publish-template.html has no single world slot: it is no template of this site");
  const names = Object.keys(world.files).sort(byBytes);
  const files = names.map((name) => `${quoted(name)}:"${base64(world.files[name])}"`).join(",");
  const slot = `{"name":${quoted(world.name ?? "")},"files":{${files}}}`;
  return templateText.slice(0, at) + slot + templateText.slice(at + WORLD_SLOT.length);
}

function quoted(text) {
  let out = '"';
  for (const c of text) {
    const code = c.codePointAt(0);
    if (c === '"' || c === "\\") out += `\\${c}`;
    else if (code < 0x20 || code === 0x7f || c === "<") out += `\\u${code.toString(16).padStart(4, "0")}`;
    else out += c;
  }
  return out + '"';
}

function base64(bytes) {
  let binary = "";
  for (let at = 0; at < bytes.length; at += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(binary);
}

// ---- the world's folder as a zip ----

// A zip of the built world's files (names to bytes) in a folder named
// folder; unzipped, it is the world's folder the game plays.
export function zipWorld(folder, files) {
  return zipFolder(folder, files);
}
