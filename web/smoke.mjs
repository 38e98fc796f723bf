// Browser smoke test of the web build: headless Chromium (Debian's, found on
// PATH) loads the page from a local server on 127.0.0.1 with a fresh profile,
// prints the cold-start times, checks the picture and the console, plays the
// game (a finger drags the joystick and the avatar walks; taps on the HUD's
// add-coin button add 5 coins each, a tap on Coins x2 opens its offer panel
// and one on its close button closes it), proves saved
// progress comes back from IndexedDB, and that a second tab leaves the first
// one's saves alone until it is closed.
//
//   node web/smoke.mjs [BUILD_DIR]      (default: build/web/apps)
//
// Exit status: 0 passed, 1 failed, 77 skipped (no web build, unless
// PANMIRE_REQUIRE_WEB=1 says it must be there).
import fs from 'node:fs';
import path from 'node:path';
import { check, decodePng, runBrowserTest, storeSavedRecord } from './browser.mjs';

function distinctColours(img) {
  const seen = new Set();
  for (let i = 0; i < img.out.length; i += 3) seen.add((img.out[i] << 16) | (img.out[i + 1] << 8) | img.out[i + 2]);
  return seen.size;
}


runBrowserTest('smoke', { width: 405, height: 720 }, async ({ context, page, url, buildDir, watch }) => {
  const sizes = JSON.parse(fs.readFileSync(path.join(buildDir, 'sizes.json'), 'utf8'));
  const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
  console.log('web build: ' + Object.entries(sizes.files).map(([f, n]) => `${f} gzip ${kib(n.gzip)}, brotli ${kib(n.brotli)}`).join('; ') +
    `; total gzip ${kib(sizes.total.gzip)}, brotli ${kib(sizes.total.brotli)}`);

  // Haptics reach the page as navigator.vibrate calls.
  await page.addInitScript(() => {
    window.panmireVibrations = [];
    navigator.vibrate = (ms) => { window.panmireVibrations.push(ms); return true; };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
  check(true, 'first frame drawn');
  await page.waitForFunction(() => { const d = window.panmireDump(); return d.scene === 'Game' && d.player && d.ui; },
    null, { timeout: 30000 });
  // Milliseconds from the start of the page load, as the page measured them.
  const times = await page.evaluate(() => window.panmireTimes);
  const ms = (t) => (typeof t === 'number' ? `${Math.round(t)} ms` : 'never');
  console.log(`cold start (fresh profile): first frame ${ms(times.firstFrame)}, loading screen shown ${ms(times.Load)}, ` +
    `Game scene shown ${ms(times.Game)}`);
  check(times.Load === times.firstFrame, 'the first frame drawn is the loading screen\'s');
  const frames = () => page.evaluate(() => new Promise((r) => { let n = 0; const f = () => (++n >= 10 ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); }));
  // The camera introduction ends about 4.7 s after the scene starts.
  await page.waitForTimeout(5000);
  await frames();
  const canvas = page.locator('#canvas');
  const shot = async () => decodePng(await canvas.screenshot());
  const before = await shot();
  check(distinctColours(before) > 100, `the canvas shows a picture (${distinctColours(before)} colours)`);

  const dump = () => page.evaluate(() => window.panmireDump());
  const scale = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; });
  const start = (await dump()).player.pos;

  // A finger on the lower half of the screen: the floating joystick comes
  // under it, and dragging up walks the avatar into the picture.
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  const [fx, fy] = [202, 560];
  await touch('touchStart', fx, fy);
  for (let i = 1; i <= 10; i++) {
    await touch('touchMove', fx, fy - 5 * i);
    await page.waitForTimeout(16);
  }
  let steering = false;
  for (let i = 0; i < 40; i++) {
    await touch('touchMove', fx + (i % 2), fy - 50);
    await page.waitForTimeout(25);
    if (i === 20) steering = (await dump()).player.canMove;
  }
  await touch('touchEnd', fx, fy - 50);
  await frames();
  check(steering, 'the avatar is steered while the finger is down');
  const end = (await dump()).player;
  const moved = Math.hypot(end.pos[0] - start[0], end.pos[2] - start[2]);
  check(moved > 1 && !end.canMove, `dragging the joystick walks the avatar (${moved.toFixed(2)} units) and lifting stops it`);

  // The add-coin button adds 5 coins at once, with no advert.
  const addCoin = 'Game/Canvas/AllUI/TopLeft/CoinBar/AddCoin';
  const [bx, by] = (await dump()).ui.buttons[addCoin].map((v) => v / scale);
  const coins = (await dump()).userData.Coin;
  const coinsReach = (p, c) => p.waitForFunction((c) => window.panmireDump().userData.Coin === c, c, { timeout: 10000 });
  await page.touchscreen.tap(bx, by);
  await coinsReach(page, coins + 5);
  const advert = (await dump()).advert;
  check(await page.locator('#panmire-ad').count() === 0 && advert.showing === null && advert.shown.rewarded === 0,
    `a tap on the HUD's add-coin button adds 5 coins, with no advert (${JSON.stringify(advert)})`);
  const buzz = await page.evaluate(() => window.panmireVibrations);
  check(buzz.length >= 1 && buzz[buzz.length - 1] > 0, `the button's haptic pulse vibrates the phone (${JSON.stringify(buzz)})`);

  await page.mouse.click(bx, by);
  await coinsReach(page, coins + 10);
  check(true, 'a mouse click presses it too');

  // The HUD's Coins x2 button opens its offer panel; the panel's close button takes it away.
  const doubleButton = 'Game/Canvas/AllUI/DoubleCoin';
  await page.waitForFunction((b) => !!window.panmireDump().ui.buttons[b], doubleButton, { timeout: 15000 });
  const [dx, dy] = (await dump()).ui.buttons[doubleButton].map((v) => v / scale);
  await page.touchscreen.tap(dx, dy);
  await page.waitForFunction(() => window.panmireDump().ui.panels.includes('DoubleCoinUI'), null, { timeout: 5000 });
  await page.waitForTimeout(500);  // popped open: its buttons stand still
  const closeButton = 'Game/Canvas/DoubleCoinUI/Content/Close';
  const [qx, qy] = (await dump()).ui.buttons[closeButton].map((v) => v / scale);
  await page.touchscreen.tap(qx, qy);
  await page.waitForFunction(() => window.panmireDump().ui.panels.length === 0, null, { timeout: 5000 });
  check(true, 'a tap on the HUD\'s Coins x2 button opens its offer, and a tap on its close button closes it');
  const saved = coins + 10;
  // The record is saved every second and the save folder reaches IndexedDB every 2 s.
  await page.waitForTimeout(3500);

  // Saves go to IndexedDB (written every 2 s) and are read back by the next visit.
  const savedRecord = (p = page) => p.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/save');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/save.json');
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }));
  // Under load the latest record may reach IndexedDB a flush or two later:
  // wait for it (an older record there is not yet a failure).
  const coinsIn = (text) => { try { return JSON.parse(text).GameData.Coin; } catch { return null; } };
  const waitStored = async (p, value) => {
    let text = null;
    for (let i = 0; i < 60; i++) {
      text = await savedRecord(p);
      if (text && coinsIn(text) === value) break;
      await p.waitForTimeout(250);
    }
    return text;
  };
  let stored = await waitStored(page, saved);
  check(stored && coinsIn(stored) === saved,
    `the progress record is kept in IndexedDB (${stored ? stored.length : 0} bytes, ${saved} coins)`);

  // A value set before the reload must come back after it: with the game
  // paused (so it cannot save over it), the page raises the coins in the
  // saved record and stores the file in IndexedDB.
  const raised = saved + 4321;
  await storeSavedRecord(page, { Coin: raised });
  stored = await savedRecord();
  check(stored && JSON.parse(stored).GameData.Coin === raised, `IndexedDB holds the record with ${raised} coins`);

  // The next visit: its first frame is kept to check it is the loading screen.
  await page.addInitScript(() => { window.panmireKeepFirstFrame = true; });
  await page.reload();
  await page.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
  await page.waitForFunction(() => { const d = window.panmireDump(); return d.scene === 'Game' && d.userData; },
    null, { timeout: 30000 });
  const shownAgain = Date.now();
  const again = (await dump()).userData.Coin;
  check(again === raised, `the page starts again over its saved progress (${again} coins)`);
  const first = decodePng(Buffer.from((await page.evaluate(() => window.panmireFirstFrame)).split(',')[1], 'base64'));
  const at = (fx, fy) => first.pixel(Math.round(fx * (first.width - 1)), Math.round(fy * (first.height - 1)));
  const near = (c, rgb) => c.every((v, i) => Math.abs(v - rgb[i]) < 24);
  const sky = [0x9e, 0xd8, 0xf0];
  check(near(at(0.03, 0.03), sky) && near(at(0.97, 0.97), sky), `the loading screen fills the page (${at(0.03, 0.03)})`);
  let bar = 0, title = 0;
  for (let y = 0; y < first.height; y++)
    for (let x = 0; x < first.width; x++) {
      const [r, g, b] = first.pixel(x, y);
      if (r > 220 && g > 110 && g < 170 && b < 80) bar++;
      if (r < 120 && g < 80 && b < 60) title++;
    }
  check(bar > 200 && title > 200, `it shows the logo, the title and the bar (${bar} orange, ${title} brown pixels)`);

  // A second tab on the same saves: it says on screen that the game is open
  // elsewhere and neither plays nor saves, while the first one goes on saving.
  const second = await context.newPage();
  watch(second);
  await second.goto(url);
  await second.waitForFunction(() => window.panmireWaitingForSaves === true, null, { timeout: 60000 });
  const notice = await second.locator('#status').textContent();
  check(await second.locator('#status').isVisible() && /open in another tab/.test(notice),
    `a second tab says the game is open elsewhere ("${notice}")`);
  // The camera introduction of the reloaded game has to end before the HUD takes taps.
  await page.waitForTimeout(Math.max(0, shownAgain + 5000 - Date.now()));
  await page.mouse.click(bx, by);
  const owner = raised + 5;
  await coinsReach(page, owner);
  stored = await waitStored(page, owner);
  // Longer than the flush interval: a second tab that saved would have written its own record by now.
  await second.waitForTimeout(3000);
  stored = await savedRecord(second);
  const idle = await second.evaluate(() => window.panmireReady === false && window.panmireWaitingForSaves === true);
  check(idle && coinsIn(stored) === owner,
    `it leaves the first tab's progress alone (${coinsIn(stored)} coins kept, the first tab's ${owner})`);

  // Once the first tab is closed the second starts, from the first tab's progress.
  await page.close();
  await second.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
  await second.waitForFunction(() => { const d = window.panmireDump(); return d.scene === 'Game' && d.userData; },
    null, { timeout: 30000 });
  const taken = await second.evaluate(() => window.panmireDump().userData.Coin);
  check(taken === owner, `with the first tab closed the second starts over its progress (${taken} coins)`);
});
