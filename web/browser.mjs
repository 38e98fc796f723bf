// What the browser tests share: finding Chromium, serving a build folder on
// the loopback interface, and launching a browser with a fresh profile.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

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

export const findChromium = () => process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser']);

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
};

// Serves the folder `root` only, on 127.0.0.1. `server.down = true` cuts it
// off (every connection is dropped, as with no network); `server.override`
// maps a file name to other bytes to serve in its place.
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

// Headless Chromium with software WebGL and nothing of its own on the network.
export function chromiumArgs() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// A browser on a profile of its own; `close()` removes the profile too.
export async function launch(browserPath, options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'panmire-chromium-'));
  const args = chromiumArgs();
  try {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: browserPath, headless: true, args, hasTouch: true,
      viewport: { width: 405, height: 720 }, deviceScaleFactor: 1, ...options,
    });
    const close = context.close.bind(context);
    context.close = async () => {
      await close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    };
    return context;
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
}

// Console errors, page errors and failed requests of a page, gathered.
export function watchErrors(page, errors) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text() + (m.location().url ? ' (' + m.location().url + ')' : '')); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`HTTP ${r.status()} for ${r.url()}`); });
}

export function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('ok: ' + what);
}

// Pauses the game (so it cannot save over it), sets the coins of the saved
// record and stores the save folder in IndexedDB.
export function storeSavedCoins(page, coins) {
  return page.evaluate((value) => new Promise((resolve, reject) => {
    Module.pauseMainLoop();
    const file = '/save/save.json';
    const saved = JSON.parse(Module.FS.readFile(file, { encoding: 'utf8' }));
    saved.GameData.Coin = value;
    Module.FS.writeFile(file, JSON.stringify(saved));
    Module.FS.syncfs(false, (err) => (err ? reject(new Error('syncfs: ' + err)) : resolve()));
  }), coins);
}
