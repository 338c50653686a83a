// The web version's download and start-up, in headless chromium (Debian's, through playwright-core):
// - what the page's files weigh compressed (gzip -9, as web/serve.mjs and common hosts send them),
//   and what the browser really received until the first interactive frame (bytes on the wire);
// - the time from the start of the page load to the game's first interactive frame: served from
//   this machine, on the 4G profile (9 Mbit/s, 60 ms) and on slow 4G (1.6 Mbit/s, 150 ms), both
//   emulated by chromium's network conditions, and a returning visit served by the service worker;
// - the frame rate of a run at 390x844 and pixel ratio 3, with the canvas's pixel ratio it chose.
// Goals: at most 2 MB for the first frame, under 2 s locally and 2.5 s on 4G.
//   ./web.sh --build-only && node bench/web.mjs [--runs N]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { launchChromium, openGame } from '../tests/web/browser.mjs';
import { serve } from '../web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.join(root, 'build/web/site');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;
const MB = 1024 * 1024;
const PROFILES = {
  '4G': { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 },
  'slow 4G': { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
};
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

let total = 0;
console.log('file            raw (KB)   gzip -9 (KB)');
for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
  const data = fs.readFileSync(path.join(site, name));
  const packed = zlib.gzipSync(data, { level: 9 }).length;
  total += packed;
  console.log(`${name.padEnd(14)} ${(data.length / 1024).toFixed(0).padStart(9)} ${(packed / 1024).toFixed(0).padStart(14)}`);
}
console.log(`page files: ${(total / MB).toFixed(2)} MB compressed`);

const server = await serve(site, { port: 0, host: '127.0.0.1' });
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await launchChromium();
const firstFrame = (page) => page.waitForFunction(() => window.Module && Module.rhFirstFrame, null, { timeout: 120000 })
  .then((h) => h.jsonValue());

// One first visit (a new context: empty cache and storage); the time to the first frame counts
// from the start of the navigation, and the bytes are those the network carried until then.
async function firstVisit(conditions) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    if (conditions) await cdp.send('Network.emulateNetworkConditions', { offline: false, ...conditions });
    await page.goto(url);
    const ms = await firstFrame(page);
    return { ms, bytes };
  } finally {
    await context.close();
  }
}

// A visit after a first one, once the service worker holds the files.
async function returningVisit() {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await page.goto(url);
    await firstFrame(page);
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active;
    }, null, { timeout: 60000 });
    await page.close();
    const again = await context.newPage();
    await again.goto(url);
    return await firstFrame(again);
  } finally {
    await context.close();
  }
}

// Frames a second of a run at pixel ratio 3, after the canvas has settled on its ratio.
async function frameRateAtRatio3() {
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 3 });
  try {
    const game = await openGame(context, `${url}?trace`);
    await game.waitFor((e) => e.event === 'state' && e.state === 'Home');
    const start = await game.page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
    await game.page.touchscreen.tap(195, 844 * 0.807);
    await game.waitFor((e) => e.event === 'state' && e.state === 'Playing');
    const count = (ms) => game.page.evaluate((ms) => new Promise((resolve) => {
      let frames = 0;
      const t0 = performance.now();
      const tick = () => {
        ++frames;
        if (performance.now() - t0 < ms) requestAnimationFrame(tick);
        else resolve(frames / ((performance.now() - t0) / 1000));
      };
      requestAnimationFrame(tick);
    }), ms);
    await count(3000);  // the ratio is judged a second at a time
    const fps = await count(3000);
    const ratio = await game.page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
    return { start, fps, ratio };
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
function report(what, visits, goal) {
  const times = visits.map((v) => v.ms);
  console.log(`first interactive frame, ${what}: median ${seconds(median(times))}, min ${seconds(Math.min(...times))}, ` +
              `max ${seconds(Math.max(...times))} over ${visits.length} loads${goal ? ` (goal < ${goal})` : ''}`);
}

try {
  const local = [];
  for (let i = 0; i < runs; ++i) local.push(await firstVisit(null));
  console.log(`download for the first frame: ${(median(local.map((v) => v.bytes)) / MB).toFixed(2)} MB on the wire (goal <= 2 MB)`);
  report('served locally', local, '2 s');
  const fourG = [];
  for (let i = 0; i < Math.min(runs, 3); ++i) fourG.push(await firstVisit(PROFILES['4G']));
  report('4G (9 Mbit/s, 60 ms)', fourG, '2.5 s');
  report('slow 4G (1.6 Mbit/s, 150 ms)', [await firstVisit(PROFILES['slow 4G'])]);
  const returning = [];
  for (let i = 0; i < Math.min(runs, 3); ++i) returning.push({ ms: await returningVisit() });
  report('returning visit (service worker)', returning);
  const { start, fps, ratio } = await frameRateAtRatio3();
  console.log(`run at 390x844, pixel ratio 3: ${fps.toFixed(1)} frames a second with the canvas at ${ratio} ` +
              `pixels per CSS pixel (started at ${start})`);
} finally {
  await browser.close();
  server.close();
}
