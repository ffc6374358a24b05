// The studio's worker: the solver's search and the hero's trace of a
// replay, on a studio module of its own, so that neither holds up the
// editor. Each message { id, op, files, ... } is answered { id, answer } or
// { id, error }.
/* global openStudioModule */
"use strict";
importScripts("../vartomel-studio.js", "studio-module-core.js");

// The module is beside the page, one folder up from the worker.
const opened = openStudioModule({ locateFile: (name) => new URL(`../${name}`, self.location.href).href });

self.onmessage = async ({ data }) => {
  const { id, op, files } = data;
  try {
    const studio = await opened;
    studio.setSource(files);
    let answer;
    if (op === "solve") answer = studio.solve(data.maxStates, data.seconds);
    else if (op === "trace") answer = studio.trace(data.start ?? "", data.commands);
    else throw new Error(`no such work: ${op}`);
    self.postMessage({ id, answer });
  } catch (error) {
    self.postMessage({ id, error: String(error?.message ?? error) });
  }
};
