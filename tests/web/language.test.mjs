// The page starts in the browser's language, and `?lang=` in the address overrides it, as
// --lang does on the desktop; the trace's start line names the language.
//   node --test tests/web/   (after ./web.sh --build-only)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openGame } from './browser.mjs';
import { base, browser, serveSite } from './served.mjs';

serveSite();

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

test('starts in the browser\'s language, or in the one the address names', async () => {
  const cases = [
    { locale: 'de-DE', query: '?trace', language: 'de' },
    { locale: 'pt-BR', query: '?trace', language: 'pt-BR' },
    { locale: 'it-IT', query: '?trace', language: 'en' },
    { locale: 'fr-FR', query: '?trace&lang=ja', language: 'ja' },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ ...PHONE, locale: c.locale });
    try {
      const game = await openGame(context, `${base}index.html${c.query}`);
      const start = await game.waitFor((l) => l.event === 'start', 60000);
      assert.equal(start.language, c.language, `${c.locale} ${c.query}`);
      assert.deepEqual(game.errors, [], `${c.locale}: no console error`);
    } finally {
      await context.close();
    }
  }
});
