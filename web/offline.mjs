// Browser test of offline play and of a new build replacing the old: a copy of
// the web build is served on 127.0.0.1 to headless Chromium with a fresh
// profile. The first visit online; then, with the network cut (Playwright's
// offline mode, and the server dropping every connection), a reload starts the
// game from the offline cache with its save. Then a rebuild: while the server
// holds half of it (the new worker, the old page) the old build stays in use;
// once it holds all of it, the new build takes over and is what starts next.
//
//   node web/offline.mjs [BUILD_DIR]      (default: build/web/apps)
//
// Exit status: 0 passed, 1 failed, 77 skipped (no web build, unless
// PANMIRE_REQUIRE_WEB=1 says it must be there).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, errorWatcher, findChromium, launch, serve, storeSavedRecord } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, '..', 'build', 'web', 'apps'));
const required = process.env.PANMIRE_REQUIRE_WEB === '1';
const kFiles = ['index.html', 'sw.js', 'panmire.js', 'panmire.wasm', 'panmire.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

async function main() {
  if (!fs.existsSync(path.join(buildDir, 'panmire.wasm'))) {
    console.log(`offline: no web build in ${buildDir} (cmake --preset web && cmake --build --preset web)`);
    return required ? 1 : 77;
  }
  const browserPath = findChromium();
  if (!browserPath) {
    console.log('offline: no chromium on PATH (apt-get install chromium)');
    return required ? 1 : 77;
  }
  // The test rebuilds the page in a copy, never in the build folder itself.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'panmire-site-'));
  const source = fs.mkdtempSync(path.join(os.tmpdir(), 'panmire-web-'));
  for (const f of kFiles) fs.copyFileSync(path.join(buildDir, f), path.join(site, f));
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  let browser;
  try {
    browser = await launch(browserPath, { width: 405, height: 720 });
    const { context } = browser;
    const page = context.pages()[0] || (await context.newPage());
    const { errors, watch } = errorWatcher();
    watch(page);
    const started = async () => {
      await page.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
      await page.waitForFunction(() => { const d = window.panmireDump(); return d.scene === 'Game' && d.userData; }, null, { timeout: 30000 });
    };
    const cacheNames = () => page.evaluate(() => caches.keys());
    const first = JSON.parse(fs.readFileSync(path.join(site, 'index.html'), 'utf8').match(/window\.panmireBuild = (\{.*\});/)[1]).version;

    await page.goto(url);
    await started();
    await page.waitForFunction(() => window.panmireOffline === 'ready' && navigator.serviceWorker.controller, null, { timeout: 60000 });
    check(JSON.stringify(await cacheNames()) === JSON.stringify(['panmire-' + first]),
      `the first visit keeps build ${first} for offline play (${await cacheNames()})`);
    const storage = await page.evaluate(() => window.panmireStorage);
    check(storage === 'persistent' || storage === 'best-effort', `the page asked to keep its storage (${storage})`);

    // Progress to find again offline: with the game paused (so it cannot save
    // over it), the saved record gets a known number of coins.
    const coins = 2468;
    await storeSavedRecord(page, { Coin: coins });

    // No network at all.
    server.down = true;
    await context.setOffline(true);
    const fromNetwork = [];
    const onResponse = (r) => { if (!r.fromServiceWorker() && !r.url().startsWith('data:')) fromNetwork.push(r.url()); };
    page.on('response', onResponse);
    await page.reload();
    await started();
    const offlineCoins = await page.evaluate(() => window.panmireDump().userData.Coin);
    check(offlineCoins === coins, `with the network cut a reload starts the game over its save (${offlineCoins} coins)`);
    check(fromNetwork.length === 0, `every file came from the offline cache (${fromNetwork.length ? fromNetwork.join(', ') : 'none from the network'})`);
    page.off('response', onResponse);
    await context.setOffline(false);
    server.down = false;

    // A rebuild: here the page changes (its title), which is a new version of everything.
    for (const f of ['index.html', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'])
      fs.copyFileSync(path.join(here, f), path.join(source, f));
    const template = fs.readFileSync(path.join(source, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(source, 'index.html'), template.replace('<title>Panmire</title>', '<title>Panmire (rebuilt)</title>'));
    const oldPage = fs.readFileSync(path.join(site, 'index.html'));
    execFileSync(process.execPath, [path.join(here, 'stamp.mjs'), source, site], { stdio: 'inherit' });
    const second = JSON.parse(fs.readFileSync(path.join(site, 'index.html'), 'utf8').match(/window\.panmireBuild = (\{.*\});/)[1]).version;
    check(second !== first, `the rebuild is build ${second}`);

    // Half deployed: the new worker is there, the page is still the old one.
    server.override['index.html'] = oldPage;
    await page.reload();
    await started();
    await page.waitForFunction(() => window.panmireUpdate === 'redundant', null, { timeout: 60000 });
    check(JSON.stringify(await cacheNames()) === JSON.stringify(['panmire-' + first]) &&
      (await page.evaluate(() => window.panmireBuild.version)) === first,
      `a half-deployed rebuild is not taken: build ${first} stays in use and cached`);

    // Fully deployed: the new build is fetched, takes over once this game plays, and starts next time.
    delete server.override['index.html'];
    await page.reload();
    await started();
    await page.waitForFunction(() => window.panmireUpdate === 'activated' || window.panmireUpdate === 'redundant', null, { timeout: 60000 });
    check(await page.evaluate(() => window.panmireUpdate === 'activated'), 'the rebuild is fetched whole and takes over once the game plays');
    await page.waitForFunction((v) => caches.keys().then((k) => k.length === 1 && k[0] === 'panmire-' + v), second, { timeout: 60000 });
    check(true, `the rebuild replaces the old build in the offline cache (only panmire-${second} is kept)`);
    await page.reload();
    await started();
    const now = await page.evaluate(() => [window.panmireBuild.version, document.title]);
    check(now[0] === second && now[1] === 'Panmire (rebuilt)', `after the rebuild the new version is served (${now.join(', ')})`);
    const kept = await page.evaluate(() => window.panmireDump().userData.Coin);
    check(kept === coins, `and the save is still there (${kept} coins)`);

    // The half-deployed visit logs the refused install as a service worker
    // error, which is not the page's: only the page's own errors count.
    const own = errors.filter((e) => !/sw\.js/.test(e));
    check(own.length === 0, 'no console errors' + (own.length ? ': ' + own.join(' | ') : ''));
    return 0;
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
    fs.rmSync(source, { recursive: true, force: true });
  }
}

main().then((code) => process.exit(code), (e) => {
  console.error('offline: FAILED: ' + (e && e.message ? e.message : e));
  process.exit(1);
});
