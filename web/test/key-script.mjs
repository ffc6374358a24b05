// A key script (docs/headless-player.md) for the web build's tests, read by
// the headless player's own parser and turned into what the page's emulator
// sends by the page's own key table: vartomel-page-keys prints it (see
// app/page_keys_main.cpp), so no parser or key table is written here.
//   readKeyScript(file) -> [{line, text, namesKeys, keys, bytes}]
// It throws with the tool's message for a script the parser refuses.
import { execFileSync } from "node:child_process";
import path from "node:path";

const tool = path.resolve(process.env.VARTOMEL_PAGE_KEYS ?? "build/release/bin/vartomel-page-keys");

export function readKeyScript(file) {
  let output;
  try {
    output = execFileSync(tool, [file], { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"],
                                          timeout: 30000 });
  } catch (error) {
    throw new Error(error.stderr?.toString().trim() || `${tool} failed on ${file}: ${error.message}`);
  }
  return JSON.parse(output);
}
