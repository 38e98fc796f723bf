// What the browser tests share: Debian's Chromium found on PATH, driven by
// playwright-core with its switches, a local server for the web build on
// 127.0.0.1, and the run of one test.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const SKIP = 77;

export function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const n of names) {
      const p = path.join(dir, n);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  return null;
}

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
};

// Serves the folder `root` only, on the loopback interface. `server.down =
// true` cuts it off (every connection is dropped, as with no network);
// `server.override` maps a file name to other bytes to serve in its place.
export function serve(root) {
  const server = http.createServer((req, res) => {
    if (server.down) {
      req.socket.destroy();
      return;
    }
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    if (rel === 'favicon.ico') {
      // Headless Chromium asks for it whatever the page says; the page has none.
      res.writeHead(204).end();
      return;
    }
    const file = path.resolve(root, rel);
    const body = server.override[rel] ||
      (file.startsWith(root + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile() ? fs.readFileSync(file) : null);
    if (!body) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length });
    res.end(body);
  });
  server.down = false;
  server.override = {};
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Minimal PNG reader for the browser's screenshots (8-bit RGB or RGBA, not interlaced).
export function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error('unsupported PNG colour type ' + data[9]);
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = cur[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; x++) for (let k = 0; k < 3; k++) out[(y * width + x) * 3 + k] = cur[x * channels + k];
    cur.copy(prev);
  }
  return { width, height, pixel: (x, y) => [...out.subarray((y * width + x) * 3, (y * width + x) * 3 + 3)], out };
}

export function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('ok: ' + what);
}

// Headless Chromium with software WebGL and nothing of its own on the network.
export function chromiumArgs() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// A fresh profile in headless Chromium (touch on, one CSS pixel per pixel);
// `close` ends the browser and removes the profile.
// `options` go to Playwright (acceptDownloads...).
export async function launch(browserPath, viewport, options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'panmire-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args: chromiumArgs(), hasTouch: true, viewport, deviceScaleFactor: 1,
    ...options,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Console errors, page errors and failed requests of the pages it watches.
export function errorWatcher() {
  const errors = [];
  const watch = (p) => {
    p.on('console', (m) => { if (m.type() === 'error') errors.push(m.text() + (m.location().url ? ' (' + m.location().url + ')' : '')); });
    p.on('pageerror', (e) => errors.push(String(e)));
    p.on('response', (r) => { if (r.status() >= 400) errors.push(`HTTP ${r.status()} for ${r.url()}`); });
  };
  return { errors, watch };
}

// Runs one browser test of the web build in BUILD_DIR (the first argument,
// default build/web/apps) and exits: 0 passed, 1 failed, 77 skipped (no web
// build or no Chromium, unless PANMIRE_REQUIRE_WEB=1 says they must be
// there). `body({ context, page, url, buildDir, watch })` plays the test on
// the page it is given (watched for console errors, as are the pages it
// passes to `watch`); no console error may have appeared by its end.
// Pauses the game (so it cannot save over it), sets the given fields of the
// saved record ({ Coin: 5, ... }) and stores the save folder in IndexedDB.
export function storeSavedRecord(page, fields) {
  return page.evaluate((values) => new Promise((resolve, reject) => {
    Module.pauseMainLoop();
    const file = '/save/save.json';
    const saved = JSON.parse(Module.FS.readFile(file, { encoding: 'utf8' }));
    Object.assign(saved.GameData, values);
    Module.FS.writeFile(file, JSON.stringify(saved));
    Module.FS.syncfs(false, (err) => (err ? reject(new Error('syncfs: ' + err)) : resolve()));
  }), fields);
}

export const findChromium = () => process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser']);

export function runBrowserTest(name, viewport, body) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const buildDir = path.resolve(process.argv[2] || path.join(here, '..', 'build', 'web', 'apps'));
  const required = process.env.PANMIRE_REQUIRE_WEB === '1';
  const run = async () => {
    if (!fs.existsSync(path.join(buildDir, 'panmire.wasm'))) {
      console.log(`${name}: no web build in ${buildDir} (cmake --preset web && cmake --build --preset web)`);
      return required ? 1 : SKIP;
    }
    const browserPath = findChromium();
    if (!browserPath) {
      console.log(`${name}: no chromium on PATH (apt-get install chromium)`);
      return required ? 1 : SKIP;
    }
    const server = await serve(buildDir);
    const url = `http://127.0.0.1:${server.address().port}/index.html`;
    let browser;
    try {
      browser = await launch(browserPath, viewport);
      const { context } = browser;
      const page = context.pages()[0] || (await context.newPage());
      const { errors, watch } = errorWatcher();
      watch(page);
      await body({ context, page, url, buildDir, watch });
      check(errors.length === 0, 'no console errors' + (errors.length ? ': ' + errors.join(' | ') : ''));
      return 0;
    } finally {
      if (browser) await browser.close();
      server.close();
    }
  };
  run().then((code) => process.exit(code), (e) => {
    console.error(`${name}: FAILED: ` + (e && e.message ? e.message : e));
    process.exit(1);
  });
}
