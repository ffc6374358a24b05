// The studio's editor: CodeMirror 6 (studio/codemirror.js, bundled from npm)
// with a tab for each of the author's files, YAML highlighting for
// world.yaml, completion and hover texts from the schema and the world's
// ids, and the checker's diagnostics underlined in place.
import {
  EditorState, EditorView, autocompletion, basicSetup, hoverTooltip, lintGutter, setDiagnostics,
  yaml,
} from "./codemirror.js";
import { completionsAt, hoverAt } from "./studio-schema.js";

export class SourceEditor {
  // context: { schema(), ids(), onChange(name, text) }
  constructor(element, tabsElement, context) {
    this.context = context;
    this.tabsElement = tabsElement;
    this.states = new Map();  // name -> EditorState
    this.active = null;
    this.diagnostics = [];
    // Enter takes the completion shown at once: a key typed in full and
    // then Enter is what an author means.
    const completion = autocompletion({
      interactionDelay: 0,
      override: [(where) => {
        if (this.active !== "world.yaml") return null;
        const schema = context.schema();
        if (!schema) return null;
        const found = completionsAt(schema, context.ids(), where.state.doc.toString(), where.pos);
        if (!found || (found.options.length === 0)) return null;
        if (found.from === where.pos && !where.explicit && !/[:{,\s-]$/.test(
          where.state.doc.sliceString(Math.max(0, where.pos - 2), where.pos))) return null;
        return { from: found.from, options: found.options, validFor: /^[\w-]*$/ };
      }],
    });
    const hover = hoverTooltip((view, pos) => {
      if (this.active !== "world.yaml" || !context.schema()) return null;
      const found = hoverAt(context.schema(), view.state.doc.toString(), pos);
      if (!found) return null;
      return {
        pos: found.from, end: found.to, above: true,
        create: () => {
          const dom = document.createElement("div");
          dom.className = "schema-hover";
          dom.textContent = `${found.key}: ${found.description}`;
          return { dom };
        },
      };
    });
    this.extensions = (name) => [
      basicSetup, lintGutter(), name === "world.yaml" ? [yaml(), completion, hover] : [],
      EditorView.updateListener.of((update) => {
        if (update.docChanged) context.onChange(name, update.state.doc.toString());
      }),
    ];
    this.view = new EditorView({ parent: element, state: EditorState.create({ doc: "" }) });
  }

  // The files of the tabs, in order: name -> text.
  setFiles(files, names) {
    for (const name of names)
      if (!this.states.has(name) || this.states.get(name).doc.toString() !== files[name])
        this.states.set(name, EditorState.create({ doc: files[name], extensions: this.extensions(name) }));
    for (const name of [...this.states.keys()]) if (!names.includes(name)) this.states.delete(name);
    this.names = names;
    this.drawTabs();
    this.show(names.includes(this.active) ? this.active : names[0]);
  }

  // A file changed from outside the editor (setFile): its tab is made anew.
  replace(name, text) {
    if (this.active === name && this.view.state.doc.toString() !== text) {
      this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text } });
      return;
    }
    this.states.set(name, EditorState.create({ doc: text, extensions: this.extensions(name) }));
  }

  show(name) {
    if (!name) return;
    if (this.active && this.states.has(this.active)) this.states.set(this.active, this.view.state);
    this.active = name;
    this.view.setState(this.states.get(name));
    this.drawTabs();
    this.underline();
  }

  drawTabs() {
    this.tabsElement.replaceChildren(...(this.names ?? []).map((name) => {
      const tab = document.createElement("button");
      tab.type = "button";
      tab.role = "tab";
      tab.textContent = name;
      tab.dataset.file = name;
      tab.setAttribute("aria-selected", String(name === this.active));
      const mine = this.diagnostics.filter((d) => d.file === name);
      if (mine.some((d) => d.severity === "error")) tab.classList.add("has-error");
      else if (mine.length > 0) tab.classList.add("has-warning");
      tab.addEventListener("click", () => this.show(name));
      return tab;
    }));
  }

  // The diagnostics of the shown file, underlined from their column to the
  // end of the word there.
  setDiagnostics(diagnostics) {
    this.diagnostics = diagnostics;
    this.drawTabs();
    this.underline();
  }

  underline() {
    const doc = this.view.state.doc;
    const marks = this.diagnostics.filter((d) => d.file === this.active).map((d) => {
      const { from, to } = rangeOf(doc, d.line, d.column);
      return { from, to, severity: d.severity, message: d.message };
    });
    this.view.dispatch(setDiagnostics(this.view.state, marks));
  }

  // Shows the file at the line and column (both from 1).
  goTo(name, line, column) {
    this.show(name);
    const { from } = rangeOf(this.view.state.doc, line, column);
    this.view.dispatch({ selection: { anchor: from }, scrollIntoView: true });
    this.view.focus();
  }
}

// The characters of a line and column (the checker counts characters) as
// the editor's offsets: to the end of the word there, or one character.
function rangeOf(doc, line, column) {
  if (!line || line > doc.lines) return { from: 0, to: Math.min(1, doc.length) };
  const text = doc.line(line);
  const chars = [...text.text];
  const at = Math.min(Math.max(column, 1) - 1, chars.length);
  const from = text.from + chars.slice(0, at).join("").length;
  const rest = chars.slice(at).join("");
  const word = /^[\w\u00c0-\u024f-]+/u.exec(rest)?.[0] ?? rest.slice(0, 1);
  return { from, to: Math.min(from + Math.max(word.length, 1), text.to) };
}
