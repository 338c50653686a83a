// The local server under the requests a fuzzer (or a curious device on the network) sends: bad
// escapes, huge paths, `..` in every encoding, odd methods and broken request lines. Each gets an
// answer (or a closed connection), no answer gives away a file outside the site folder, and the
// server still serves the page afterwards. Raw sockets, so nothing rewrites the requests on the way.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from '../../web/serve.mjs';

const SECRET = 'secret-outside-the-site';
let server, port, dir;

before(async () => {
  // site/ is served; secret.txt lies beside it, where no request may reach.
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rh-serve-'));
  fs.mkdirSync(path.join(dir, 'site', 'sub'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'site', 'index.html'), '<p>the game</p>');
  fs.writeFileSync(path.join(dir, 'site', 'sub', 'a b.js'), 'let x;');
  fs.writeFileSync(path.join(dir, 'secret.txt'), SECRET);
  server = await serve(path.join(dir, 'site'), { port: 0, host: '127.0.0.1' });
  port = server.address().port;
});

after(() => {
  server?.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

// Sends `raw` as it stands and resolves to what came back before the server closed (or 2 s of
// silence ended the wait): the status (0 for none) and the whole answer.
function send(raw) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let data = '';
    const done = () => {
      socket.destroy();
      const status = /^HTTP\/1\.[01] (\d{3})/.exec(data);
      resolve({ status: status ? Number(status[1]) : 0, data });
    };
    socket.setTimeout(2000, done);
    socket.on('data', (chunk) => {
      data += chunk.toString('latin1');
      // One answer is all this asks for: stop once its body is in.
      const head = data.indexOf('\r\n\r\n');
      const length = /content-length: (\d+)/i.exec(data);
      if (head >= 0 && (!length || data.length >= head + 4 + Number(length[1]))) done();
    });
    socket.on('error', done);
    socket.on('end', done);
    socket.write(raw);
  });
}

const get = (target, method = 'GET') => send(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);

test('serves the site, with escapes decoded and HEAD without a body', async () => {
  const page = await get('/');
  assert.equal(page.status, 200);
  assert.match(page.data, /the game/);
  assert.equal((await get('/sub/a%20b.js')).status, 200);
  const head = await get('/index.html', 'HEAD');
  assert.equal(head.status, 200);
  assert.doesNotMatch(head.data, /the game/);
  assert.equal((await get('/nothing-here.js')).status, 404);
});

test('answers malformed and hostile requests without dying or leaving the site folder', async () => {
  const cases = [
    // bad escapes
    ['/%', 400], ['/%%', 400], ['/%zz', 400], ['/%e0%a4%a', 400], ['/%c0%af', 400], ['/index.html%', 400],
    // `..` and separators in every encoding: none may reach secret.txt
    ['/../secret.txt', 404], ['/..%2fsecret.txt', 400], ['/%2e%2e/secret.txt', 404], ['/%2e%2e%2fsecret.txt', 400],
    ['/%2E%2E%2Fsecret.txt', 400], ['/..%5csecret.txt', 400], ['/..\\secret.txt', 404], ['/%252e%252e%252fsecret.txt', 404],
    ['/sub/../../secret.txt', 404], ['/sub/%2e%2e/%2e%2e/secret.txt', 404], ['/%00', 400], ['/index.html%00.js', 400],
    // huge paths: longer than any file of the site, then longer than the parser takes
    ['/' + 'a'.repeat(5000), 400], ['/' + '%41'.repeat(3000), 400], ['/' + 'a/'.repeat(20000), 431],
    // not a path at all
    ['*', 400], ['http://127.0.0.1/index.html', 400], ['//evil.example/secret.txt', 404],
  ];
  for (const [target, status] of cases) {
    const reply = await get(target);
    assert.equal(reply.status, status, `GET ${target.slice(0, 60)}`);
    assert.ok(!reply.data.includes(SECRET), `GET ${target.slice(0, 60)} leaked a file outside the site`);
  }
  for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS', 'PATCH', 'PROPFIND', 'CONNECT'])
    assert.equal((await get('/index.html', method)).status, 405, method);
  // What the HTTP parser itself refuses: 400 and a closed connection.
  for (const raw of ['BREW /index.html HTTP/1.1\r\n\r\n', 'GET\r\n\r\n', 'GET / HTTP/9.9\r\n\r\n',
                     'GET / HTTP/1.1\r\nHost: x\r\nBad Header\r\n\r\n', '\x00\x01\x02\r\n\r\n',
                     'GET / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n'])
    assert.equal((await send(raw)).status, 400, JSON.stringify(raw.slice(0, 30)));
  // A connection dropped mid-request.
  await new Promise((resolve) => net.connect(port, '127.0.0.1', function () { this.end('GET /ind'); resolve(); }));

  const page = await get('/index.html');
  assert.equal(page.status, 200, 'still serving afterwards');
  assert.match(page.data, /the game/);
});
