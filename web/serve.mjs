// Serves the web build's folder over HTTP, compressed (gzip) for browsers that ask, as a static
// host would. Prints the addresses: this machine's, and the local network's for a phone.
//   node web/serve.mjs [FOLDER] [--port N] [--host ADDRESS]
// Also imported by the browser test and the benchmark: serve(folder, {port, host}) resolves to
// the listening server.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Compressed files are made once per file version and kept in memory.
const cache = new Map();
function gzipped(file, stat) {
  const key = `${file}:${stat.mtimeMs}:${stat.size}`;
  if (!cache.has(key)) cache.set(key, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
  return cache.get(key);
}

// The file a request names inside `root`, or null for a request to refuse: a malformed address
// (a bad escape, a NUL, a path too long for any file of the site) or one that leads outside it,
// in whatever encoding the `..` or the separator came.
const MAX_PATH = 1024;
export function fileFor(root, target) {
  if (typeof target !== 'string' || target.length > MAX_PATH || !target.startsWith('/')) return null;
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(target, 'http://x').pathname);
  } catch {
    return null;
  }
  if (pathname.includes('\0') || pathname.includes('\\')) return null;
  const file = path.join(root, pathname);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file === root || pathname.endsWith('/') ? path.join(file, 'index.html') : file;
}

function answer(req, res, root) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = fileFor(root, req.url);
  if (!file) { res.writeHead(400).end('bad request'); return; }
  fs.stat(file, (err, stat) => guarded(req, res, () => {
    if (err || !stat.isFile()) { res.writeHead(404).end('not found'); return; }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const body = gzipped(file, stat);
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
      res.end(req.method === 'HEAD' ? undefined : body);
    } else {
      res.writeHead(200, { ...headers, 'Content-Length': stat.size });
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(file).on('error', () => res.destroy()).pipe(res);
    }
  }));
}

// A fault while answering one request (a file gone between its stat and its read) ends that
// request with 500, never the server.
function guarded(req, res, work) {
  try {
    work();
  } catch (error) {
    console.error(`request ${JSON.stringify(String(req.url).slice(0, 200))}: ${error.message}`);
    if (!res.headersSent) res.writeHead(500);
    res.end();
  }
}

// One bad request is answered or dropped; the server goes on serving the others.
export function serve(folder, { port = 8080, host = '0.0.0.0' } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => guarded(req, res, () => answer(req, res, root)));
  // A request the HTTP parser refuses (a bad method, a broken header, a head too long) is
  // answered and closed.
  server.on('clientError', (error, socket) => {
    const status = error.code === 'HPE_HEADER_OVERFLOW' ? '431 Request Header Fields Too Large' : '400 Bad Request';
    if (socket.writable && !socket.writableEnded) socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\n\r\n`);
    else socket.destroy();
  });
  // No tunnels and no upgrades here.
  const refuse = (req, socket) => socket.end('HTTP/1.1 405 Method Not Allowed\r\nConnection: close\r\n\r\n');
  server.on('connect', refuse);
  server.on('upgrade', refuse);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function networkAddresses() {
  return Object.values(os.networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args.splice(i, 2)[1] : fallback;
  };
  const port = Number(option('--port', process.env.PORT || 8080));
  const host = option('--host', '0.0.0.0');
  const folder = args[0] || 'build/web/site';
  const server = await serve(folder, { port, host });
  const bound = server.address().port;
  console.log(`Runaway Handset is served from ${folder}:`);
  console.log(`  on this machine:   http://localhost:${bound}/`);
  if (host === '0.0.0.0')
    for (const a of networkAddresses()) console.log(`  on the same network (a phone): http://${a}:${bound}/`);
  console.log('Ctrl+C stops the server.');
}
