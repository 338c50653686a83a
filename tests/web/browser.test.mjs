// The web build in a real browser: Debian's chromium, headless, driven through playwright-core as
// a phone (touch, portrait, pixel ratio 2) and as a desktop (mouse). Loads the page, waits for the
// home screen, taps Play, drags to steer, checks the screenshot shows the course, reloads and
// checks that the progress was kept, and fails on any console error. The game's trace comes
// through the console (?trace).
//   node --test tests/web/   (after ./web.sh --build-only; screenshots in build/web/test-shots)
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { openGame } from './browser.mjs';
import { base, browser, serveSite, shots } from './served.mjs';



serveSite();

// Mean colour and the share of pixels matching `match` in a box of a PNG (fractions of its size),
// worked out by the browser's own PNG decoder.
async function pixels(page, png, box, match) {
  return page.evaluate(async ({ data, box, match }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
    c.drawImage(image, 0, 0);
    const [x0, y0, x1, y1] = [box[0] * image.width, box[1] * image.height, box[2] * image.width, box[3] * image.height]
      .map(Math.round);
    const d = c.getImageData(x0, y0, x1 - x0, y1 - y0).data;
    const test = new Function('r', 'g', 'b', `return ${match};`);
    let hits = 0;
    for (let i = 0; i < d.length; i += 4) if (test(d[i], d[i + 1], d[i + 2])) hits++;
    return hits / (d.length / 4);
  }, { data: png.toString('base64'), box, match });
}

const ROAD = 'r > 215 && g > 185 && b > 120 && r - b > 25 && r - b < 110';  // cream to pastel
const PLAY_BUTTON = 'r > 180 && g > 30 && g < 110 && b < 60';               // the home menu's deep orange Play

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

test('plays on a phone: home screen, Play, steering both ways, the course on screen, vibration', async (t) => {
  // The run is in real time and software rendering is slow: at pixel ratio 1 the frames come
  // often enough for the steering to be seen before the first wall on a two-core machine.
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 1 });
  t.after(() => context.close());
  // The phone's vibrations, as the page asks for them.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => (window.vibrations.push(pattern), true);
  });
  const game = await openGame(context, `${base}index.html?trace&trace-samples=0.25`);
  await game.waitFor((e) => e.event === 'state' && e.state === 'Home');
  await game.waitFor((e) => e.event === 'map');
  const homeShot = await game.page.screenshot({ path: path.join(shots, 'home.png') });
  assert.ok(await pixels(game.page, homeShot, [0.3, 0.78, 0.7, 0.84], PLAY_BUTTON) > 0.5, 'Play is on the home screen');

  // The Play button sits low in the middle of the home menu.
  await game.page.touchscreen.tap(195, 844 * 0.807);
  await game.waitFor((e) => e.event === 'state' && e.state === 'Playing');

  // Running straight on, the runner takes the first gate: a light haptic tap, which reaches the
  // phone's vibrator.
  await game.waitFor((e) => e.event === 'haptic' && e.played, 20000);
  await game.page.waitForFunction(() => window.vibrations.length > 0);

  // One finger drags to the right, then to the left; the runner follows it each way.
  const start = await game.waitFor((e) => e.event === 'sample' && e.state === 'Playing');
  const movedFrom = (from) => (e) => e.event === 'sample' && e.frame > from.frame &&
                                     Math.abs(e.runner[0] - from.runner[0]) > 0.3;
  // Small moves: the first map has blocks two units either side of the middle.
  await game.drag([{ x: 195, y: 600 }, { x: 225, y: 600 }, { x: 250, y: 600 }]);
  const right = await game.waitFor(movedFrom(start), 15000);
  // The screenshot while running, before the first wall.
  const runShot = await game.page.screenshot({ path: path.join(shots, 'playing.png') });
  assert.ok(!game.trace.some((e) => e.event === 'state' && e.state === 'Lose'), 'still running at the screenshot');
  await game.drag([{ x: 250, y: 600 }, { x: 195, y: 600 }, { x: 140, y: 600 }]);
  const direction = Math.sign(right.runner[0] - start.runner[0]);
  await game.waitFor((e) => movedFrom(right)(e) && Math.sign(e.runner[0] - right.runner[0]) === -direction, 15000);

  assert.ok(await pixels(game.page, runShot, [0.1, 0.45, 0.9, 0.95], ROAD) > 0.3, 'the road fills the lower screen');
  assert.ok(await pixels(game.page, runShot, [0.3, 0.78, 0.7, 0.84], PLAY_BUTTON) < 0.2, 'the home menu is gone');

  assert.deepEqual(game.errors, [], 'no errors in the console');
  // The game's log lines are info; a normal run has nothing to warn about. (Headless chromium
  // without a GPU composites in software, reading the canvas back each frame: its GL driver
  // says so, about itself.)
  const warnings = game.warnings.filter((w) => !/GL Driver Message \(OpenGL, Performance.*ReadPixels/.test(w));
  assert.deepEqual(warnings, [], 'no warnings in the console');
  assert.ok(game.logs.some((l) => l.type === 'info' && /with WebGL 2/.test(l.text)), 'the game logs at the info level');
});

