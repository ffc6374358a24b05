// The start of a game published as one HTML file (web/publish-template.mjs
// makes its template, web/page/publish.js fills its world in): the page's
// scripts, modules and the engine's wasm are assets in the file,
// gzip-compressed and base64-encoded, and the world is the JSON of the slot
// #vartomel-world. This unpacks them and runs the game page as its own
// files would: the world and the wasm are handed to it as
// window.vartomelPublished, the scripts run in their order, and the page's
// modules find the modules they import in an import map of data: addresses.
(async () => {
  const decode = (base64) => Uint8Array.from(atob(base64.trim()), (c) => c.charCodeAt(0));
  const unpack = async (base64) => {
    const stream = new Blob([decode(base64)]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  };
  const assets = {};
  await Promise.all([...document.querySelectorAll('script[type="application/x-vartomel-asset"]')]
    .map(async (node) => void (assets[node.dataset.name] = await unpack(node.textContent))));
  const text = (name) => new TextDecoder().decode(assets[name]);
  const plan = JSON.parse(document.getElementById("vartomel-plan").textContent);

  // A template whose slot was not filled holds a string there: no world.
  const world = JSON.parse(document.getElementById("vartomel-world").textContent);
  const files = {};
  if (world && typeof world === "object")
    for (const [name, base64] of Object.entries(world.files ?? {})) files[name] = decode(base64);
  window.vartomelPublished = {
    world: { name: typeof world?.name === "string" ? world.name : "", base: null },
    files,
    wasmBinary: assets[plan.wasm],
  };

  const imports = {};
  for (const name of plan.modules) {
    let binary = "";
    const bytes = assets[name];
    for (let at = 0; at < bytes.length; at += 0x8000)
      binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    // The page's own module names them by address, the modules by a bare name.
    imports[`./${name}`] = imports[`@vartomel/${name}`] = `data:text/javascript;base64,${btoa(binary)}`;
  }
  const map = document.createElement("script");
  map.type = "importmap";
  map.textContent = JSON.stringify({ imports });
  document.head.append(map);
  for (const { name, module } of plan.scripts) {
    const script = document.createElement("script");
    if (module) script.type = "module";
    script.textContent = text(name);
    document.body.append(script);
  }
})().catch((error) => {
  document.body.textContent = `vartomel: ${error?.message ?? error}`;
});
