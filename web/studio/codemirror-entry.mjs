// What the studio takes from CodeMirror 6, bundled by esbuild (scripts/web)
// into one module of the site, studio/codemirror.js, so that every part
// shares one copy of @codemirror/state and @codemirror/view.
export { basicSetup } from "codemirror";
export { EditorView, hoverTooltip, keymap } from "@codemirror/view";
export { EditorState, StateEffect } from "@codemirror/state";
export { yaml } from "@codemirror/lang-yaml";
export { linter, lintGutter, setDiagnostics, forceLinting } from "@codemirror/lint";
export { autocompletion } from "@codemirror/autocomplete";
