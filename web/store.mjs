// Browser test of the store, settings and skins of the web build at a phone's
// size (390×844 CSS pixels) by touch: automatic interstitials come while the
// avatar is steered; the HUD's shop opens the store panel, whose advert-free
// offer is bought on the page's marked test store sheet (approve), and no
// interstitial comes any more; music switched off in the settings stays off
// over a reload; gems bought on the sheet buy a skin in the skin panel, and a
// swipe of the carousel and the wear button put it on. With PANMIRE_SHOT_DIR
// set, the sheet over the store is kept there as store-sheet-web.png.
//
//   node web/store.mjs [BUILD_DIR]      (default: build/web/apps)
//
// Exit status: 0 passed, 1 failed, 77 skipped (no web build, unless
// PANMIRE_REQUIRE_WEB=1 says it must be there).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { check, runBrowserTest } from './browser.mjs';

const shotDir = process.env.PANMIRE_SHOT_DIR;
const kStore = 'Game/Canvas/AllUI/Buttons/Store';
const kSettings = 'Game/Canvas/AllUI/Buttons/Settings';
const kSkins = 'Game/Canvas/AllUI/Buttons/Skins';
const kNoAdBuy = 'Game/Canvas/Panels/StoreUI/Content/NoAds/NoAd/Buy';
const kGemsBuy = 'Game/Canvas/Panels/StoreUI/Content/Gems/Pack3/Buy';  // 1200 gems
const kStoreClose = 'Game/Canvas/Panels/StoreUI/Content/Header/Close';
const kMusic = 'Game/Canvas/Panels/SettingUI/Content/Music/Switch';
const kSettingsClose = 'Game/Canvas/Panels/SettingUI/Content/Header/Close';
const kWear = 'Game/Canvas/Panels/SkinUI/Content/Wear/Take';
const kCarousel = [195, 300];  // the middle of the skin carousel, CSS pixels
const kGemSkins = { Skin_3: 200, Skin_5: 500, Skin_6: 800 };

