// Where the cursor is in world.yaml, as a path of keys, and what the schema
// says there: the keys that may come (completion) and the description of a
// key (hover), both from the JSON Schema the studio's module makes from the
// C++ schema tables (the text of docs/world.schema.json), and the ids of the
// world for a value that names a location, an item or a creature.

// The kind of id a key's value names (the schema tables' kLocation, kExit,
// kItem, kItemList and kCreatureList keys).
const ID_KIND = {
  start: "locations", location: "locations", target: "locations", template: "locations",
  north: "exits", south: "exits", east: "exits", west: "exits",
  item: "items", needs: "items", reveals: "items", items: "items", usable: "items",
  carries: "items", creatures: "creatures",
};

// The schema node a $ref or allOf stands for, its description kept.
function resolve(schema, node) {
  let description = node?.description;
  for (let depth = 0; node && depth < 8; ++depth) {
    if (node.$ref) {
      node = schema.definitions[node.$ref.replace("#/definitions/", "")];
    } else if (node.allOf?.length === 1) {
      description ??= node.description;
      node = node.allOf[0];
    } else {
      break;
    }
    description ??= node?.description;
  }
  return node ? { ...node, description: description ?? node.description } : null;
}

// The node of a key under a node: its property, an entry of an id map, or a
// key of the entries of a list.
function childOf(schema, node, key) {
  node = resolve(schema, node);
  if (node?.items && !node.properties) node = resolve(schema, node.items);
  if (!node) return null;
  if (node.properties && key in node.properties) return resolve(schema, node.properties[key]);
  if (node.additionalProperties && typeof node.additionalProperties === "object")
    return resolve(schema, node.additionalProperties);
  return null;
}

export function nodeAt(schema, path) {
  let node = schema;
  for (const key of path) {
    node = childOf(schema, node, key);
    if (!node) return null;
  }
  return resolve(schema, node);
}

// The keys a map at the node may hold, each with its description.
export function keysAt(schema, path) {
  let node = nodeAt(schema, path);
  if (node?.items && !node.properties) node = resolve(schema, node.items);
  if (!node?.properties) return [];
  return Object.entries(node.properties).map(([key, child]) => ({
    key, description: resolve(schema, child)?.description ?? "" }));
}

const KEY_LINE = /^(\s*)(-\s+)?([A-Za-z_][\w-]*)\s*:(\s|$)/;

// The path of block keys that hold a line, from the lines above it: each
// parent is the nearest line above whose key is indented less.
function blockPath(lines, lineIndex, indent) {
  const path = [];
  let want = indent;
  for (let i = lineIndex - 1; i >= 0 && want > 0; --i) {
    const match = KEY_LINE.exec(lines[i]);
    if (!match) continue;
    const keyIndent = match[1].length + (match[2]?.length ?? 0);
    if (keyIndent < want) {
      path.unshift(match[3]);
      want = keyIndent;
    }
  }
  return path;
}

// What is at the cursor: { path, key, atKey, word, from } where path holds
// the keys around the cursor, key the key whose value the cursor is in (for
// a value), atKey whether a key is being written, and word the text typed
// so far (from: where it starts).
export function placeAt(text, offset) {
  const lineStart = text.lastIndexOf("\n", offset - 1) + 1;
  const lines = text.slice(0, lineStart).split("\n");
  lines.pop();
  const before = text.slice(lineStart, offset);
  const lead = /^(\s*)(-\s+)?/.exec(before);
  const indent = lead[0].length;
  const path = blockPath(lines, lines.length, indent);
  // The flow maps and lists the line has opened before the cursor.
  const levels = [{ key: null, list: false, atKey: true }];
  let quote = null;
  for (let i = indent; i < before.length; ++i) {
    const c = before[i];
    const level = levels[levels.length - 1];
    if (quote) {
      if (c === quote) quote = null;
      continue;
    }
    if (c === '"' || c === "'") quote = c;
    else if (c === "{") levels.push({ key: null, list: false, atKey: true, parent: level.key });
    else if (c === "[") levels.push({ key: null, list: true, atKey: false, parent: level.key });
    else if ((c === "}" || c === "]") && levels.length > 1) levels.pop();
    else if (c === "," && levels.length > 1) {
      if (!level.list) level.atKey = true;
    } else if (c === ":" && (i + 1 >= before.length || before[i + 1] === " ") && level.atKey) {
      const keyMatch = /([A-Za-z_][\w-]*)\s*$/.exec(before.slice(0, i));
      level.key = keyMatch?.[1] ?? null;
      level.atKey = false;
    }
  }
  for (let k = 1; k < levels.length; ++k) if (levels[k].parent) path.push(levels[k].parent);
  const top = levels[levels.length - 1];
  const word = /[\w-]*$/.exec(before)[0];
  const atKey = top.atKey && !quote;
  return { path, key: atKey ? null : top.key ?? levels[levels.length - 2]?.key ?? null,
           atKey, word, from: offset - word.length, inList: top.list };
}

// The completions at the cursor: keys with their descriptions, or the ids
// (and true/false) a value may be.
export function completionsAt(schema, ids, text, offset) {
  const place = placeAt(text, offset);
  if (place.atKey) {
    // In the schema's order, which is the order of the format's description.
    const keys = keysAt(schema, place.path);
    return { from: place.from, options: keys.map(({ key, description }, index) => ({
      label: key, type: "property", info: description, apply: `${key}: `,
      boost: keys.length - index })) };
  }
  if (!place.key) return null;
  const node = nodeAt(schema, [...place.path, place.key]);
  const type = [node?.type].flat();
  if (type.includes("boolean"))
    return { from: place.from, options: ["true", "false"].map((label) => ({ label, type: "keyword" })) };
  const kind = ID_KIND[place.key];
  if (!kind || !ids) return null;
  const names = kind === "exits" ? [...ids.locations, "out"] : ids[kind] ?? [];
  return { from: place.from, options: names.map((label) => ({ label, type: "variable" })) };
}

// The description of the key under the cursor, or null.
export function hoverAt(schema, text, offset) {
  const lineStart = text.lastIndexOf("\n", offset - 1) + 1;
  const lineEnd = text.indexOf("\n", offset) === -1 ? text.length : text.indexOf("\n", offset);
  const line = text.slice(lineStart, lineEnd);
  const at = offset - lineStart;
  let from = at, to = at;
  while (from > 0 && /[\w-]/.test(line[from - 1])) --from;
  while (to < line.length && /[\w-]/.test(line[to])) ++to;
  if (from === to || !/^\s*:/.test(line.slice(to))) return null;
  const key = line.slice(from, to);
  const place = placeAt(text, lineStart + from);
  const node = nodeAt(schema, [...place.path, key]);
  if (!node?.description) return null;
  return { from: lineStart + from, to: lineStart + to, key, description: node.description };
}
