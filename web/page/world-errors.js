// How the page reads a built world and what it says of one it cannot play.
//
// A built world holds its manifest, world.json (written by vartomel-world
// build, demo and pack): the names of the world's files there, its title,
// its intro and its logo. The page fetches the manifest first and then only
// the files it names, so a world without closing lines costs no failed
// request. A world the page cannot play is said in Czech with what to do,
// and the page offers the demo instead:
//   - nothing at the address, or a folder with none of the world's files;
//   - a world source (world.yaml) in place of a built world;
//   - plain world files (*.dta) without the packed ones: unpacked, not built;
//   - a world the game stops on (damaged files): the runtime error, under
//     the Czech text (failedWorldText).

export const MANIFEST = "world.json";
export const DEMO = "worlds/demo";

const TEXTS = {
  noWorld: "Svět se nepodařilo načíst",
  source: (name) =>
    `Tahle složka je zdroj světa, ne postavený svět: postav ho příkazem ` +
    `vartomel-world build ${name} -o CÍL a otevři složku CÍL.`,
  missing: (path) =>
    `Na adrese ${path} není žádný svět: zkontroluj adresu, nebo do té složky svět postav ` +
    `příkazem vartomel-world build ZDROJ -o SLOŽKA.`,
  notBuilt: (name) =>
    `Ve složce „${name}“ jsou jen rozbalené soubory světa: zabal je příkazem ` +
    `vartomel-world pack ${name}, nebo svět postav ze zdroje příkazem vartomel-world build.`,
  noFilesIn: (name) =>
    `Ve složce „${name}“ nejsou soubory světa: vyber složku, do které svět postavil ` +
    `příkaz vartomel-world build.`,
  failed:
    "Hra se světem skončila chybou: jeho soubory jsou asi poškozené. Prověř ho příkazem " +
    "vartomel-world check SLOŽKA, nebo ho postav znovu ze zdroje příkazem vartomel-world build.",
};

// A world that could not be read: its message is the page's, in Czech.
export class WorldError extends Error {}

// The Czech line shown above a runtime error that ended a world's game.
export const failedWorldText = TEXTS.failed;

// What a manifest says, or null for a text that is none.
function readManifest(text) {
  try {
    const manifest = JSON.parse(text);
    if (!Array.isArray(manifest?.files) || !manifest.files.every((n) => typeof n === "string"))
      return null;
    return {
      title: typeof manifest.title === "string" ? manifest.title : "",
      files: manifest.files,
      intro: Array.isArray(manifest.intro) ? manifest.intro : [],
      logo: Array.isArray(manifest.logo) ? manifest.logo : [],
    };
  } catch {
    return null;
  }
}

// The manifest at an address: { title, files, intro, logo }, or null when
// the server has none (404). Any other failure is a WorldError.
export async function fetchManifest(base) {
  let response;
  try {
    response = await fetch(new URL(MANIFEST, base));
  } catch (error) {
    throw new WorldError(`${TEXTS.noWorld}: ${MANIFEST} (${error?.message ?? error})`);
  }
  if (response.status === 404) return null;
  if (!response.ok)
    throw new WorldError(`${TEXTS.noWorld}: ${MANIFEST} (${response.status} ${response.statusText})`.trim());
  const manifest = readManifest(await response.text());
  if (!manifest) throw new WorldError(`${TEXTS.noWorld}: ${MANIFEST} nedává smysl`);
  return manifest;
}

// Whether the server has a file at the address (a HEAD request).
async function served(url) {
  try {
    return (await fetch(url, { method: "HEAD" })).ok;
  } catch {
    return false;
  }
}

// Why an address without a manifest holds no world to play.
async function noManifestAt(world) {
  const shown = world.param;
  if (await served(new URL("world.yaml", world.base))) return new WorldError(TEXTS.source(shown));
  if (await served(new URL("lokace.dta", world.base))) return new WorldError(TEXTS.notBuilt(shown));
  return new WorldError(TEXTS.missing(shown));
}

// The world's files from the server, as its manifest lists them, and the
// title it gives (world.title). Only names the game knows (names) are
// fetched; any failure is said, and nothing is played.
export async function fetchWorld(world, names) {
  const manifest = await fetchManifest(world.base);
  if (!manifest) throw await noManifestAt(world);
  world.title = manifest.title;
  const files = {};
  const failed = [];
  await Promise.all(manifest.files.filter((name) => names.includes(name)).map(async (name) => {
    try {
      const response = await fetch(new URL(name, world.base));
      if (response.ok) files[name] = new Uint8Array(await response.arrayBuffer());
      else failed.push(`${name} (${response.status} ${response.statusText})`.trim());
    } catch (error) {
      failed.push(`${name} (${error?.message ?? error})`);
    }
  }));
  if (failed.length > 0) throw new WorldError(`${TEXTS.noWorld}: ${failed.sort().join(", ")}`);
  if (Object.keys(files).length === 0) throw await noManifestAt(world);
  return files;
}

// Why a folder's top (paths) holds no world to play, or null when it holds
// some of the world's files (names).
export function folderProblem(name, paths, names) {
  if (paths.includes("world.yaml")) return new WorldError(TEXTS.source(name));
  if (paths.some((path) => names.includes(path))) return null;
  if (paths.some((path) => /^[^/]+\.dta$/i.test(path))) return new WorldError(TEXTS.notBuilt(name));
  return new WorldError(TEXTS.noFilesIn(name));
}

// The title a picked or dropped folder's manifest gives, "" for none.
export async function folderTitle(listing) {
  const entry = listing.find(({ path }) => path === MANIFEST);
  if (!entry) return "";
  return readManifest(await entry.file.text())?.title ?? "";
}
