// A folder as a zip file: the built world a site or the terminal game
// plays (web/page/publish.js) and the studio's source (web/studio/).
// The same files make the same zip.

// The names in the order of their UTF-8 bytes, as the tool sorts them.
export function byBytes(a, b) {
  const x = new TextEncoder().encode(a);
  const y = new TextEncoder().encode(b);
  for (let i = 0; i < Math.min(x.length, y.length); ++i) if (x[i] !== y[i]) return x[i] - y[i];
  return x.length - y.length;
}

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A zip of the files (names to bytes or text) in a folder named folder,
// stored without compression (a world's packed files are packed already, a
// source is small), in the order of their names, names in UTF-8.
export function zipFolder(folder, files) {
  const encoder = new TextEncoder();
  const parts = [];
  const central = [];
  let offset = 0;
  // 1980-01-01 00:00, the earliest time a zip can hold: the same files make
  // the same zip.
  const date = (0 << 9) | (1 << 5) | 1;
  for (const name of Object.keys(files).sort(byBytes)) {
    const path = encoder.encode(`${folder}/${name}`);
    const bytes = typeof files[name] === "string" ? encoder.encode(files[name]) : files[name];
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
