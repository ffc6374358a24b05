// The key script of the headless player (docs/headless-player.md), read for
// the web build's tests: each line becomes what the page's emulator sends
// for it, a typed command ending with Enter, or the named keys.

// What xterm.js sends for each named key, application cursor keys on.
export const KEY_BYTES = {
  Enter: "\r", Esc: "\x1b", Backspace: "\x7f", Tab: "\t",
  Up: "\x1bOA", Down: "\x1bOB", Right: "\x1bOC", Left: "\x1bOD",
  Home: "\x1bOH", End: "\x1bOF", PgUp: "\x1b[5~", PgDn: "\x1b[6~",
  Ins: "\x1b[2~", Del: "\x1b[3~",
  F1: "\x1bOP", F2: "\x1bOQ", F3: "\x1bOR", F4: "\x1bOS",
  F5: "\x1b[15~", F6: "\x1b[17~", F7: "\x1b[18~", F8: "\x1b[19~", F9: "\x1b[20~", F10: "\x1b[21~",
};

// [{text, namesKeys, bytes}] of a script; throws on a key it does not know.
export function parseKeyScript(script) {
  const lines = [];
  script.split("\n").forEach((raw, index) => {
    const line = raw.replace(/[ \t\r]+$/, "");
    const first = line.search(/[^ \t]/);
    if (first < 0 || line[first] === "#") return;
    const namesKeys = line[first] === "<";
    let bytes = "";
    if (namesKeys) {
      for (const name of line.trim().split(/[ \t]+/)) {
        const match = /^<(\w+)>$/.exec(name);
        if (!match || !(match[1] in KEY_BYTES))
          throw new Error(`line ${index + 1}: unknown key ${name}`);
        bytes += KEY_BYTES[match[1]];
      }
    } else {
      bytes = line + "\r";
    }
    lines.push({ text: line, namesKeys, bytes });
  });
  return lines;
}
