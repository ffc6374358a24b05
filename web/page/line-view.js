// The line view of the page: the game as the line mode says it (the engine's
// LineText hands every piece of it to the page, see web/web_console.hpp), in
// a readable font that wraps to the width, for touch and small screens. On
// top the line of the open exits and the two item panels as lists whose
// names fill the input with a command (the text holds the line mode's own
// line of exits, things in sight and inventory); under the text the
// input (the phone's keyboard) and buttons for O, the four directions and
// F1-F5. Nothing here decides what is said or how a line is typed: the page
// hands the line to the game, which types it as the line mode does.
//
//   const view = createLineView({ sendLine, sendKey, commands })
//   view.element        the view's element, to be put in the page
//   view.said(kind, text), view.sight(sight)  what the game says
//   view.waiting(wait)  the game's wait ({ cursorVisible }) or null
//   view.text()         the text so far
//   view.focus()

// The buttons: a line typed, or a function key (its number) sent as the
// screen's key.
const BUTTONS = [
  { label: "O", line: "o", title: "Rozhlédni se" },
  { label: "S", line: "s", title: "Na sever" },
  { label: "J", line: "j", title: "Na jih" },
  { label: "V", line: "v", title: "Na východ" },
  { label: "Z", line: "z", title: "Na západ" },
  { label: "F1", key: 1, title: "Nápověda" },
  { label: "F2", key: 2, title: "Uložit" },
  { label: "F3", key: 3, title: "Nahrát" },
  { label: "F4", key: 4, title: "Zopakovat příkaz" },
  { label: "F5", key: 5, title: "Vzít zpět" },
];

// The verbs a name of an item panel offers, as the game's words.
const VERBS = {
  visible: ["PRO", "SEB", "POU"],
  carried: ["PRO", "POU", "POL"],
};

const TEXTS = {
  input: "Příkaz",
  send: "Odeslat",
  anyKey: "Enter: dál",
};

function element(tag, properties = {}, children = []) {
  const made = Object.assign(document.createElement(tag), properties);
  for (const child of children) made.append(child);
  return made;
}

export function createLineView({ sendLine, sendKey }) {
  const status = element("p", { className: "lv-status" });
  const lists = element("div", { className: "lv-lists" });
  const story = element("div", { className: "lv-text" });
  const input = element("input", {
    className: "lv-input", type: "text", autocomplete: "off", spellcheck: false,
    enterKeyHint: "send", ariaLabel: TEXTS.input, maxLength: 200,
  });
  input.setAttribute("autocapitalize", "none");
  const send = element("button", { type: "submit", className: "lv-send", textContent: "↵",
                                   title: TEXTS.send, ariaLabel: TEXTS.send });
  const form = element("form", { className: "lv-form" }, [input, send]);
  const buttons = element("div", { className: "lv-buttons" }, BUTTONS.map((button) => {
    const made = element("button", { type: "button", textContent: button.label,
                                     title: button.title, ariaLabel: `${button.label} ${button.title}` });
    made.dataset.button = button.label;
    made.addEventListener("click", () => {
      if (button.key) sendKey(button.key);
      else sendLine(button.line);
    });
    return made;
  }));
  const view = element("section", { id: "line-view", className: "line-view", hidden: true },
                       [status, lists, story, form, buttons]);

  // F1-F5 typed on a keyboard are the game's there too, not the browser's.
  input.addEventListener("keydown", (event) => {
    const key = /^F([1-5])$/.exec(event.key);
    if (!key) return;
    event.preventDefault();
    sendKey(Number(key[1]));
  });
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    const line = input.value;
    input.value = "";
    sendLine(line);
  });

  let text = "";
  // The line being said (the prompt's "> " waits for the line typed after it).
  let open = null;
  const follow = () => {
    story.scrollTop = story.scrollHeight;
  };

  function said(kind, piece) {
    text += piece;
    const parts = piece.split("\n");
    parts.forEach((part, index) => {
      const last = index === parts.length - 1;
      // Nothing after the last newline: the next line is not begun yet.
      if (last && part === "") return;
      if (!open) {
        open = element("p", { className: `lv-${kind}` });
        story.append(open);
      }
      open.textContent += part;
      if (!last) {
        // An empty line keeps its height.
        if (open.textContent === "") open.append(element("br"));
        open = null;
      }
    });
    follow();
  }

  function list(panel, which) {
    const row = element("div", { className: "lv-list" }, [element("span", { textContent: `${panel.title}:` })]);
    row.dataset.list = which;
    for (const name of panel.names) {
      const item = element("button", { type: "button", className: "lv-item", textContent: name });
      item.dataset.item = name;
      const verbs = element("span", { className: "lv-verbs", hidden: true }, VERBS[which].map((verb) => {
        const made = element("button", { type: "button", textContent: verb });
        made.dataset.verb = verb;
        made.addEventListener("click", () => {
          input.value = `${verb} ${name}`;
          verbs.hidden = true;
          input.focus();
        });
        return made;
      }));
      item.addEventListener("click", () => {
        for (const other of lists.querySelectorAll(".lv-verbs")) if (other !== verbs) other.hidden = true;
        verbs.hidden = !verbs.hidden;
      });
      row.append(item, verbs);
    }
    return row;
  }

  function sight({ exits, visible, carried }) {
    status.textContent = exits;
    lists.replaceChildren(list(visible, "visible"), list(carried, "carried"));
  }

  function waiting(wait) {
    input.placeholder = wait && !wait.cursorVisible ? TEXTS.anyKey : "";
  }

  return {
    element: view,
    said,
    sight,
    waiting,
    text: () => text,
    focus: () => input.focus({ preventScroll: true }),
    shown: () => !view.hidden,
    show(on) {
      view.hidden = !on;
      if (on) follow();
    },
  };
}
