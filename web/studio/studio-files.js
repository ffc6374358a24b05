// The author's files in the studio: world.yaml, help.txt, logo.txt, the
// walkthrough and the key scripts of tests/, as text, kept in IndexedDB
// (database "vartomel-studio", store "files") so that they outlast a reload;
// a browser that offers no IndexedDB (a private window) keeps them in
// memory. A source folder is opened with the File System Access API where
// the browser has it, else picked with a folder input or dropped.

// The files a source folder holds, in the order of the tabs; tests/*.keys follow.
export const SOURCE_FILES = ["world.yaml", "help.txt", "logo.txt", "walkthrough.txt"];
export const isKeyScript = (name) => /^tests\/[^/]+\.keys$/.test(name);
export const isSourceFile = (name) => SOURCE_FILES.includes(name) || isKeyScript(name);

export function orderedNames(names) {
  const known = SOURCE_FILES.filter((name) => names.includes(name));
  return [...known, ...names.filter(isKeyScript).sort()];
}

// A promise of the store: get() of every file, put(name, text), remove(name).
export async function openFileStore() {
  const memory = new Map();
  const inMemory = {
    lasting: false,
    all: async () => Object.fromEntries(memory),
    put: async (name, text) => void memory.set(name, text),
    remove: async (name) => void memory.delete(name),
  };
  let database;
  try {
    database = await new Promise((resolve, reject) => {
      const request = indexedDB.open("vartomel-studio", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("files");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("blocked by another tab"));
    });
  } catch {
    return inMemory;
  }
  const run = (mode, work) => new Promise((resolve, reject) => {
    const transaction = database.transaction("files", mode);
    const store = transaction.objectStore("files");
    const result = work(store);
    transaction.oncomplete = () => resolve(result);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });
  return {
    lasting: true,
    all: () => run("readonly", (store) => {
      const files = {};
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        files[at.key] = at.value;
        at.continue();
      };
      return files;
    }),
    put: (name, text) => run("readwrite", (store) => void store.put(text, name)),
    remove: (name) => run("readwrite", (store) => void store.delete(name)),
  };
}

// The source files of a folder listing ({ path, file }, paths inside the
// folder), as text.
async function sourceOf(listing) {
  const files = {};
  for (const { path, file } of listing)
    if (isSourceFile(path)) files[path] = await file.text();
  return files;
}

// A folder chosen with the File System Access API: its top and tests/.
export async function openWithPicker() {
  const folder = await window.showDirectoryPicker({ mode: "read" });
  const listing = [];
  for await (const [name, handle] of folder.entries()) {
    if (handle.kind === "file") listing.push({ path: name, file: await handle.getFile() });
    if (handle.kind === "directory" && name === "tests")
      for await (const [inner, file] of handle.entries())
        if (file.kind === "file") listing.push({ path: `tests/${inner}`, file: await file.getFile() });
  }
  return { name: folder.name, files: await sourceOf(listing) };
}

// A folder picked with the input (webkitdirectory).
export async function filesOfPicked(fileList) {
  const picked = [...fileList];
  const name = picked[0]?.webkitRelativePath.split("/")[0] || "svět";
  const listing = picked.map((file) => ({
    path: file.webkitRelativePath.split("/").slice(1).join("/") || file.name, file }));
  return { name, files: await sourceOf(listing) };
}

// A dropped folder (its top and tests/), or dropped files.
export async function filesOfDropped(items) {
  const entries = [...items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
  const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
  const children = async (folder) => {
    const reader = folder.createReader();
    const all = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) return all;
      all.push(...batch);
    }
  };
  const listing = [];
  const walk = async (list, prefix) => {
    for (const entry of list) {
      if (entry.isFile) listing.push({ path: prefix + entry.name, file: await fileOf(entry) });
      else if (entry.isDirectory && prefix === "" && entry.name === "tests")
        await walk(await children(entry), "tests/");
    }
  };
  if (entries.length === 1 && entries[0].isDirectory) {
    await walk(await children(entries[0]), "");
    return { name: entries[0].name, files: await sourceOf(listing) };
  }
  await walk(entries, "");
  return { name: "svět", files: await sourceOf(listing) };
}
