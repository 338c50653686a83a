// The system's chromium under playwright-core (no browser is downloaded), and the game's page with
// its trace read from the console. Shared by the browser test and the web benchmark.
import fs from 'node:fs';
import { chromium } from 'playwright-core';

// Debian's chromium: its binary, not the wrapper script (which reads the user's settings).
export function chromiumPath() {
  const candidates = [process.env.CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium'];
  const found = candidates.find((p) => p && fs.existsSync(p));
  if (!found) throw new Error('no chromium: install Debian\'s chromium (scripts/deps.sh does)');
  return found;
}

// Headless, quiet, and WebGL 2 on SwiftShader's software rendering where there is no GPU.
export function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync'],
  });
}

// Opens `url` in a new page of `context`. `trace` collects the game's trace lines (JSON objects
// written to the console), `errors` every console error and uncaught exception, `warnings` every
// console warning, `logs` every other console line with its level ({type, text}).
export async function openGame(context, url) {
  const page = await context.newPage();
  const game = { page, trace: [], errors: [], warnings: [], logs: [], waiters: [] };
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error') game.errors.push(text);
    if (message.type() === 'warning') game.warnings.push(text);
    if (!text.startsWith('{')) {
      game.logs.push({ type: message.type(), text });
      return;
    }
    let line;
    try { line = JSON.parse(text); } catch { return; }
    if (!line.event) return;
    game.trace.push(line);
    game.waiters = game.waiters.filter((w) => !(w.match(line) && (w.resolve(line), true)));
  });
  page.on('pageerror', (error) => game.errors.push(String(error && error.stack || error)));

  // The first trace line that matches, already seen or still to come.
  game.waitFor = (match, timeout = 30000) => {
    const seen = game.trace.find(match);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no trace line matched within ${timeout} ms: ${match}\n` +
        `last lines: ${JSON.stringify(game.trace.slice(-5))}\nerrors: ${game.errors.join('\n')}`)), timeout);
      game.waiters.push({ match, resolve: (line) => { clearTimeout(timer); resolve(line); } });
    });
  };

  // One finger put down at the first point, moved through the others and lifted (CSS pixels).
  const cdp = await context.newCDPSession(page);
  game.cdp = cdp;
  game.drag = async (points) => {
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                        { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await touch('touchStart', points[0]);
    for (const p of points.slice(1)) {
      await page.waitForTimeout(60);
      await touch('touchMove', p);
    }
    await page.waitForTimeout(60);
    await touch('touchEnd');
  };

  await page.goto(url);
  return game;
}
