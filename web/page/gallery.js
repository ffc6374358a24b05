// The gallery of worlds (index.html): one card a world of the site's
// worlds.json (the folders scripts/web built), each from the world's
// manifest: its title, the first lines of its intro and its logo as text;
// a card opens the game page with ?world=. window.vartomelGallery.state
// is "loading", "ready" or "failed" (for the tests).
import { fetchManifest } from "./world-errors.js";

const INTRO_LINES = 3;
const LOGO_ROWS = 50;

const gallery = { state: "loading" };
window.vartomelGallery = gallery;
const list = document.getElementById("worlds");
const note = document.getElementById("gallery-note");

// The logo's rows without the blank ones around them.
function logoRows(logo) {
  const rows = logo.map((row) => row.trimEnd());
  while (rows.length > 0 && rows[0] === "") rows.shift();
  while (rows.length > 0 && rows[rows.length - 1] === "") rows.pop();
  return rows.slice(0, LOGO_ROWS).join("\n");
}

function card(path, manifest) {
  const link = document.createElement("a");
  link.className = "card";
  link.href = `game.html?world=${encodeURIComponent(path).replaceAll("%2F", "/")}`;
  const title = document.createElement("h2");
  title.textContent = manifest.title || path.split("/").pop();
  const logo = document.createElement("pre");
  logo.textContent = logoRows(manifest.logo);
  logo.setAttribute("aria-hidden", "true");
  const intro = document.createElement("p");
  intro.textContent = manifest.intro.filter((line) => line.trim() !== "").slice(0, INTRO_LINES).join(" ");
  link.append(title, logo, intro);
  return link;
}

async function show() {
  const response = await fetch("worlds.json");
  if (!response.ok) throw new Error(`worlds.json (${response.status})`);
  const paths = await response.json();
  const manifests = await Promise.all(paths.map(async (path) => {
    try {
      return await fetchManifest(new URL(`${path}/`, location.href));
    } catch {
      return null;
    }
  }));
  paths.forEach((path, k) => {
    if (manifests[k]) list.append(card(path, manifests[k]));
  });
  const missing = paths.filter((path, k) => !manifests[k]);
  if (missing.length > 0) note.textContent = `Tyhle světy se nepodařilo načíst: ${missing.join(", ")}`;
}

show().then(() => {
  gallery.state = "ready";
}, (error) => {
  gallery.state = "failed";
  note.textContent = `Seznam světů se nepodařilo načíst: ${error?.message ?? error}`;
}).finally(() => list.removeAttribute("aria-busy"));
