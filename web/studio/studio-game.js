// The studio's game pane: the game's own module (vartomel.js, the engine
// compiled to WebAssembly, as the game page plays it) drawn into xterm.js.
// A start plays a built world from its beginning and replays a list of
// commands as the headless player plays a walkthrough: every wait for any
// key (the logo, the intro, a pause) is answered with Enter, and at each
// prompt the next command is typed; once they are done the game is the
// author's to play. The commands the author types at the prompt are added
// to the list, so that the next start replays them too.
import { Terminal } from "../xterm/xterm.mjs";

const COLUMNS = 80;
const ROWS = 50;
const VGA = [
  "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
  "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
];
const DATA_DIR = "/world/";

export class GamePane {
  constructor(element) {
    this.terminal = new Terminal({
      cols: COLUMNS, rows: ROWS, scrollback: 0, cursorBlink: true, cursorStyle: "underline",
      fontFamily: '"Vartomel Mono", "DejaVu Sans Mono", monospace', fontSize: 12, lineHeight: 1,
      customGlyphs: true, drawBoldTextInBrightColors: false,
      theme: {
        background: VGA[0], foreground: VGA[7], cursor: VGA[7],
        black: VGA[0], red: VGA[1], green: VGA[2], yellow: VGA[3],
        blue: VGA[4], magenta: VGA[5], cyan: VGA[6], white: VGA[7],
        brightBlack: VGA[8], brightRed: VGA[9], brightGreen: VGA[10], brightYellow: VGA[11],
        brightBlue: VGA[12], brightMagenta: VGA[13], brightCyan: VGA[14], brightWhite: VGA[15],
      },
    });
    this.terminal.open(element);
    this.terminal.onData((data) => this.type(data));
    this.commands = [];   // the commands of the game in play, replayed or typed
    this.run = null;      // the game in play
    this.compiled = WebAssembly.compileStreaming(fetch("vartomel.wasm"));
    this.state = "idle";  // "starting", "replaying", "playing", "ended", "failed"
    this.failure = "";
    this.endingReached = false;
    this.onEnd = () => {};
    this.onCommand = () => {};
  }

  screenText() {
    const buffer = this.terminal.buffer.active;
    const rows = [];
    for (let y = 0; y < this.terminal.rows; ++y)
      rows.push(buffer.getLine(buffer.viewportY + y)?.translateToString(true) ?? "");
    return rows.join("\n");
  }

  // Plays the world's files (name -> bytes) anew and replays the commands;
  // a promise kept once the replay is done and the game waits at its
  // prompt, or once the game has ended. The game in play is left where it
  // is: nothing it does is shown any more.
  async start(files, commands = []) {
    const run = { files, replay: [...commands], pending: [], waiter: null, line: "",
                  settled: null, gone: false };
    const settled = new Promise((resolve) => (run.settle = resolve));
    this.leave();
    this.run = run;
    this.commands = [];
    this.state = "starting";
    this.failure = "";
    this.endingReached = false;
    this.terminal.write("\x1bc");
    const compiled = await this.compiled;
    if (run.gone) return settled;
    const module = await VartomelModule({
      instantiateWasm: (imports, success) => {
        WebAssembly.instantiate(compiled, imports).then((instance) => success(instance));
        return {};
      },
      print: () => {},
      printErr: (text) => console.warn(text),
      vartomelPresent: (bytes) => {
        if (!run.gone) this.terminal.write(bytes);
      },
      vartomelWaitInput: (timeoutMs, cursorVisible) => this.waitInput(run, timeoutMs, cursorVisible),
      vartomelEnded: (code, message, endingReached) => {
        if (run.gone) return;
        this.state = code === 0 ? "ended" : "failed";
        this.failure = message;
        this.endingReached = endingReached;
        if (code !== 0) this.terminal.write(`\x1bc\x1b[91mvartomel: ${message}\x1b[0m\r\n`);
        run.settle();
        this.onEnd();
      },
    });
    if (run.gone) return settled;
    module.FS.mkdir(DATA_DIR);
    for (const [name, bytes] of Object.entries(files)) module.FS.writeFile(DATA_DIR + name, bytes);
    this.state = "replaying";
    module.callMain([DATA_DIR]);
    return settled;
  }

  // The game in play is dropped: its wait is never answered.
  leave() {
    if (!this.run) return;
    this.run.gone = true;
    if (this.run.waiter) clearTimeout(this.run.waiter.timer);
    this.run.settle();
    this.run = null;
  }

  waitInput(run, timeoutMs, cursorVisible) {
    if (run.gone) return new Promise(() => {});
    if (this.state === "replaying") {
      if (!cursorVisible) return Promise.resolve("\r");
      if (run.replay.length > 0) {
        const command = run.replay.shift();
        this.commands.push(command);
        return Promise.resolve(`${command}\r`);
      }
      this.state = "playing";
      this.terminal.focus();
      run.settle();
    }
    if (run.pending.length > 0) return Promise.resolve(run.pending.splice(0).join(""));
    run.cursorVisible = cursorVisible;
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        run.waiter = null;
        resolve(null);
      }, Math.max(0, timeoutMs));
      run.waiter = { resolve, timer };
    });
  }

  // What the author types (or keys() sends): handed to the game, and the
  // line typed at the prompt noted as a command at its Enter.
  type(data) {
    const run = this.run;
    if (!run || this.state !== "playing") return;
    for (const part of data.match(/\x1b\[[0-9;]*[~A-Za-z]|\x1bO.|[\s\S]/gu) ?? []) {
      if (!run.cursorVisible) {
        run.line = "";
      } else if (part === "\r") {
        const command = run.line.trim();
        run.line = "";
        if (command) {
          this.commands.push(command);
          this.onCommand(command);
        }
      } else if (part === "\x7f" || part === "\b") {
        run.line = [...run.line].slice(0, -1).join("");
      } else if (part.length === 1 && part >= " ") {
        run.line += part;
      } else if ([...part].length === 1 && part.codePointAt(0) > 0x7f) {
        run.line += part;
      }
    }
    run.pending.push(data);
    if (run.waiter) {
      const { resolve, timer } = run.waiter;
      run.waiter = null;
      clearTimeout(timer);
      resolve(run.pending.splice(0).join(""));
    }
  }
}
