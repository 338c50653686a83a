// What the web build ships names nothing of the machine that built it: no path of the source or
// build folders, nor of the builder's home, in any file of the site (the sounds once sat under the
// build folder's absolute path, and the log line that names their folder showed it to players).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(root, 'build/web/site');

test('the site ships no path of the build machine', () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}: run ./web.sh --build-only`);
  const machine = [...new Set([root, fs.realpathSync(root), os.homedir()])].filter((p) => p.length > 1);
  for (const name of fs.readdirSync(site, { recursive: true })) {
    const file = path.join(site, name);
    if (!fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    for (const p of machine) assert.equal(bytes.indexOf(Buffer.from(p)), -1, `${name} names ${p}`);
  }
});
