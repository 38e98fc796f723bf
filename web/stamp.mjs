// Finishes the web build's folder: stamps the page and the service worker with
// the build's version (a hash of every file the game is made of), so a browser
// that kept an older build never runs its code with this build's data.
//
//   node web/stamp.mjs WEB_SOURCE_DIR BUILD_DIR
//
// Reads panmire.js, panmire.wasm and panmire.data in BUILD_DIR and the page,
// service worker, manifest and icons in WEB_SOURCE_DIR; writes index.html,
// sw.js, manifest.webmanifest and the icons into BUILD_DIR. Also prints the
// download sizes (as sent, gzip and brotli) and writes them to sizes.json.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [sourceArg, buildArg] = process.argv.slice(2);
if (!sourceArg || !buildArg) {
  console.error('usage: node stamp.mjs WEB_SOURCE_DIR BUILD_DIR');
  process.exit(2);
}
const source = path.resolve(sourceArg);
const build = path.resolve(buildArg);

const kCode = ['panmire.js', 'panmire.wasm', 'panmire.data'];
const kCopied = ['manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const read = (dir, name) => {
  try {
    return fs.readFileSync(path.join(dir, name));
  } catch (e) {
    console.error(`stamp: cannot read ${path.join(dir, name)}: ${e.code || e.message}`);
    process.exit(1);
  }
};
// Written beside the target and renamed, so a browser test never sees half a file.
const write = (name, bytes) => {
  const file = path.join(build, name);
  fs.writeFileSync(file + '.tmp', bytes);
  fs.renameSync(file + '.tmp', file);
};

const page = read(source, 'index.html').toString('utf8');
const worker = read(source, 'sw.js').toString('utf8');
const files = {};
for (const name of kCode) files[name] = read(build, name);
for (const name of kCopied) files[name] = read(source, name);

// The version covers the code, the data, and the page and worker as written.
const version = sha256(Object.entries(files).map(([n, b]) => n + ':' + sha256(b)).join('\n') +
  '\npage:' + sha256(page) + '\nworker:' + sha256(worker)).slice(0, 16);
const sizes = Object.fromEntries(kCode.map((n) => [n, files[n].length]));
const stampedPage = page.replaceAll('@PANMIRE_BUILD@', JSON.stringify({ version, sizes })).replaceAll('@PANMIRE_VERSION@', version);
if (stampedPage === page) {
  console.error(`stamp: ${path.join(source, 'index.html')} has no @PANMIRE_BUILD@ to stamp`);
  process.exit(1);
}
files['index.html'] = Buffer.from(stampedPage, 'utf8');

const hashes = Object.fromEntries(Object.entries(files).map(([n, b]) => [n, sha256(b)]));
const stampedWorker = worker.replaceAll('@PANMIRE_VERSION@', version).replaceAll('@PANMIRE_FILES@', JSON.stringify(hashes, null, 2));
for (const name of kCopied) write(name, files[name]);
write('index.html', files['index.html']);
write('sw.js', Buffer.from(stampedWorker, 'utf8'));

// What a first visit downloads, as it stands and compressed the two usual ways.
const shipped = ['index.html', ...kCode];
const report = { version, files: {} };
for (const name of shipped) {
  const b = files[name];
  report.files[name] = {
    bytes: b.length,
    gzip: zlib.gzipSync(b, { level: 9 }).length,
    brotli: zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } }).length,
  };
}
const total = (k) => shipped.reduce((s, n) => s + report.files[n][k], 0);
report.total = { bytes: total('bytes'), gzip: total('gzip'), brotli: total('brotli') };
write('sizes.json', Buffer.from(JSON.stringify(report, null, 2) + '\n'));
const kib = (n) => (n / 1024).toFixed(0) + ' KiB';
console.log(`web build ${version}: ` + shipped.map((n) => `${n} ${kib(report.files[n].bytes)} (gzip ${kib(report.files[n].gzip)}, brotli ${kib(report.files[n].brotli)})`).join(', ') +
  `; total ${kib(report.total.bytes)} (gzip ${kib(report.total.gzip)}, brotli ${kib(report.total.brotli)})`);
