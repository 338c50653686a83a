// The built site served on a free port of 127.0.0.1, and one headless chromium, for a test file's
// tests: `serveSite()` registers them around the file (an optional `onServer(server)` sees the
// server first, to watch its requests); `base`, `browser` and `server` are set once they are up.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launchChromium } from './browser.mjs';
import { serve } from '../../web/serve.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = path.join(root, 'build/web/site');
export const shots = path.join(root, 'build/web/test-shots');

export let server, browser, base;

export function serveSite(onServer) {
  before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}: run ./web.sh --build-only`);
    fs.mkdirSync(shots, { recursive: true });
    server = await serve(site, { port: 0, host: '127.0.0.1' });
    onServer?.(server);
    base = `http://127.0.0.1:${server.address().port}/`;
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
}
