// Plays a built world with the wasm build in node, answering the game's key
// waits from a key script as the headless player does (`vartomel-world play`),
// and prints the transcript the game writes (with --transcript the wasm build
// writes it as the headless player does, the ending or a runtime error as its
// last line, in parentheses, as the scenario tests compare it). The script is
// read by the headless player's parser and typed as the page's emulator
// sends it (vartomel-page-keys, built by scripts/web).
//   node web/test/play-node.mjs SITE_DIR WORLD_DIR KEYS
// The key tool is build/release/bin/vartomel-page-keys, or VARTOMEL_PAGE_KEYS.
import { readFileSync, existsSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { readKeyScript } from "./key-script.mjs";

const [siteDir, worldDir, keysFile] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const VartomelModule = require(path.resolve(siteDir, "vartomel.js"));

const script = readKeyScript(keysFile);
let transcript = "";
let module = null;

module = await VartomelModule({
  // Node's fetch takes no file paths: the module is handed over as bytes.
  wasmBinary: readFileSync(path.resolve(siteDir, "vartomel.wasm")),
  print: () => {},
  printErr: (text) => process.stderr.write(text + "\n"),
  vartomelPresent: () => {},
  // As the headless player: a wait with the cursor hidden is answered with
  // Enter unless the next line names keys; at the prompt the next line is
  // typed; a script that runs out leaves the game.
  vartomelWaitInput: async (timeoutMs, cursorVisible) => {
    const anyKey = !cursorVisible;
    if (anyKey && (script.length === 0 || !script[0].namesKeys)) return "\r";
    if (script.length === 0) return false;
    const line = script.shift();
    module.ccall("vartomel_transcript_command", null, ["string"], [line.text]);
    return line.bytes;
  },
  vartomelTranscript: (text) => { transcript += text; },
  vartomelEnded: () => {
    process.stdout.write(transcript);
    process.exitCode = 0;
  },
});

module.FS.mkdir("/world");
for (const name of module.UTF8ToString(module._vartomel_world_files()).split("\n")) {
  if (!name) continue;
  const file = path.join(worldDir, name);
  if (existsSync(file)) module.FS.writeFile("/world/" + name, readFileSync(file));
}
module.callMain(["/world/", "--transcript"]);
