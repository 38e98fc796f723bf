// Browser test of the web page's session recording: the page opened with
// ?record is played a little (taps on the HUD's add-coin button, each paid
// after its test advert), its
// recording is downloaded the way the settings do it, and the native binary
// replays the file headless to the same state.
//
//   node web/record.mjs BUILD_DIR PANMIRE_BINARY
//
// Exit status: 0 passed, 1 failed, 77 skipped (no web build, unless
// PANMIRE_REQUIRE_WEB=1 says it must be there).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, errorWatcher, findChromium, launch, serve } from './browser.mjs';

const [buildArg, binary] = process.argv.slice(2);
const buildDir = path.resolve(buildArg || 'build/web/apps');
const required = process.env.PANMIRE_REQUIRE_WEB === '1';

async function main() {
  const browserPath = findChromium();
  if (!fs.existsSync(path.join(buildDir, 'panmire.wasm')) || !browserPath || !binary || !fs.existsSync(binary)) {
    console.log(`record: needs a web build in ${buildDir}, chromium on PATH and the panmire binary (${binary})`);
    return required ? 1 : 77;
  }
  const server = await serve(buildDir);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'panmire-record-'));
  let browser;
  try {
    browser = await launch(browserPath, { width: 405, height: 720 }, { acceptDownloads: true });
    const { context } = browser;
    const page = context.pages()[0] || (await context.newPage());
    const { errors, watch } = errorWatcher();
    watch(page);
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?record`);
    await page.waitForFunction(() => window.panmireReady === true, null, { timeout: 120000 });
    await page.waitForFunction(() => window.panmireDump().scene === 'Game', null, { timeout: 30000 });
    // The camera introduction has to end before the HUD takes taps.
    await page.waitForTimeout(5500);
    const dump = () => page.evaluate(() => window.panmireDump());
    const scale = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.clientWidth; });
    const [bx, by] = (await dump()).ui.buttons['Game/Canvas/AllUI/TopLeft/CoinBar/AddCoin'].map((v) => v / scale);
    // Each tap plays a rewarded test advert (the page's provider, in its own
    // time) and then pays 5 coins: its answers are part of the session too.
    for (let coins = 5; coins <= 15; coins += 5) {
      await page.mouse.click(bx, by);
      await page.waitForFunction((c) => window.panmireDump().userData.Coin === c, coins, { timeout: 15000 });
      await page.waitForFunction(() => !document.getElementById('panmire-ad'), null, { timeout: 5000 });
      await page.waitForTimeout(1000);
    }
    // The game pauses so that nothing moves between the download and the dump it holds.
    await page.evaluate(() => Module.pauseMainLoop());
    const [download] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => window.panmireDownloadRecording())]);
    const file = path.join(work, download.suggestedFilename());
    await download.saveAs(file);
    check(/\.panmire-recording$/.test(file), `the session's recording downloads (${path.basename(file)}, ${fs.statSync(file).size} bytes)`);
    const last = JSON.parse(fs.readFileSync(file, 'utf8').trim().split('\n').pop());
    const shown = await dump();
    check(last.dump && last.dump.userData.Coin === 15 && last.dump.t === shown.t, `it ends where the page is (${last.dump && last.dump.t} s)`);

    const out = execFileSync(binary, ['--replay', file, '--save-dir', path.join(work, 'save')], { encoding: 'utf8' });
    const replayed = JSON.parse(out.trim().split('\n').pop());
    check(replayed.userData.Coin === 15 && JSON.stringify(replayed) === JSON.stringify(last.dump),
      `panmire --replay plays it back headless to the same dump (${replayed.userData.Coin} coins at ${replayed.t} s)`);
    check(errors.length === 0, 'no console errors' + (errors.length ? ': ' + errors.join(' | ') : ''));
    return 0;
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().then((code) => process.exit(code), (e) => {
  console.error('record: FAILED: ' + (e && e.message ? e.message : e));
  process.exit(1);
});
