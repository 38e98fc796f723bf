// Browser test of the adverts of the web build at a phone's size (390×844
// CSS pixels, touch), on a saved game whose free Coins x2 is used up: the
// HUD's Coins x2 button opens its offer, whose advert button asks for a
// rewarded advert; with ?ads=fail the game says the advert is not ready and
// pays nothing; skipped, the advert pays nothing and the offer stays; the
// page's test advert shows over the game with its countdown and, watched to
// the end, pays the 180 s of double coins. With PANMIRE_SHOT_DIR set, the
// advert on screen is kept there as advert-web.png.
//
//   node web/adverts.mjs [BUILD_DIR]      (default: build/web/apps)
//
// Exit status: 0 passed, 1 failed, 77 skipped (no web build, unless
// PANMIRE_REQUIRE_WEB=1 says it must be there).
import fs from 'node:fs';
import path from 'node:path';
import { check, runBrowserTest, storeSavedRecord } from './browser.mjs';

const shotDir = process.env.PANMIRE_SHOT_DIR;
const kCoinsTwo = 'Game/Canvas/AllUI/DoubleCoin';
const kAdvertButton = 'Game/Canvas/DoubleCoinUI/Content/ADBtn';
const kNotReady = 'The video is not ready yet, please try again later';

runBrowserTest('adverts', { width: 390, height: 844 }, async ({ page, url }) => {
  const dump = () => page.evaluate(() => window.panmireDump());

  // Opens the game and waits out the camera introduction and the online
  // parameters (they bring the Coins x2 button).
  const open = async (query) => {
    await page.goto(url + query);
    await page.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
    await page.waitForFunction((b) => { const d = window.panmireDump(); return d.scene === 'Game' && d.ui && d.ui.buttons[b]; },
      kCoinsTwo, { timeout: 30000 });
    await page.waitForTimeout(2000);
  };
  // A tap on the middle of the button at that node path.
  const tap = async (button) => {
    const d = await dump();
    check(!!d.ui.buttons[button], `${button} is on screen`);
    const scale = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; });
    const [x, y] = d.ui.buttons[button].map((v) => v / scale);
    await page.touchscreen.tap(x, y);
  };
  // Coins x2's offer, opened from the HUD and popped to its size.
  const openOffer = async () => {
    await tap(kCoinsTwo);
    await page.waitForFunction(() => window.panmireDump().ui.panels.includes('DoubleCoinUI'), null, { timeout: 5000 });
    await page.waitForTimeout(600);
  };
  const boostEnd = async () => (await dump()).userData.doubleCoinTimer;
  const offerOpen = async () => (await dump()).ui.panels.includes('DoubleCoinUI');
  const overlay = page.locator('#panmire-ad');

  // A saved game past its free acceptance of Coins x2.
  await open('');
  await storeSavedRecord(page, { canFreeDoubleCoin: false });

  // Loads that fail: the game's own words, nothing paid, the offer still open.
  await open('?ads=fail');
  await openOffer();
  await tap(kAdvertButton);
  await page.waitForFunction((t) => (window.panmireDump().ui.toasts || []).some((s) => String(s).includes(t)), kNotReady,
    { timeout: 5000 });
  await page.waitForTimeout(4000);
  check(await overlay.count() === 0 && await boostEnd() === 0 && await offerOpen(),
    `with ?ads=fail the game shows "${kNotReady}" and pays nothing`);

  // Skipped before the end: nothing paid, the offer stays. Skip is tapped as soon as
  // the advert is up (its countdown is 3 s, and a loaded machine can spend that on
  // the checks of its look, which the watched one gets instead).
  await open('');
  await openOffer();
  await tap(kAdvertButton);
  await overlay.waitFor({ state: 'visible', timeout: 5000 });
  await page.locator('#panmire-ad button').tap();
  await overlay.waitFor({ state: 'detached', timeout: 3000 });
  await page.waitForTimeout(4500);
  check(await boostEnd() === 0 && await offerOpen(), 'skipped, it pays nothing and the offer stays');

  // Watched to the end: the boost is paid. The "Reward granted" line shows for a
  // second only, so it is watched for while the look is checked.
  await page.evaluate(() => {
    window.sawRewardGranted = false;
    new MutationObserver(() => {
      if (/Reward granted/.test(document.getElementById('panmire-ad')?.innerText || '')) window.sawRewardGranted = true;
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  await tap(kAdvertButton);
  await overlay.waitFor({ state: 'visible', timeout: 5000 });
  check(await boostEnd() === 0, 'nothing is paid while it plays');
  const text = await overlay.innerText();
  check(/TEST ADVERT/.test(text) && /Rewarded advert/.test(text) && /for double_coin/.test(text),
    `a tap on the offer's advert button shows the marked test advert over the game ("${text.replace(/\s+/g, ' ').trim()}")`);
  const box = await overlay.boundingBox();
  check(box && box.width >= 389 && box.height >= 843, `it covers the whole screen (${box && `${box.width}x${box.height}`})`);
  const showing = (await dump()).advert;
  check(showing.showing === 'rewarded' && showing.placement === 'double_coin', `the game knows it is on screen (${JSON.stringify(showing)})`);
  if (shotDir) {
    fs.mkdirSync(shotDir, { recursive: true });
    await page.screenshot({ path: path.join(shotDir, 'advert-web.png') });
  }
  await page.waitForFunction(() => window.sawRewardGranted, null, { timeout: 6000 });
  check(true, 'watched to the end, it says the reward is granted');
  await page.waitForFunction(() => window.panmireDump().userData.doubleCoinTimer > 0, null, { timeout: 5000 });
  await overlay.waitFor({ state: 'detached', timeout: 3000 });
  const after = await dump();
  const left = after.boosts.doubleCoin && after.boosts.doubleCoin.left;
  check(after.advert.showing === null && after.advert.shown.rewarded === 2 && left > 170 && left <= 180 &&
    !after.ui.panels.includes('DoubleCoinUI'),
    `it closes, 180 s of double coins are paid and the offer goes (${JSON.stringify(after.advert)}, ${left} s left)`);
});
