// Writes a .gz (gzip -9) and a .br (brotli, quality 11) beside every file of
// the built site, for static hosts that serve them to a browser that accepts
// them (web/serve.mjs does); a file whose own are not older than it is left.
//   node web/precompress.mjs SITE
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const COMPRESSED = [
  { suffix: ".gz", pack: (bytes) => gzipSync(bytes, { level: 9 }) },
  { suffix: ".br", pack: (bytes) => brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }) },
];

const fresh = (file, beside) => {
  try {
    return statSync(beside).mtimeMs >= statSync(file).mtimeMs;
  } catch {
    return false;
  }
};

function walk(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) walk(file);
    else if (entry.isFile() && !COMPRESSED.some(({ suffix }) => entry.name.endsWith(suffix))) {
      let bytes = null;
      for (const { suffix, pack } of COMPRESSED) {
        if (fresh(file, file + suffix)) continue;
        bytes ??= readFileSync(file);
        writeFileSync(file + suffix, pack(bytes));
      }
    }
  }
}

walk(path.resolve(process.argv[2] ?? "build/web/site"));
