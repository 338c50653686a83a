// Completes the page after the game is linked: index.html from the shell with the loader inlined
// (it needs no request of its own), the web app manifest and its icons, and the service worker,
// all stamped with one version: a hash of every file the page uses, so a changed build is a new
// version and a rebuilt identical one is not.
//   node web/site.mjs SITE_FOLDER   (the build runs it; the folder holds index.js/.wasm/.data)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const web = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || 'build/web/site');

// What the first frame waits for, fetched and counted by the loader.
const DOWNLOAD = ['index.js', 'index.wasm', 'index.data'];
const ICONS = ['Icon-192.png', 'Icon-512.png', 'Icon-512-maskable.png'];

fs.mkdirSync(path.join(site, 'icons'), { recursive: true });
for (const icon of ICONS) fs.copyFileSync(path.join(web, 'icons', icon), path.join(site, 'icons', icon));
fs.copyFileSync(path.join(web, 'manifest.webmanifest'), path.join(site, 'manifest.webmanifest'));

const read = (file) => fs.readFileSync(file);
// `text` with its one statement `what` replaced: a template changed out of step fails the build.
function fill(text, what, by) {
  if (!text.includes(what)) throw new Error(`site.mjs: no '${what}' to fill in`);
  return text.replace(what, () => by);
}
const shell = read(path.join(web, 'shell.html')).toString();
const loader = read(path.join(web, 'loader.js')).toString();
const worker = read(path.join(web, 'sw.js')).toString();

const hash = crypto.createHash('sha256');
const shipped = [...DOWNLOAD, 'manifest.webmanifest', ...ICONS.map((i) => `icons/${i}`)];
for (const file of shipped) hash.update(file).update(read(path.join(site, file)));
hash.update(shell).update(loader).update(worker);
const version = hash.digest('hex').slice(0, 16);

const sizes = Object.fromEntries(DOWNLOAD.map((f) => [f, fs.statSync(path.join(site, f)).size]));
const siteInfo = JSON.stringify({ version, download: DOWNLOAD, sizes });
const page = fill(shell, '{{{ SCRIPT }}}',
  `<script>\n${fill(loader, 'var site = RH_SITE;', `var site = ${siteInfo};`)}RHLoader.start();\n</script>`);
fs.writeFileSync(path.join(site, 'index.html'), page);

const files = ['index.html', ...shipped];
fs.writeFileSync(path.join(site, 'sw.js'),
  fill(fill(worker, 'const CACHE = RH_CACHE;', `const CACHE = ${JSON.stringify(`runaway-handset-${version}`)};`),
    'const FILES = RH_FILES;', `const FILES = ${JSON.stringify(files)};`));
console.log(`site.mjs: version ${version} in ${site}`);
