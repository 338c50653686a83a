// The web build as a phone player meets it, in Debian's headless chromium: two tabs of the game,
// the sound before and at the first touch, the phone turned sideways, coming back to a run from
// the background, and the frame rate at a phone's pixel ratio of 3. The game's trace comes through
// the console (?trace).
//   node --test tests/web/   (after ./web.sh --build-only)
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { openGame } from './browser.mjs';
import { base, browser, serveSite, shots } from './served.mjs';



serveSite();

// Pixel ratio 1 where the frame rate matters more than the sharpness (software rendering).
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
const PLAY = { x: 195, y: 844 * 0.807 };  // the home menu's Play button

async function startRun(game) {
  await game.waitFor((e) => e.event === 'state' && e.state === 'Home');
  await game.page.touchscreen.tap(PLAY.x, PLAY.y);
  await game.waitFor((e) => e.event === 'state' && e.state === 'Playing');
}

const mapOf = (game) => game.waitFor((e) => e.event === 'map').then((e) => e.template);
const saved = (game) => game.page.waitForFunction(() => Module.rhFiles && Module.rhFiles.saved > 0 && !Module.rhFiles.busy);

// The tabs agree through a Web Lock where the page is a secure context (https, localhost), and
// through their broadcast channel alone where it is not (a phone at the computer's http address).
const TAB_WAYS = [
  { name: 'Web Locks', prepare: async () => {} },
  { name: 'channel only', prepare: (context) => context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
  }) },
];

for (const way of TAB_WAYS) {
test(`two tabs (${way.name}): one plays at a time, hands over cleanly, and no tab overwrites the other's progress`, async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  await way.prepare(context);
  const a = await openGame(context, `${base}index.html?trace`);
  assert.equal(await a.page.evaluate(() => !!navigator.locks), way.name === 'Web Locks');
  const level1 = await mapOf(a);
  const b = await openGame(context, `${base}index.html?trace`);
  await b.page.waitForSelector('#elsewhere', { state: 'visible' });
  assert.match(await b.page.textContent('#elsewhere'), /open in another tab/);
  await b.page.screenshot({ path: path.join(shots, 'other-tab.png') });
  assert.ok(!b.trace.some((e) => e.event === 'map'), 'the second tab does not start the game');

  // A wins and moves to level 2 (here: the stored level written by the game on start, as a win
  // writes it), and saves it.
  a.trace.length = 0;
  await a.page.goto(`${base}index.html?trace&level=2`);
  const level2 = await mapOf(a);
  assert.notEqual(level2, level1);
  await saved(a);
  // B goes to the background and comes back: before, each tab pushed its own copy on hide.
  for (const hidden of [true, false])
    await b.page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);

  // A reloads: level 2.
  a.trace.length = 0;
  await a.page.goto(`${base}index.html?trace`);
  assert.equal(await mapOf(a), level2, 'the first tab reloads at level 2');
  await saved(a);

  // B takes over: A saves, stops and says so; B plays from A's files.
  await b.page.click('#elsewhere button');
  assert.equal(await mapOf(b), level2, 'the second tab plays on at level 2');
  await a.page.waitForSelector('#elsewhere', { state: 'visible' });
  const stoppedAt = a.trace.length;
  await b.page.waitForTimeout(300);
  assert.ok(!a.trace.slice(stoppedAt).some((e) => e.event === 'sample' || e.event === 'map'), 'the first tab stopped');

  // B reloads: level 2 again. A takes it back (its game starts afresh from the saved files).
  b.trace.length = 0;
  await b.page.goto(`${base}index.html?trace`);
  assert.equal(await mapOf(b), level2, 'the second tab reloads at level 2');
  a.trace.length = 0;
  await a.page.click('#elsewhere button');
  await a.page.waitForLoadState();
  assert.equal(await mapOf(a), level2, 'the first tab plays again at level 2');
  await b.page.waitForSelector('#elsewhere', { state: 'visible' });
  assert.deepEqual([...a.errors, ...b.errors], [], 'no errors in the console');
});

