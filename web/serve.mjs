// A static file server for the built page, on the loopback only:
//   node web/serve.mjs DIR [PORT]
// It prints the page's address once it listens (port 0: any free one). Files
// are served with the types a browser needs for the module (application/wasm)
// and no caching, so that a rebuilt page is seen at once; compressed as the
// browser accepts (Accept-Encoding): brotli, else gzip, from the file's .br
// or .gz beside it (scripts/web writes them) when that is not older than the
// file, else compressed as it is sent.
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import path from "node:path";
import { createBrotliCompress, createGzip, constants } from "node:zlib";

const root = path.resolve(process.argv[2] ?? ".");
const port = Number(process.argv[3] ?? 8080);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".woff2": "font/woff2", ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8", ".json": "application/json", ".png": "image/png",
};
// The encodings in the order they are preferred, each with its file's
// suffix and its compressor for a file that has no fresh one.
const ENCODINGS = [
  { name: "br", suffix: ".br",
    compress: () => createBrotliCompress({ params: { [constants.BROTLI_PARAM_QUALITY]: 5 } }) },
  { name: "gzip", suffix: ".gz", compress: () => createGzip({ level: 6 }) },
];

// The encoding a request accepts first of ours, or null.
function encodingFor(request) {
  const accepted = String(request.headers["accept-encoding"] ?? "").split(",").map((part) => {
    const [name, ...parameters] = part.trim().split(";");
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith("q="));
    return { name: name.trim().toLowerCase(), q: q ? Number(q.slice(2)) : 1 };
  });
  return ENCODINGS.find((encoding) =>
    accepted.some(({ name, q }) => name === encoding.name && q > 0)) ?? null;
}

const server = createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  let file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  let stat;
  try {
    if (statSync(file).isDirectory()) file = path.join(file, "index.html");
    stat = statSync(file);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    return;
  }
  const headers = {
    "Content-Type": types[path.extname(file)] ?? "application/octet-stream",
    "Cache-Control": "no-cache",
    "Vary": "Accept-Encoding",
  };
  const encoding = encodingFor(request);
  if (!encoding) {
    response.writeHead(200, { ...headers, "Content-Length": stat.size });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
    return;
  }
  headers["Content-Encoding"] = encoding.name;
  let packed = null;
  try {
    const beside = statSync(file + encoding.suffix);
    if (beside.isFile() && beside.mtimeMs >= stat.mtimeMs) packed = { file: file + encoding.suffix, size: beside.size };
  } catch {
    // none beside it: compressed as it is sent
  }
  if (packed) {
    response.writeHead(200, { ...headers, "Content-Length": packed.size });
    if (request.method === "HEAD") response.end();
    else createReadStream(packed.file).pipe(response);
    return;
  }
  response.writeHead(200, headers);
  if (request.method === "HEAD") response.end();
  else createReadStream(file).pipe(encoding.compress()).pipe(response);
});
server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
