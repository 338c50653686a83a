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

export function serve(folder, { port = 8080, host = '0.0.0.0' } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    if (file === root || file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) { res.writeHead(404).end('not found'); return; }
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        const body = gzipped(file, stat);
        res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
        res.end(req.method === 'HEAD' ? undefined : body);
      } else {
        res.writeHead(200, { ...headers, 'Content-Length': stat.size });
        if (req.method === 'HEAD') res.end(); else fs.createReadStream(file).pipe(res);
      }
    });
  });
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
