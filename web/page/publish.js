// Publishing a built world: as one HTML file that plays it offline, made
// from the site's publish-template.html (web/publish-template.mjs), and as
// a zip of the world's folder, for ?world= on a site or for the terminal
// game. A module without a page of its own, for the studio and the tests.
//
// The world's slot of the template, the JSON string "vartomel-world-slot",
// becomes the world as JSON, its files in the order of their names:
//   {"name":"NAME","files":{"data.cfg":"BASE64",...}}
// where BASE64 is each file's bytes in standard base64 (with padding), and
// NAME is quoted as `vartomel-world publish` quotes it: the quote, the
// backslash, the control characters, DEL and "<" (so that no "</script"
// can end the slot's element) as \u00XX, the quote and the backslash with a
// backslash; nothing else is escaped. Both write the same bytes.

export const WORLD_SLOT = '"vartomel-world-slot"';

// The single file's text: templateText with world = { name, files } in its
// slot (files: the world's file names to their bytes, Uint8Array). Throws
// for a template whose slot is missing or not alone.
export function publishWorld(templateText, world) {
  const at = templateText.indexOf(WORLD_SLOT);
  if (at < 0 || templateText.indexOf(WORLD_SLOT, at + 1) >= 0)
    throw new Error("publish-template.html has no single world slot: it is no template of this site");
  const names = Object.keys(world.files).sort(byBytes);
  const files = names.map((name) => `${quoted(name)}:"${base64(world.files[name])}"`).join(",");
  const slot = `{"name":${quoted(world.name ?? "")},"files":{${files}}}`;
  return templateText.slice(0, at) + slot + templateText.slice(at + WORLD_SLOT.length);
}

// The names in the order of their UTF-8 bytes, as the tool sorts them.
function byBytes(a, b) {
  const x = new TextEncoder().encode(a);
  const y = new TextEncoder().encode(b);
  for (let i = 0; i < Math.min(x.length, y.length); ++i) if (x[i] !== y[i]) return x[i] - y[i];
  return x.length - y.length;
}

function quoted(text) {
  let out = '"';
  for (const c of text) {
    const code = c.codePointAt(0);
    if (c === '"' || c === "\\") out += `\\${c}`;
    else if (code < 0x20 || code === 0x7f || c === "<") out += `\\u${code.toString(16).padStart(4, "0")}`;
    else out += c;
  }
  return out + '"';
}

function base64(bytes) {
  let binary = "";
  for (let at = 0; at < bytes.length; at += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(binary);
}

// ---- the world's folder as a zip ----

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A zip of the files (names to bytes) in a folder named folder, stored
// without compression (the packed files are packed already), in the order
// of their names; unzipped, it is the world's folder the game plays.
export function zipWorld(folder, files) {
  const encoder = new TextEncoder();
  const parts = [];
  const central = [];
  let offset = 0;
  // 1980-01-01 00:00, the earliest time a zip can hold: the same files make
  // the same zip.
  const date = (0 << 9) | (1 << 5) | 1;
  for (const name of Object.keys(files).sort(byBytes)) {
    const path = encoder.encode(`${folder}/${name}`);
    const bytes = files[name];
    const crc = crc32(bytes);
    const header = (signature, extra) => {
      const fields = new DataView(new ArrayBuffer(extra ? 46 : 30));
      let at = 0;
      const u16 = (v) => { fields.setUint16(at, v, true); at += 2; };
      const u32 = (v) => { fields.setUint32(at, v, true); at += 4; };
      u32(signature);
      if (extra) u16(20);  // made by: version 2.0
      u16(20);  // needed to extract: version 2.0
      u16(0x0800);  // the name is UTF-8
      u16(0);  // stored
      u16(0);  // time
      u16(date);
      u32(crc);
      u32(bytes.length);
      u32(bytes.length);
      u16(path.length);
      u16(0);  // no extra field
      if (extra) {
        u16(0);  // no comment
        u16(0);  // disk 0
        u16(0);  // internal attributes
        u32(0);  // external attributes
        u32(offset);
      }
      return new Uint8Array(fields.buffer);
    };
    const local = header(0x04034b50, false);
    parts.push(local, path, bytes);
    central.push(header(0x02014b50, true), path);
    offset += local.length + path.length + bytes.length;
  }
  const centralSize = central.reduce((sum, part) => sum + part.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, central.length / 2, true);
  end.setUint16(10, central.length / 2, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  const all = [...parts, ...central, new Uint8Array(end.buffer)];
  const zip = new Uint8Array(all.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of all) {
    zip.set(part, at);
    at += part.length;
  }
  return zip;
}