test('keeps the progress across a reload and a closed tab, in the browser\'s storage', async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  // A stored level, written by the game on start (as a won level would be).
  const game = await openGame(context, `${base}index.html?trace&level=3`);
  const map = await game.waitFor((e) => e.event === 'map');
  await game.page.waitForFunction(() => Module.rhFiles && Module.rhFiles.saved > 0 && !Module.rhFiles.busy);
  game.trace.length = 0;
  await game.page.reload();
  assert.equal((await game.waitFor((e) => e.event === 'map')).template, map.template, 'the level survives a reload');
  await game.page.screenshot({ path: path.join(shots, 'reloaded.png') });
  await game.page.close();
  const reopened = await openGame(context, `${base}index.html?trace`);
  assert.equal((await reopened.waitFor((e) => e.event === 'map')).template, map.template, 'and a closed tab');
  assert.deepEqual([...game.errors, ...reopened.errors], [], 'no errors in the console');

  // A new player (empty storage) starts on another map: the one above came from the saved level.
  const fresh = await browser.newContext(PHONE);
  t.after(() => fresh.close());
  const newcomer = await openGame(fresh, `${base}index.html?trace`);
  assert.notEqual((await newcomer.waitFor((e) => e.event === 'map')).template, map.template);
  assert.deepEqual(newcomer.errors, []);
});

test('plays with the mouse in a desktop browser', async (t) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  t.after(() => context.close());
  const game = await openGame(context, `${base}index.html?trace&trace-samples=0.25`);
  await game.waitFor((e) => e.event === 'state' && e.state === 'Home');
  // The portrait column is centred and fills the height.
  const box = await game.page.locator('#canvas').boundingBox();
  assert.ok(Math.abs(box.x + box.width / 2 - 640) < 2 && box.height === 720 && box.width < box.height);
  await game.page.mouse.click(640, box.height * 0.807);
  await game.waitFor((e) => e.event === 'state' && e.state === 'Playing');
  const before = await game.waitFor((e) => e.event === 'sample' && e.state === 'Playing');
  await game.page.mouse.move(640, 500);
  await game.page.mouse.down();
  await game.page.mouse.move(560, 500, { steps: 8 });
  await game.page.mouse.up();
  await game.waitFor((e) => e.event === 'sample' && Math.abs(e.runner[0] - before.runner[0]) > 0.3, 15000);
  await game.page.screenshot({ path: path.join(shots, 'desktop.png') });
  assert.deepEqual(game.errors, []);
});

test('says so where WebGL 2 is missing', async (t) => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  // The check comes before the game's script, its wasm and its data are fetched.
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  await page.goto(`${base}index.html`);
  await page.waitForSelector('#message', { state: 'visible' });
  assert.match(await page.textContent('#message'), /needs WebGL 2/);
  await page.screenshot({ path: path.join(shots, 'no-webgl2.png') });
  await page.waitForLoadState('networkidle');
  // The page's own icon may come; the game's script, wasm and data never do.
  assert.equal(fetched[0], '/index.html');
  assert.deepEqual(fetched.filter((p) => /\.(js|wasm|data)$/.test(p)), [], 'nothing of the game is fetched');
});
