// The page's screen-reader region: while the mode is on, it announces what
// the game says as the line mode says it, the message panel's new lines and
// the CPU panel's prompts (the pieces the engine's LineText calls "story" and
// "prompt"), each line once, as it comes; never the clock, the frames or the
// unpacking, which are only drawn. The exits panel, whose closed exits differ
// only by colour, has a text alternative naming the open exits alone
// ("Můžež jít na: Z", the engine's own line).
//
//   const reader = createScreenReader(live, exits)   two elements of the page
//   reader.said(kind, text), reader.sight(sight)    what the game says
//   reader.setOn(on), reader.on()
//   reader.liveText()  every line announced so far, in order, one a line

const ANNOUNCED = new Set(["story", "prompt"]);

export function createScreenReader(live, exits) {
  let on = false;
  let announced = [];
  // The line being said, until its newline.
  let partial = "";

  function announce(line) {
    // An empty line says nothing.
    if (line.trim() === "") return;
    announced.push(line);
    // One element a line: a polite log reads each once, as it is added.
    live.append(Object.assign(document.createElement("p"), { textContent: line }));
    // The region keeps a few lines, enough for a reader to go back a little.
    while (live.childElementCount > 40) live.firstElementChild.remove();
  }

  return {
    said(kind, text) {
      if (!on || !ANNOUNCED.has(kind)) return;
      const lines = (partial + text).split("\n");
      partial = lines.pop();
      for (const line of lines) announce(line);
    },
    sight(sight) {
      exits.textContent = sight.exits;
    },
    setOn(value) {
      on = Boolean(value);
      live.hidden = !on;
      if (on) return;
      partial = "";
    },
    on: () => on,
    liveText: () => announced.join("\n"),
  };
}
