// The page's two views of the game and what goes with them: the screen
// (xterm.js, sized by screen-size.js) and the line view (line-view.js), one
// shown at a time, the player's choice kept in localStorage; the
// screen-reader region (screen-reader.js); and their controls in the line
// under the screen (the view's toggle, A− and A+). Where no choice is kept,
// the line view is the one shown when the screen's cells would be too small
// to read. Both views play the same game, so a save is the same save.
//
//   const views = setUpViews({ page, terminal, screenElement, game })
// game: { sendKeys(text), sendLine(line), functionKey(n) } of the game in
// play. It adds to page (window.vartomel): view(), setView(name), send(line),
// lineText(), setScreenReader(on), liveText(), lineFirstFrameAt; and
// returns the module's hooks for the game: said, sight, lineView, waiting,
// and fit() for the screen's size.
import { createLineView } from "./line-view.js";
import { createScreenReader } from "./screen-reader.js";
import { createScreenSize, READABLE_CELL } from "./screen-size.js";

const STORED_VIEW = "vartomel.view";
const TEXTS = {
  toLines: "Řádky",
  toScreen: "Obrazovka",
  toLinesTitle: "Hrát v řádcích textu (pro dotyk a malé obrazovky)",
  toScreenTitle: "Hrát na obrazovce hry",
  smaller: "A−",
  larger: "A+",
  smallerTitle: "Menší písmo",
  largerTitle: "Větší písmo",
  exits: "Východy",
};

function storage() {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

function actionButton(label, title, onClick) {
  const button = Object.assign(document.createElement("button"), {
    type: "button", className: "action", textContent: label, title,
  });
  button.addEventListener("click", onClick);
  return button;
}

export function setUpViews({ page, terminal, screenElement, game }) {
  const stored = storage();
  const lines = createLineView({ sendLine: (line) => game.sendLine(line),
                                 sendKey: (n) => game.sendKeys(game.functionKey(n)) });
  screenElement.after(lines.element);

  // The region a screen reader follows, and the exits' text alternative,
  // kept out of sight.
  const live = Object.assign(document.createElement("div"), {
    id: "reader-live", className: "reader-only", hidden: true,
  });
  live.setAttribute("role", "log");
  live.setAttribute("aria-live", "polite");
  const exits = Object.assign(document.createElement("p"), { id: "exits-text", className: "reader-only" });
  exits.setAttribute("aria-label", TEXTS.exits);
  screenElement.before(exits);
  document.body.append(live);
  const reader = createScreenReader(live, exits);

  const size = createScreenSize(terminal, screenElement, stored);
  let view = stored?.getItem(STORED_VIEW) ?? null;
  const viewButton = actionButton("", "", () => setView(view === "line" ? "screen" : "line", true));
  const smaller = actionButton(TEXTS.smaller, TEXTS.smallerTitle, () => size.step(-1));
  const larger = actionButton(TEXTS.larger, TEXTS.largerTitle, () => size.step(+1));
  viewButton.id = "view-toggle";
  smaller.id = "font-smaller";
  larger.id = "font-larger";
  document.getElementById("actions")?.prepend(viewButton, smaller, larger);

  function setView(name, keep = false) {
    if (name !== "line" && name !== "screen") throw new Error(`no view "${name}"`);
    view = name;
    if (keep) {
      try {
        stored?.setItem(STORED_VIEW, name);
      } catch {
        // kept for this page only
      }
    }
    const line = name === "line";
    document.body.classList.toggle("in-line-view", line);
    screenElement.hidden = line;
    lines.show(line);
    smaller.hidden = larger.hidden = line;
    viewButton.textContent = line ? TEXTS.toScreen : TEXTS.toLines;
    viewButton.title = line ? TEXTS.toScreenTitle : TEXTS.toLinesTitle;
    viewButton.setAttribute("aria-pressed", String(line));
    if (line) {
      lines.focus();
    } else {
      size.fit();
      terminal.focus();
    }
    // A wait in progress is asked again, so the game sees the view.
    game.wake?.();
  }

  Object.assign(page, {
    view: () => view,
    setView: (name) => setView(name, true),
    send: (line) => (view === "line" ? game.sendLine(line) : game.sendKeys(`${line}\r`)),
    lineText: () => lines.text(),
    setScreenReader: (on) => reader.setOn(on),
    liveText: () => reader.liveText(),
    lineFirstFrameAt: 0,
  });

  return {
    said(kind, text) {
      lines.said(kind, text);
      reader.said(kind, text);
      if (!page.lineFirstFrameAt && view === "line" && kind === "story")
        requestAnimationFrame(() => (page.lineFirstFrameAt ||= performance.now()));
    },
    sight(sight) {
      lines.sight(sight);
      reader.sight(sight);
    },
    lineView: () => view === "line",
    waiting: (wait) => lines.waiting(wait),
    readerOn: () => reader.on(),
    focus: () => lines.focus(),
    // Once the screen is open: a view not chosen before is the line view
    // where the screen's cells would be too small to read.
    opened() {
      size.fit();
      if (view === null) view = size.wholeCellWidth() < READABLE_CELL ? "line" : "screen";
      setView(view);
    },
    fit: () => size.fit(),
  };
}