// The remote parameters the page fetches: interstitials soon and often.
function paramsServer() {
  const server = http.createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
    res.end(JSON.stringify({ inter_FirstTime: 12, inter_Time: 5 }));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

runBrowserTest('store', { width: 390, height: 844 }, async ({ context, page, url }) => {
  const params = await paramsServer();
  try {
    const dump = () => page.evaluate(() => window.panmireDump());
    const query = '?' + new URLSearchParams({ 'remote-url': `http://127.0.0.1:${params.address().port}/params` });
    let scale = 1;
    const open = async () => {
      await page.goto(url + query);
      await page.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
      await page.waitForFunction(() => { const d = window.panmireDump(); return d.scene === 'Game' && d.ui; }, null,
        { timeout: 30000 });
      await page.waitForTimeout(5000);  // the camera introduction
      scale = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; });
    };
    // Taps a button of the game where the dump says a finger can press it.
    const tap = async (button) => {
      let at = null;
      for (let i = 0; i < 40 && !at; i++) {
        at = (await dump()).ui.buttons[button];
        if (!at) await page.waitForTimeout(100);
      }
      if (!at) throw new Error(`"${button}" cannot be pressed (${Object.keys((await dump()).ui.buttons).join(', ')})`);
      // A button folded into the HUD's menu: the menu first, as a player does.
      const menu = (await dump()).ui.folded[button];
      if (menu) {
        await tap(menu);
        at = (await dump()).ui.buttons[button];
      }
      await page.touchscreen.tap(at[0] / scale, at[1] / scale);
      await page.waitForTimeout(400);
    };
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    // Steers the avatar in a slow circle for `seconds` (a finger on the joystick), a touch at a time.
    // Steers the avatar in a slow circle for `seconds` with a finger on the
    // joystick, pressed again whenever the game lets go of it (an interstitial
    // asked for releases the joystick); stops early once `until` holds.
    const steer = async (seconds, until) => {
      const [fx, fy] = [195, 560];
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        await touch('touchStart', fx, fy);
        for (let i = 1; i <= 8; i++) {
          await touch('touchMove', fx, fy - 5 * i);
          await page.waitForTimeout(16);
        }
        for (let i = 0; Date.now() < end; i++) {
          const a = i / 60;
          await touch('touchMove', fx + 40 * Math.sin(a) + (i % 2), fy - 40 * Math.cos(a));
          await page.waitForTimeout(25);
          if (i % 10 !== 9) continue;
          const d = await dump();
          if (until && until(d)) {
            await touch('touchEnd', fx, fy);
            return;
          }
          if (!d.player.canMove) break;
        }
        await touch('touchEnd', fx, fy);
        await page.waitForTimeout(100);
      }
    };
    const sheet = page.locator('#panmire-store');
    const approve = async (what) => {
      await sheet.waitFor({ state: 'visible', timeout: 5000 });
      const text = await sheet.innerText();
      check(/TEST STORE/.test(text) && text.includes(what) && /nothing is charged/.test(text),
        `the page's test store asks to confirm ${what} ("${text.replace(/\s+/g, ' ').trim().slice(0, 90)}...")`);
      if (shotDir && what === 'noad') {
        fs.mkdirSync(shotDir, { recursive: true });
        await page.screenshot({ path: path.join(shotDir, 'store-sheet-web.png') });
      }
      await sheet.locator('button.approve').tap();
      await sheet.waitFor({ state: 'detached', timeout: 3000 });
    };

    await open();
    // Interstitials come while the avatar is steered.
    await steer(40, (d) => d.advert.showing === 'interstitial');
    await page.waitForFunction(() => !document.getElementById('panmire-ad'), null, { timeout: 10000 });
    const before = (await dump()).advert.shown.interstitial;
    check(before >= 1, `an automatic interstitial came while the avatar was steered (${before})`);

    await tap(kStore);
    check((await dump()).ui.panels.includes('StoreUI'), 'the HUD\'s shop button opens the store panel');
    await tap(kNoAdBuy);
    check((await dump()).store.sheet?.id.endsWith('.noad'), 'the advert-free offer is on the store\'s sheet');
    await approve('noad');
    await page.waitForFunction(() => window.panmireDump().userData.isNoAD === true, null, { timeout: 5000 });
    const d = await dump();
    check(!(kNoAdBuy in d.ui.buttons) && d.store.owned.some((id) => id.endsWith('.noad')),
      'approved, the advert-free mode is owned and its offer leaves the store');
    await tap(kStoreClose);
    await steer(25);
    const after = (await dump()).advert.shown.interstitial;
    check(after === before, `no interstitial comes any more while the avatar is steered (${before} before, ${after} after)`);

    // Music off in the settings, and still off after a reload.
    await tap(kSettings);
    check((await dump()).ui.panels.includes('SettingUI'), 'the HUD\'s settings button opens the settings');
    await tap(kMusic);
    check((await dump()).userData.setData.music === false, 'the music switch turns the music off');
    await tap(kSettingsClose);
    await page.waitForTimeout(3500);  // saved within a second, in IndexedDB within two
    await open();
    check((await dump()).userData.setData.music === false, 'after a reload the music is still off');
    check((await dump()).userData.isNoAD === true, 'and the advert-free mode is still owned');

    // Gems on the sheet, a skin for gems, swiped to the middle and worn.
    await tap(kStore);
    await tap(kGemsBuy);
    await approve('1200gems');
    await page.waitForFunction(() => window.panmireDump().userData.Rock >= 1200, null, { timeout: 5000 });
    await tap(kStoreClose);
    await tap(kSkins);
    let s = await dump();
    check(s.ui.panels.includes('SkinUI'), 'the HUD\'s skins button opens the skin panel');
    const offer = s.userData.sellData.allSkinID;
    const card = offer.findIndex((id) => id in kGemSkins);
    check(card >= 0, `the shop offers a skin for gems (${offer.join(', ')})`);
    const skin = offer[card];
    await tap(`Game/Canvas/Panels/SkinUI/Content/Shop/Item${card}/Panel/ByRock`);
    s = await dump();
    check(s.userData.allSkin.find((k) => k.id === skin).isHave && s.userData.Rock === 1200 - kGemSkins[skin],
      `${skin} is bought for ${kGemSkins[skin]} gems`);
    check(!(kWear in s.ui.buttons), 'the worn skin is in the middle: no wear button');
    // A swipe to the left brings the next skin to the middle.
    const [cx, cy] = kCarousel;
    await touch('touchStart', cx + 60, cy);
    for (let i = 1; i <= 12; i++) {
      await touch('touchMove', cx + 60 - 20 * i, cy);
      await page.waitForTimeout(16);
    }
    await touch('touchEnd', cx - 180, cy);
    await page.waitForTimeout(1500);
    await tap(kWear);
    check((await dump()).userData.nowUsingSkinID === skin, `swiped to the middle and worn, ${skin} is what the cook wears`);
  } finally {
    params.close();
  }
});