test(`a tab that does not answer (${way.name}; frozen in the background) loses the game without writing over the other`, async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  await way.prepare(context);
  const a = await openGame(context, `${base}index.html?trace&level=2`);
  const level2 = await mapOf(a);
  await saved(a);
  const b = await openGame(context, `${base}index.html?trace`);
  await b.page.waitForSelector('#elsewhere', { state: 'visible' });

  // A is frozen (a long task: no frame, no message) while B asks to play: B waits, then takes it.
  const frozen = a.page.evaluate(() => {
    const from = performance.now();
    while (performance.now() - from < 9000) { /* frozen */ }
  });
  await b.page.click('#elsewhere button');
  assert.equal(await mapOf(b), level2, 'the second tab plays from the saved files');
  // B moves on to level 3 and saves it, all while A is still frozen.
  b.trace.length = 0;
  await b.page.goto(`${base}index.html?trace&level=3`);
  const level3 = await mapOf(b);
  await saved(b);
  assert.notEqual(level3, level2);

  // A wakes up, hears the old request: it stops, and its older copy stays out of the store.
  await frozen;
  await a.page.waitForSelector('#elsewhere', { state: 'visible' });
  b.trace.length = 0;
  await b.page.goto(`${base}index.html?trace`);
  assert.equal(await mapOf(b), level3, 'level 3 survived the frozen tab');
});
}

test('sound before the first touch: no audio made, nothing queued; the touch starts the music alone', async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  await context.addInitScript(() => {
    const audio = (window.rhAudio = { contexts: 0, started: [] });
    const Context = window.AudioContext;
    window.AudioContext = window.webkitAudioContext = class extends Context {
      constructor(...args) {
        super(...args);
        audio.contexts++;
      }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      audio.started.push({ at: performance.now(), loop: this.loop, seconds: this.buffer ? this.buffer.duration : 0 });
      return start.apply(this, args);
    };
  });
  const game = await openGame(context, `${base}index.html?trace`);
  await game.waitFor((e) => e.event === 'state' && e.state === 'Home');
  // The home screen's bonus roll asks for its sounds in its first seconds.
  await game.waitFor((e) => e.event === 'bonus' && e.op === 'shown', 15000);
  const asked = game.trace.filter((e) => e.event === 'sound').length;
  assert.ok(asked > 0, 'the home screen asked for sounds before the touch');
  assert.equal(await game.page.evaluate(() => rhAudio.contexts), 0, 'no audio context before the first touch');

  // The first touch, on the title (no button): the music starts, and no burst of old effects.
  const touchedAt = await game.page.evaluate(() => performance.now());
  await game.page.touchscreen.tap(195, 120);
  await game.page.waitForFunction(() => rhAudio.started.length > 0, null, { timeout: 10000 });
  await game.page.waitForTimeout(800);
  const started = (await game.page.evaluate(() => rhAudio.started)).filter((s) => s.at >= touchedAt);
  const burst = started.filter((s) => s.at - started[0].at < 100);
  assert.ok(burst.length <= 2, `${burst.length} sounds started at the first touch: ${JSON.stringify(burst)}`);
  // The music streams: blocks of one length, each started as the one before it ends.
  const chained = started.filter((s, i) => started.slice(0, i).some((b) => !b.loop && !s.loop &&
    Math.abs(b.seconds - s.seconds) < 1e-6 && s.at > b.at && s.at - b.at <= b.seconds * 1000 + 50));
  assert.ok(chained.length > 0, `the music started: ${JSON.stringify(started)}`);
  assert.equal(await game.page.evaluate(() => rhAudio.contexts), 1);
  assert.deepEqual(game.warnings.filter((w) => /audio/i.test(w)), [], 'no console warnings about the audio');
  assert.deepEqual(game.errors, []);
});

// The browser's wish for less motion (the media feature, emulated over CDP) starts the game with
// reduce motion on; the player's own choice in the settings is kept over it after a reload.
test('prefers-reduced-motion starts the game with reduce motion on, and the player\'s choice wins after', async (t) => {
  const setting = (game) => game.waitFor((e) => e.event === 'setting' && e.name === 'ReduceMotion');
  const plain = await browser.newContext(PHONE);
  t.after(() => plain.close());
  assert.equal((await setting(await openGame(plain, `${base}index.html?trace`))).on, false);

  const context = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
  t.after(() => context.close());
  const game = await openGame(context, `${base}index.html?trace`);
  assert.equal(await game.page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches), true);
  assert.equal((await setting(game)).on, true);
  await game.waitFor((e) => e.event === 'state' && e.state === 'Home');
  game.trace.length = 0;
  await game.page.touchscreen.tap(320, 751);  // the home menu's Settings
  await game.page.waitForTimeout(300);
  await game.page.touchscreen.tap(195, 488);  // its Reduce motion row
  await game.waitFor((e) => e.event === 'setting' && e.name === 'ReduceMotion' && e.on === false);
  await saved(game);
  await game.page.screenshot({ path: path.join(shots, 'reduce-motion-off.png') });
  game.trace.length = 0;
  await game.page.reload();
  assert.equal((await setting(game)).on, false, 'the stored choice over the browser\'s wish');
  assert.deepEqual(game.errors, [], 'no errors in the console');
});

