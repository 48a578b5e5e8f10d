// The browser build's benchmark: time from opening the page to the main menu, frames per second
// in the bedroom in headless chromium's software WebGL 2 (SwiftShader) at 1280 x 720 and
// 1920 x 1080, quality 0 (low) and 1 (high), and the bytes the page transfers (gzip, as a
// static server sends them). Then a landscape phone (844 x 390 page pixels at a device ratio of
// 3): the page's capped drawing buffer against a pixel budget alone and the full resolution.
//   scripts/web-bench [SECONDS [phone]]   (builds build/web first; see bench/README.md)
//   node bench/web/bench.js [SECONDS [phone]]      (phone: only the phone's figures)
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../tests/web/serve');

const root = path.resolve(__dirname, '../..');
const seconds = Number(process.argv[2] || 5);
const phoneOnly = process.argv[3] === 'phone';
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-timer-throttling'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function hudPoint(vp, x, y) {
  const s = Math.min(vp.width / 1920, vp.height / 1080);
  return { x: (vp.width - 1920 * s) / 2 + x * s, y: vp.height - ((vp.height - 1080 * s) / 2 + y * s) };
}

async function until(fn, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (!(await fn())) {
    if (Date.now() > end) throw new Error('timed out');
    await sleep(20);
  }
}

// The first frame the game draws after the tap is the main menu's.
// caps, when given ({ ratio, pixels }), replace the page's caps on the drawing buffer.
async function openToMenu(page, url, caps) {
  const t0 = Date.now();
  await page.goto(url);
  await until(() => page.evaluate(() => window.hhReady === true), 60000);
  const ready = Date.now() - t0;
  if (caps) await page.evaluate((c) => { Module.maxDrawingRatio = c.ratio; Module.maxDrawingPixels = c.pixels; }, caps);
  await page.evaluate(() => {
    window.hhFrames = 0;
    const count = () => { window.hhFrames++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
    document.getElementById('play').click();
  });
  // The menu: the game has logged its window and drawn two frames since.
  await until(() => page.evaluate(() => window.hhStarted === true && window.hhFrames >= 2), 60000);
  return { ready, menu: Date.now() - t0 };
}

async function fps(browser, url, vp, quality, caps) {
  const page = await browser.newPage();
  await page.setViewport(vp);
  await openToMenu(page, url, caps);
  await sleep(500);
  const click = async (x, y) => { const p = hudPoint(vp, x, y); await page.mouse.click(p.x, p.y, { delay: 30 }); await sleep(400); };
  await click(960, 530);                            // Options
  await click(quality ? 1120 : 800, 480);           // High quality / Low quality
  await click(960, 240);                            // Back
  await click(960, 640);                            // New game: the bedroom
  await sleep(3000);
  const f0 = await page.evaluate(() => window.hhFrames);
  await sleep(seconds * 1000);
  const f1 = await page.evaluate(() => window.hhFrames);
  const buffer = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  await page.close();
  return { fps: (f1 - f0) / seconds, buffer };
}

(async () => {
  const { server, url, stats } = await serve(process.env.HH_WEB_DIR || path.join(root, 'build', 'web'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  try {
    if (!phoneOnly) await desktop(browser, url, stats);
    const phone = { width: 844, height: 390, deviceScaleFactor: 3 };
    for (const q of [0, 1]) {
      // The page's caps; 1920 x 1080 pixels without the ratio's cap; the device's full resolution.
      for (const [what, caps] of [['capped', null], ['pixels capped only', { ratio: 3, pixels: 1920 * 1080 }],
                                  ['full resolution', { ratio: 3, pixels: 1e9 }]]) {
        const f = await fps(browser, url, phone, q, caps);
        console.log(`bedroom phone 844x390 at ratio 3, ${what} (drawing buffer ${f.buffer}) quality ${q}: ` +
                    `${f.fps.toFixed(1)} fps (software WebGL 2)`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });

// Loading, bytes, and the frame rate at desktop sizes.
async function desktop(browser, url, stats) {
  // A fresh profile: nothing cached.
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const client = await page.target().createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.setCacheDisabled', { cacheDisabled: true });
  let encoded = 0;
  client.on('Network.loadingFinished', (e) => { encoded += e.encodedDataLength; });
  const before = stats.bytes;
  const t = await openToMenu(page, url);
  await sleep(300);
  console.log(`page open to "Tap to play": ${t.ready} ms; to the main menu (tapping at once): ${t.menu} ms`);
  console.log(`transferred: ${encoded} bytes as the browser counts them (${(encoded / 1048576).toFixed(2)} MB), ` +
              `${stats.bytes - before} bytes of bodies sent, gzip`);
  await page.close();
  for (const [w, h] of [[1280, 720], [1920, 1080]]) {
    for (const q of [0, 1]) {
      const f = await fps(browser, url, { width: w, height: h, deviceScaleFactor: 1 }, q);
      console.log(`bedroom ${w}x${h} quality ${q}: ${f.fps.toFixed(1)} fps (software WebGL 2)`);
    }
  }
}
