// The page's download and its second visits, in Debian's headless chromium: the loading bar
// counts every file the first frame waits for, the web app manifest is served and valid, a
// second visit is served by the service worker, and a reload without a network shows the game.
//   node --test tests/web/   (after ./web.sh --build-only)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openGame } from './browser.mjs';
import { base, browser, serveSite, shots, site } from './served.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The paths the server was asked for, in order, since the last reset.
let served = [];

serveSite((s) => s.on('request', (req) => served.push(new URL(req.url, 'http://x').pathname)));

const firstFrame = (page) => page.waitForFunction(() => window.Module && Module.rhFirstFrame, null, { timeout: 30000 });
const percent = (page) => page.evaluate(() => {
  const m = /(\d+)%/.exec(document.getElementById('status').textContent);
  return m ? Number(m[1]) : null;
});

test('the loading bar counts the wasm, the data and the script, not the data alone', async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  const page = await context.newPage();
  // The wasm is held back until the rest has arrived: the bar must stop at their share.
  let releaseWasm;
  const wasmHeld = new Promise((resolve) => { releaseWasm = resolve; });
  await page.route('**/index.wasm', async (route) => { await wasmHeld; await route.continue(); });
  const sizes = Object.fromEntries(['index.js', 'index.wasm', 'index.data']
    .map((f) => [f, fs.statSync(path.join(site, f)).size]));
  const share = Math.floor(100 * (sizes['index.js'] + sizes['index.data']) /
                           (sizes['index.js'] + sizes['index.data'] + sizes['index.wasm']));
  await page.goto(`${base}index.html`);
  await page.waitForFunction((share) => {
    const m = /(\d+)%/.exec(document.getElementById('status').textContent);
    return m && Number(m[1]) >= share;
  }, share, { timeout: 30000 });
  assert.equal(await percent(page), share, 'the script and the data are in, the wasm is not');
  assert.ok(await page.isVisible('#loading'), 'the loading screen stays while the wasm is missing');
  releaseWasm();
  await firstFrame(page);
  assert.ok(!(await page.isVisible('#loading')), 'the first frame hides it');
});

test('a download that fails says so instead of loading forever', async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  for (const [file, failure] of [['index.data', (r) => r.abort('internetdisconnected')],
                                 ['index.wasm', (r) => r.fulfill({ status: 503, body: '' })]]) {
    const page = await context.newPage();
    await page.route(`**/${file}`, failure);
    await page.goto(`${base}index.html`);
    await page.waitForSelector('#message', { state: 'visible' });
    assert.match(await page.textContent('#message'), /could not be loaded .*Check the connection and reload/, file);
    await page.close();
  }
});

test('serves a valid web app manifest: name, icons, portrait, full screen', async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(`${base}index.html`);
  const cdp = await context.newCDPSession(page);
  const { url, errors, data } = await cdp.send('Page.getAppManifest');
  assert.equal(url, `${base}manifest.webmanifest`);
  assert.deepEqual(errors, [], 'the browser reads the manifest without a complaint');
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, 'Runaway Handset');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(new URL(manifest.start_url, url).href, base);
  // Each icon is there, a PNG of the size it declares; one of 512 and one a launcher may mask.
  for (const icon of manifest.icons) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, new URL(icon.src, url).href);
    assert.equal(size, icon.sizes, icon.src);
  }
  assert.ok(manifest.icons.some((i) => i.sizes === '512x512' && i.purpose === 'any'));
  assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
});

test('a second visit comes from the service worker, and so does a reload without a network', async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  const first = await openGame(context, `${base}index.html?trace`);
  await first.waitFor((e) => e.event === 'state' && e.state === 'Home');
  // The worker registers after the first frame and is ready once it holds every file.
  const worker = await first.page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && registration.active.scriptURL;
  }, null, { timeout: 20000 });
  assert.equal(await worker.jsonValue(), `${base}sw.js`);
  assert.deepEqual(first.errors, []);
  await first.page.close();

  served = [];
  const second = await openGame(context, `${base}index.html?trace&level=2`);
  await second.waitFor((e) => e.event === 'state' && e.state === 'Home');
  const fromNetwork = served.filter((p) => p !== '/sw.js');  // the browser checks the worker for a new version
  assert.deepEqual(fromNetwork, [], 'the game\'s files come from the cache');
  assert.deepEqual(second.errors, []);

  await context.setOffline(true);
  served = [];
  second.trace.length = 0;
  await second.page.reload();
  await second.waitFor((e) => e.event === 'state' && e.state === 'Home');
  await firstFrame(second.page);
  assert.equal(await second.page.evaluate(() => navigator.onLine), false, 'the game sees itself offline');
  assert.deepEqual(served, []);
  await second.page.screenshot({ path: path.join(shots, 'offline.png') });
});

test('at pixel ratio 3 the canvas starts as sharp as the screen and gives way when frames are slow', async (t) => {
  const ratioOf = (page) => page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
  const sharp = await browser.newContext({ ...PHONE, deviceScaleFactor: 3 });
  t.after(() => sharp.close());
  const game = await openGame(sharp, `${base}index.html?trace`);
  await game.waitFor((e) => e.event === 'state' && e.state === 'Home');
  assert.equal(await ratioOf(game.page), 3, 'three canvas pixels per CSS pixel, as the screen has');
  const fps = await game.page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const t0 = performance.now();
    const tick = () => (++frames, performance.now() - t0 < 2000 ? requestAnimationFrame(tick)
                                                                 : resolve(frames / ((performance.now() - t0) / 1000)));
    requestAnimationFrame(tick);
  }));
  t.diagnostic(`390x844 at pixel ratio 3: ${fps.toFixed(1)} frames a second, canvas at ${await ratioOf(game.page)}`);

  // A device that shows ten frames a second: the canvas drops to what fits, and the game goes on.
  const slow = await browser.newContext({ ...PHONE, deviceScaleFactor: 3 });
  t.after(() => slow.close());
  await slow.addInitScript(() => {
    const next = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => next(() => setTimeout(() => callback(performance.now()), 100));
  });
  const slowGame = await openGame(slow, `${base}index.html?trace`);
  await slowGame.waitFor((e) => e.event === 'state' && e.state === 'Home');
  const lowered = await slowGame.waitFor((e) => e.event === 'log' && /^canvas at [\d.]+ pixels per CSS pixel/.test(e.text));
  assert.match(lowered.text, /^canvas at 1 pixels per CSS pixel/);
  await slowGame.page.waitForFunction(() => Module.canvas.width === 390, null, { timeout: 10000 });
  await slowGame.page.touchscreen.tap(195, 844 * 0.807);
  await slowGame.waitFor((e) => e.event === 'state' && e.state === 'Playing');
  assert.deepEqual([...game.errors, ...slowGame.errors], []);
});
