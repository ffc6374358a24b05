// The studio's map: the `map` verb's DOT drawn by Graphviz in WebAssembly
// (@viz-js/viz from npm, loaded when the map is first shown), the hero's
// place marked, and a click on a place asking to start there.

let vizPromise = null;
const viz = () => (vizPromise ??= import("../viz/viz.js").then((module) => module.instance()));

export class MapPane {
  constructor(element, onPlace) {
    this.element = element;
    this.onPlace = onPlace;
    this.dot = "";
    this.drawn = "";
    this.hero = null;
  }

  // Draws the graph (when it changed) and marks the hero's place.
  async show(dot, hero) {
    if (dot) this.dot = dot;
    this.hero = hero;
    if (this.dot && this.dot !== this.drawn) {
      const svg = (await viz()).renderSVGElement(this.dot);
      this.drawn = this.dot;
      for (const node of svg.querySelectorAll("g.node")) {
        const id = node.querySelector("title")?.textContent;
        node.dataset.place = id;
        node.addEventListener("click", () => this.onPlace(id));
      }
      this.element.replaceChildren(svg);
    }
    for (const node of this.element.querySelectorAll("g.node"))
      node.classList.toggle("hero", node.dataset.place === this.hero);
  }

  // The place marked as the hero's, or null.
  marked() {
    return this.element.querySelector("g.node.hero")?.dataset.place ?? null;
  }
}
