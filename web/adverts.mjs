// Browser test of the adverts of the web build at a phone's size (390×844
// CSS pixels, touch): the HUD's add-coin button asks for a rewarded advert;
// the page's test advert shows over the game with its countdown and pays 5
// coins when watched to the end; skipped, it pays nothing; with ?ads=fail
// the game says the advert is not ready and pays nothing. With
// PANMIRE_SHOT_DIR set, the advert on screen is kept there as advert-web.png.
//
//   node web/adverts.mjs [BUILD_DIR]      (default: build/web/apps)
//
// Exit status: 0 passed, 1 failed, 77 skipped (no web build, unless
// PANMIRE_REQUIRE_WEB=1 says it must be there).
import fs from 'node:fs';
import path from 'node:path';
import { check, runBrowserTest } from './browser.mjs';

const shotDir = process.env.PANMIRE_SHOT_DIR;
const kAddCoin = 'Game/Canvas/AllUI/TopLeft/CoinBar/AddCoin';
const kNotReady = 'The video is not ready yet, please try again later';

runBrowserTest('adverts', { width: 390, height: 844 }, async ({ page, url }) => {
  const dump = () => page.evaluate(() => window.panmireDump());

  // Opens the game and waits out the camera introduction; the add-coin button's centre in CSS pixels.
  const open = async (query) => {
    await page.goto(url + query);
    await page.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
    await page.waitForFunction(() => { const d = window.panmireDump(); return d.scene === 'Game' && d.ui; }, null,
      { timeout: 30000 });
    await page.waitForTimeout(5000);
    const scale = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; });
    return (await dump()).ui.buttons[kAddCoin].map((v) => v / scale);
  };
  const overlay = page.locator('#panmire-ad');

  let [bx, by] = await open('');
  let coins = (await dump()).userData.Coin;
  await page.touchscreen.tap(bx, by);
  await overlay.waitFor({ state: 'visible', timeout: 5000 });
  const text = await overlay.innerText();
  check(/TEST ADVERT/.test(text) && /Rewarded advert/.test(text) && /for free_coin/.test(text),
    `a tap on add-coin shows the marked test advert over the game ("${text.replace(/\s+/g, ' ').trim()}")`);
  const box = await overlay.boundingBox();
  check(box && box.width >= 389 && box.height >= 843, `it covers the whole screen (${box && `${box.width}x${box.height}`})`);
  const showing = (await dump()).advert;
  check(showing.showing === 'rewarded' && showing.placement === 'free_coin', `the game knows it is on screen (${JSON.stringify(showing)})`);
  if (shotDir) {
    fs.mkdirSync(shotDir, { recursive: true });
    await page.screenshot({ path: path.join(shotDir, 'advert-web.png') });
  }
  check((await dump()).userData.Coin === coins, 'nothing is paid while it plays');
  await page.waitForFunction(() => /Reward granted/.test(document.getElementById('panmire-ad')?.innerText || ''), null,
    { timeout: 6000 });
  check(true, 'watched to the end, it says the reward is granted');
  await page.waitForFunction((c) => window.panmireDump().userData.Coin === c + 5, coins, { timeout: 5000 });
  await overlay.waitFor({ state: 'detached', timeout: 3000 });
  const after = (await dump()).advert;
  check(after.showing === null && after.shown.rewarded === 1, `it closes and 5 coins are paid (${JSON.stringify(after)})`);

  // Skipped before the end: nothing paid.
  await page.waitForTimeout(1000);
  coins = (await dump()).userData.Coin;
  await page.touchscreen.tap(bx, by);
  await overlay.waitFor({ state: 'visible', timeout: 5000 });
  await page.locator('#panmire-ad button').tap();
  await overlay.waitFor({ state: 'detached', timeout: 3000 });
  await page.waitForTimeout(4500);
  check((await dump()).userData.Coin === coins, 'skipped, it pays nothing');

  // Loads that fail: the game's own words, and nothing paid.
  [bx, by] = await open('?ads=fail');
  coins = (await dump()).userData.Coin;
  await page.touchscreen.tap(bx, by);
  await page.waitForFunction((t) => (window.panmireDump().ui.toasts || []).some((s) => String(s).includes(t)), kNotReady,
    { timeout: 5000 });
  await page.waitForTimeout(4000);
  check(await overlay.count() === 0 && (await dump()).userData.Coin === coins,
    `with ?ads=fail the game shows "${kNotReady}" and pays nothing`);
});