test('a phone turned sideways is asked to turn back, and the run waits under that screen', async (t) => {
  const context = await browser.newContext(PHONE);
  t.after(() => context.close());
  const game = await openGame(context, `${base}index.html?trace`);
  await startRun(game);
  await game.page.setViewportSize({ width: 844, height: 390 });
  await game.page.waitForSelector('#turn', { state: 'visible' });
  assert.match(await game.page.textContent('#turn'), /Turn your phone/);
  const pause = await game.waitFor((e) => e.event === 'pause');
  await game.page.screenshot({ path: path.join(shots, 'turn.png') });
  await game.page.setViewportSize({ width: 390, height: 844 });
  await game.page.waitForSelector('#turn', { state: 'hidden' });
  await game.page.waitForTimeout(300);
  assert.ok(!game.trace.some((e) => e.event === 'resume'), 'upright again, the run still waits for a tap');
  assert.ok(game.trace.filter((e) => e.time > pause.time).length === 0, 'no game time passed');
  await game.page.touchscreen.tap(195, 422);
  await game.waitFor((e) => e.event === 'resume');
  assert.deepEqual(game.errors, []);

  // A wide desktop window is no phone: the column stays, no screen asks to turn.
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  t.after(() => desktop.close());
  const wide = await openGame(desktop, `${base}index.html?trace`);
  await wide.waitFor((e) => e.event === 'state' && e.state === 'Home');
  assert.equal(await wide.page.isVisible('#turn'), false);
  const box = await wide.page.locator('#canvas').boundingBox();
  assert.ok(box.height === 720 && box.width < box.height, 'the phone-shaped column');
});

// Two ways away: the page hidden (the browser says so), and no frames for a while without a word
// (a page the browser froze in the background, a stalled phone: here a long task blocks the page).
const AWAY = [
  { name: 'hidden', why: 'focus', async go(game) {
    for (const hidden of [true, false]) {
      await game.page.evaluate((hidden) => {
        Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await game.page.waitForTimeout(400);
    }
  } },
  { name: 'stalled', why: 'gap', async go(game) {
    await game.page.evaluate(() => {
      const from = performance.now();
      while (performance.now() - from < 600) { /* no frame runs meanwhile */ }
    });
  } },
];

for (const away of AWAY) {
  test(`back to a run from the background (${away.name}): it waits behind Tap to continue`, async (t) => {
    const context = await browser.newContext(PHONE);
    t.after(() => context.close());
    const game = await openGame(context, `${base}index.html?trace&trace-samples=0.25`);
    await startRun(game);
    const before = await game.waitFor((e) => e.event === 'sample' && e.state === 'Playing');
    await away.go(game);
    const pause = await game.waitFor((e) => e.event === 'pause');
    assert.equal(pause.why, away.why);
    assert.ok(pause.time - before.time < 0.3, `${(pause.time - before.time).toFixed(2)} s of game time on return`);
    await game.page.waitForTimeout(500);
    await game.page.screenshot({ path: path.join(shots, `paused-${away.name}.png`) });
    assert.ok(!game.trace.some((e) => e.time > pause.time), 'no game time passes while it waits');
    assert.ok(!game.trace.some((e) => e.event === 'state' && e.state === 'Lose'), 'the run goes on');

    await game.page.touchscreen.tap(195, 422);
    const resume = await game.waitFor((e) => e.event === 'resume');
    const next = await game.waitFor((e) => e.event === 'sample' && e.time > resume.time);
    const last = game.trace.filter((e) => e.event === 'sample' && e.time <= pause.time).at(-1);
    assert.ok(next.runner[2] - last.runner[2] < 31.25 * 0.35, 'the runner went on from where it was');
    assert.deepEqual(game.errors, []);
  });
}

test('the frame rate at 390x844, pixel ratio 3', async (t) => {
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 3 });
  t.after(() => context.close());
  const game = await openGame(context, `${base}index.html?trace`);
  await startRun(game);
  const fps = await game.page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const t0 = performance.now();
    const frame = () => {
      frames++;
      if (performance.now() - t0 < 2000) requestAnimationFrame(frame);
      else resolve(frames / ((performance.now() - t0) / 1000));
    };
    requestAnimationFrame(frame);
  }));
  const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  t.diagnostic(`${fps.toFixed(1)} frames per second at 390x844, pixel ratio 3 (canvas ${canvas.join('x')})`);
  console.log(`frame rate: ${fps.toFixed(1)} fps at 390x844 DPR 3, canvas ${canvas.join('x')}`);
  assert.ok(fps > 0);
});
