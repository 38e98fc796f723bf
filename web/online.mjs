// Browser test of the web build's network side: headless Chromium loads the
// page with ?remote-url=...&analytics-url=... pointing at the fake outside
// services (tests/net/fake_services.py, on another port of 127.0.0.1, so the
// requests are cross-origin as they would be on the web). The game must use
// the valid remote values, keep the built-in one for a bad value, and the
// collector must receive the events the game logs, in order, once.
//
//   node web/online.mjs [BUILD_DIR]      (default: build/web/apps)
//
// Exit status: 0 passed, 1 failed, 77 skipped (no web build, unless
// PANMIRE_REQUIRE_WEB=1 says it must be there).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumArgs, findOnPath, serve } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, '..', 'build', 'web', 'apps'));
const required = process.env.PANMIRE_REQUIRE_WEB === '1';
const SKIP = 77;

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('ok: ' + what);
}

// The fake services in a child process; resolves with its port once it listens.
function startServices() {
  const child = spawn('python3', [path.join(here, '..', 'tests', 'net', 'fake_services.py')], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    readline.createInterface({ input: child.stdout }).once('line', (line) => {
      const m = /^PORT (\d+)$/.exec(line);
      if (m) resolve({ child, port: Number(m[1]) });
      else reject(new Error('fake services said: ' + line));
    });
  });
}

async function main() {
  if (!fs.existsSync(path.join(buildDir, 'panmire.wasm'))) {
    console.log(`online: no web build in ${buildDir} (cmake --preset web && cmake --build --preset web)`);
    return required ? 1 : SKIP;
  }
  const browserPath = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser']);
  if (!browserPath) {
    console.log('online: no chromium on PATH (apt-get install chromium)');
    return required ? 1 : SKIP;
  }
  const { child, port } = await startServices();
  const services = `http://127.0.0.1:${port}`;
  const call = async (p, body) => {
    const r = await fetch(services + p, body === undefined ? {} : { method: 'POST', body: JSON.stringify(body) });
    return r.json();
  };
  await call('/_set', {
    path: '/params',
    body: JSON.stringify({ NextLevelPay: '80,320,470,610,610', ShowLuckRotate: 1, LuckNum: 5, EatSpeed: -3 }),
  });

  const site = await serve(buildDir);
  const query = new URLSearchParams({ 'remote-url': services + '/params', 'analytics-url': services + '/collect' });
  const url = `http://127.0.0.1:${site.address().port}/index.html?${query}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'panmire-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: browserPath, headless: true, args: chromiumArgs(), hasTouch: true,
      viewport: { width: 405, height: 720 }, deviceScaleFactor: 1,
    });
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      // The refused remote value is an error line of the game's own, and expected.
      if (m.type() === 'error' && !m.text().includes('[FirebaseTool] remote parameter EatSpeed')) errors.push(m.text());
    });
    await page.goto(url);
    await page.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
    const dump = () => page.evaluate(() => window.panmireDump());
    await page.waitForFunction(() => { const d = window.panmireDump(); return d.remote && d.remote.ready; }, null, { timeout: 30000 });
    const remote = (await dump()).remote;
    check(remote.values.ShowLuckRotate === '1' && remote.values.LuckNum === '5',
      `the fetched values are in use (ShowLuckRotate ${remote.values.ShowLuckRotate}, LuckNum ${remote.values.LuckNum})`);
    check(remote.values.EatSpeed === '1' && remote.rejected.length === 1 && remote.rejected[0].key === 'EatSpeed',
      `a bad value keeps the built-in one (${JSON.stringify(remote.rejected)})`);
    // The scene controller applies the online parameters 3 s into the scene: the next map's price.
    await page.waitForFunction(() => {
      const d = window.panmireDump();
      return d.map && d.map.pads.some((p) => p.tag === 'NextLevel' && p.left === 80);
    }, null, { timeout: 30000 });
    check(true, 'the next-map pad asks the remote price (80 coins)');

    // The map's start is an event; so are the rewarded button of the Coins x2
    // offer on screen (the offer opened from the HUD, then closed) and a tap
    // on the HUD's skins button.
    const scale = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; });
    const at = async (path) => (await dump()).ui.buttons[path].map((v) => v / scale);
    const tap = async (button) => {
      await page.waitForFunction((b) => !!window.panmireDump().ui.buttons[b], button, { timeout: 15000 });
      // A button folded into the HUD's menu: the menu first, as a player does.
      const menu = (await dump()).ui.folded[button];
      if (menu) {
        const [mx, my] = await at(menu);
        await page.touchscreen.tap(mx, my);
        await page.waitForFunction((b) => !window.panmireDump().ui.folded[b], button, { timeout: 10000 });
      }
      const [bx, by] = await at(button);
      await page.touchscreen.tap(bx, by);
    };
    await tap('Game/Canvas/AllUI/DoubleCoin');
    await page.waitForFunction(() => window.panmireDump().ui.panels.includes('DoubleCoinUI'), null, { timeout: 5000 });
    await page.waitForTimeout(500);  // popped open: its buttons stand still
    await tap('Game/Canvas/DoubleCoinUI/Content/Close');
    await page.waitForFunction(() => window.panmireDump().ui.panels.length === 0, null, { timeout: 5000 });
    await tap('Game/Canvas/AllUI/Buttons/Skins');
    let events = [];
    for (let i = 0; i < 100 && !events.some((e) => e.event === 'click_skin'); i++) {
      await page.waitForTimeout(200);
      events = (await call('/_collected')).flatMap((b) => b.events);
    }
    const names = events.map((e) => e.service + ' ' + e.event);
    check(names.join(', ') === 'Umeng stage_start, Umeng ad_button_show, Umeng click_skin' &&
      events[0].params.stage_level === '0' && events[1].params.ad_position === 'double_coin',
      `the collector received the events (${names.join(', ')})`);
    const seqs = events.map((e) => e.seq);
    check(seqs.every((s, i) => s === i + 1), `each once and in order (seq ${seqs.join(', ')})`);
    const batch = (await call('/_collected'))[0];
    check(typeof batch.install === 'string' && batch.install.length >= 16, 'batches name the install');
    check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join(' | ') : ''));
    return 0;
  } finally {
    if (context) await context.close();
    site.close();
    child.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then((code) => process.exit(code), (e) => {
  console.error('online: FAILED: ' + (e && e.message ? e.message : e));
  process.exit(1);
});
