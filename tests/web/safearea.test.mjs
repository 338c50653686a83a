// The page's canvas on a phone whose screen has a notch or a camera hole and rounded corners (the
// safe-area insets the browser reports, set through the DevTools protocol): the game draws inside
// the safe area, so no button or caption sits under the notch, the status bar or the home bar; a
// screen without insets is filled whole, and a wide window keeps the phone-shaped column.
//   node --test tests/web/   (reads the page's shell from web/, needs no build)
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launchChromium } from './browser.mjs';

const shell = pathToFileURL(path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web/shell.html')).href;

const cases = [
  { name: 'a notched phone', viewport: { width: 390, height: 844 }, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { name: 'a phone with a camera hole, held sideways', viewport: { width: 844, height: 390 },
    insets: { top: 0, bottom: 21, left: 47, right: 0 } },
  { name: 'a phone without insets', viewport: { width: 390, height: 844 }, insets: { top: 0, bottom: 0, left: 0, right: 0 } },
  { name: 'a wide desktop window', viewport: { width: 1280, height: 800 }, insets: { top: 0, bottom: 0, left: 0, right: 0 },
    desktop: true },
];

test('the canvas stays inside the safe area of the screen', async (t) => {
  const browser = await launchChromium();
  t.after(() => browser.close());
  for (const c of cases) {
    await t.test(c.name, async () => {
      const context = await browser.newContext(c.desktop ? { viewport: c.viewport }
        : { viewport: c.viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: c.insets });
      await page.goto(shell);
      const r = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { left: b.left, top: b.top, right: b.right, bottom: b.bottom };
      });
      const { width, height } = c.viewport;
      const safe = { left: c.insets.left, top: c.insets.top, right: width - c.insets.right, bottom: height - c.insets.bottom };
      assert.ok(r.top >= safe.top - 0.5 && r.bottom <= safe.bottom + 0.5, `rows ${r.top}..${r.bottom} outside ${safe.top}..${safe.bottom}`);
      assert.ok(r.left >= safe.left - 0.5 && r.right <= safe.right + 0.5, `columns ${r.left}..${r.right} outside ${safe.left}..${safe.right}`);
      // It takes the whole height of the safe area and is as wide as the screen allows, up to 9:16.
      assert.ok(Math.abs(r.bottom - r.top - (safe.bottom - safe.top)) < 1, `height ${r.bottom - r.top}`);
      const widest = Math.min(safe.right - safe.left, (safe.bottom - safe.top) * 0.5625);
      assert.ok(Math.abs(r.right - r.left - widest) < 1, `width ${r.right - r.left}, expected ${widest}`);
      await context.close();
    });
  }
});
