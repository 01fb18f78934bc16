// The browser edition's budgets, measured in headless Chromium at a phone's size (docs/web.md):
// first frame from localhost, a still menu's share of a core, the longest frames on the waiting board.
//   node budgets.js PAGE_URL SERVER_URL    prints one "name: value" line per figure
'use strict';
const puppeteer = require('puppeteer-core');

const [pageUrl, serverUrl] = process.argv.slice(2);
const phone = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const url = `${pageUrl}?server=${encodeURIComponent(serverUrl)}`;

// Main-thread busy time of the page over `seconds`, as a share of one core.
async function coreShare(client, seconds) {
  const busy = async () => (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await sleep(seconds * 1000);
  return (await busy() - before) / seconds;
}

async function waitForScene(log, name, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (log.some((l) => l.includes(`scene "${name}" loaded`))) return;
    await sleep(100);
  }
  throw new Error(`scene ${name} not within ${seconds} s`);
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile' });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  const client = await page.target().createCDPSession();
  await client.send('Performance.enable');

  // First frame: five loads, the files in the browser's cache after the first (as on a second visit).
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    log.length = 0;
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction('window.dcFirstFrameMs !== undefined', { timeout: 30000 });
    firsts.push(await page.evaluate('window.dcFirstFrameMs'));
  }
  console.log(`first frame, first load: ${firsts[0].toFixed(0)} ms`);
  console.log(`first frame, median of the later loads: ${firsts.slice(1).sort((a, b) => a - b)[2].toFixed(0)} ms`);

  // A new player: the introduction stands still until the name comes (the menu's budget is the same
  // kind of still screen), then the guided match's board waits for the first line.
  await waitForScene(log, 'intro', 20);
  await sleep(2000);
  console.log(`still introduction screen: ${(100 * await coreShare(client, 10)).toFixed(1)} % of a core`);
  await page.evaluate('Module._dc_web_longest_frame_ms()');
  await page.touchscreen.tap(500, 228);
  await page.keyboard.type('Bench');
  await page.keyboard.press('Enter');
  await waitForScene(log, 'mainGame', 20);
  await sleep(12000);
  await page.evaluate('Module._dc_web_longest_frame_ms()');
  await sleep(5000);
  console.log(`longest frame on the waiting board (5 s): ${(await page.evaluate('Module._dc_web_longest_frame_ms()')).toFixed(1)} ms`);
  console.log(`waiting board: ${(100 * await coreShare(client, 10)).toFixed(1)} % of a core`);
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });
