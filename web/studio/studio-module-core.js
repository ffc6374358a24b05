// The studio's module (vartomel-studio.js, the author's wing in WebAssembly)
// as the page and its worker use it: the author's files put in its working
// folder, and its answers read as JSON. A classic script, so that the page
// (a script tag) and the worker (importScripts) share it.
/* exported openStudioModule */
"use strict";

// The files of the source folder the module reads; the others (the
// walkthrough, tests/) are the page's alone.
const STUDIO_READ_FILES = ["world.yaml", "help.txt", "logo.txt"];

async function openStudioModule(options = {}) {
  const module = await VartomelStudioModule({ print: () => {}, printErr: () => {}, ...options });
  module.FS.mkdir("/source");
  module.FS.mkdir("/built");
  module.FS.chdir("/source");
  const call = (name, types = [], values = []) => module.ccall(name, "string", types, values);
  const json = (text) => JSON.parse(text);
  let builds = 0;
  return {
    // files: name -> text; the ones the module reads are written, the
    // absent ones removed.
    setSource(files) {
      for (const name of STUDIO_READ_FILES) {
        if (name in files) module.FS.writeFile(name, files[name]);
        else if (module.FS.analyzePath(name).exists) module.FS.unlink(name);
      }
    },
    check: () => json(call("vartomel_studio_check")),
    // { built, diagnostics, files: name -> bytes when built }
    build(start = "") {
      const dir = `/built/${++builds}/`;
      module.FS.mkdir(dir);
      const answer = json(call("vartomel_studio_build", ["string", "string"], [start, dir]));
      if (answer.built) {
        answer.files = {};
        for (const name of module.FS.readdir(dir))
          if (name !== "." && name !== "..") answer.files[name] = module.FS.readFile(dir + name);
      }
      for (const name of module.FS.readdir(dir))
        if (name !== "." && name !== "..") module.FS.unlink(dir + name);
      module.FS.rmdir(dir);
      return answer;
    },
    map: () => call("vartomel_studio_map"),
    schema: () => json(call("vartomel_studio_schema")),
    trace: (start, commands) =>
      json(call("vartomel_studio_trace", ["string", "string"], [start, commands.join("\n")])),
    solve: (maxStates, seconds) =>
      json(call("vartomel_studio_solve", ["number", "number"], [maxStates, seconds])),
  };
}
