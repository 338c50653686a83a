// The web version's download and start-up: the compressed size of what a browser fetches (page,
// JavaScript, wasm, data file; gzip -9, as web/serve.mjs and common hosts send it) and the time
// from the start of the page load to the game's first interactive frame in headless chromium
// (served from this machine, so no network time is in it). Goals: under 6 MB and under 2 s.
//   ./web.sh --build-only && node bench/web.mjs [--runs N]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { launchChromium } from '../tests/web/browser.mjs';
import { serve } from '../web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.join(root, 'build/web/site');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;
const MB = 1024 * 1024;

let total = 0;
console.log('file            raw (KB)   gzip -9 (KB)');
for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
  const data = fs.readFileSync(path.join(site, name));
  const packed = zlib.gzipSync(data, { level: 9 }).length;
  total += packed;
  console.log(`${name.padEnd(14)} ${(data.length / 1024).toFixed(0).padStart(9)} ${(packed / 1024).toFixed(0).padStart(14)}`);
}
console.log(`download: ${(total / MB).toFixed(2)} MB compressed (goal < 6 MB)`);

const server = await serve(site, { port: 0, host: '127.0.0.1' });
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await launchChromium();
const times = [];
try {
  for (let i = 0; i < runs; ++i) {
    // A new context each time: an empty cache and storage, as on a first visit.
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                                hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(url);
    // Page time counts from the start of the navigation.
    times.push(await page.waitForFunction(() => window.Module && Module.rhFirstFrame, null, { timeout: 60000 })
      .then((h) => h.jsonValue()));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first interactive frame: median ${(median / 1000).toFixed(2)} s, ` +
            `min ${(times[0] / 1000).toFixed(2)} s, max ${(times.at(-1) / 1000).toFixed(2)} s over ${runs} loads (goal < 2 s)`);
