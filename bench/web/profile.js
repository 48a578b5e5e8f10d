// Where a browser frame goes: the bedroom at 1280 x 720 (or WIDTH x WIDTH*9/16) in headless
// chromium's software WebGL 2, timing every requestAnimationFrame callback of a frame (the wasm
// frame function and the WebGL calls it makes, on the page's thread) against the interval between
// frames, and every WebGL call by name. A call that waits for the GPU process (getError,
// checkFramebufferStatus, most getParameter queries) shows how long the rasteriser takes.
//   scripts/web-profile [QUALITY [WIDTH [nosync]]]
// "nosync" answers getError, checkFramebufferStatus and the sample-buffer query in the page
// without asking the GPU process: an experiment, to see what the frame rate would be if the
// renderer made no round trip in a frame.
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../tests/web/serve');

const root = path.resolve(__dirname, '../..');
const quality = Number(process.argv[2] || 0);
const width = Number(process.argv[3] || 1280);
const nosync = process.argv[4] === 'nosync';
const seconds = 5;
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

// Runs in the page before its scripts: wraps requestAnimationFrame and every WebGL 2 call.
function instrument(nosync) {
  const P = WebGL2RenderingContext.prototype;
  if (nosync) {
    const getParameter = P.getParameter, known = {};
    P.getParameter = function (p) {
      if (p !== 0x80a8) return getParameter.call(this, p);  // SAMPLE_BUFFERS: fixed for a framebuffer
      if (!(p in known)) known[p] = getParameter.call(this, p);
      return known[p];
    };
    P.checkFramebufferStatus = function () { return 0x8cd5; };  // FRAMEBUFFER_COMPLETE
    P.getError = function () { return 0; };
  }
  window.hhProfile = { callbacks: [], gl: {} };
  const queries = new Set(['getParameter', 'checkFramebufferStatus', 'getError']);
  for (const name of Object.getOwnPropertyNames(P)) {
    const d = Object.getOwnPropertyDescriptor(P, name);
    if (!d || typeof d.value !== 'function') continue;
    const f = d.value;
    P[name] = function () {
      const a = performance.now();
      const r = f.apply(this, arguments);
      const key = queries.has(name) ? `${name}(0x${Number(arguments[0] || 0).toString(16)})` : name;
      const e = window.hhProfile.gl[key] || (window.hhProfile.gl[key] = [0, 0]);
      e[0]++;
      e[1] += performance.now() - a;
      return r;
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => raf((t) => {
    const a = performance.now();
    f(t);
    window.hhProfile.callbacks.push([t, performance.now() - a]);
  });
}

(async () => {
  const { server, url } = await serve(process.env.HH_WEB_DIR || path.join(root, 'build', 'web'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  try {
    const vp = { width, height: Math.round(width * 9 / 16), deviceScaleFactor: 1 };
    const page = await browser.newPage();
    await page.setViewport(vp);
    await page.evaluateOnNewDocument(instrument, nosync);
    await page.goto(url);
    await until(() => page.evaluate(() => window.hhReady === true), 60000);
    await page.evaluate(() => document.getElementById('play').click());
    await until(() => page.evaluate(() => window.hhStarted === true), 60000);
    await sleep(800);
    const click = async (x, y) => { const p = hudPoint(vp, x, y); await page.mouse.click(p.x, p.y, { delay: 30 }); await sleep(400); };
    await click(960, 530);                            // Options
    await click(quality ? 1120 : 800, 480);           // High quality / Low quality
    await click(960, 240);                            // Back
    await click(960, 640);                            // New game: the bedroom
    await sleep(3000);
    const canvas = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      const gl = c.getContext('webgl2');
      return { size: `${c.width}x${c.height}`, css: `${c.clientWidth}x${c.clientHeight}`, dpr: devicePixelRatio,
               attributes: gl && gl.getContextAttributes() };
    });
    console.log(`canvas ${canvas.size}, on the page ${canvas.css}, devicePixelRatio ${canvas.dpr}; context ${JSON.stringify(canvas.attributes)}`);
    await page.evaluate(() => { window.hhProfile.callbacks = []; window.hhProfile.gl = {}; });
    await sleep(seconds * 1000);
    const r = await page.evaluate(() => window.hhProfile);
    await page.close();

    // Callbacks of one frame share its timestamp.
    const frames = new Map();
    for (const [t, d] of r.callbacks) frames.set(t, (frames.get(t) || 0) + d);
    const times = [...frames.keys()].sort((a, b) => a - b);
    const busy = [...frames.values()].sort((a, b) => a - b);
    const n = times.length - 1;
    if (n < 1) throw new Error('no frames counted');
    const interval = (times[n] - times[0]) / n;
    const mean = busy.reduce((a, b) => a + b, 0) / busy.length;
    console.log(`quality ${quality}, ${vp.width}x${vp.height}${nosync ? ', no round trips' : ''}: ${(1000 / interval).toFixed(1)} fps; ` +
                `a frame every ${interval.toFixed(1)} ms, of which the page's thread spends ${mean.toFixed(1)} ms ` +
                `(median ${busy[busy.length >> 1].toFixed(1)}) in the game's frame`);
    for (const [name, [count, ms]] of Object.entries(r.gl).sort((a, b) => b[1][1] - a[1][1]).slice(0, 10))
      console.log(`  ${name}: ${(count / n).toFixed(1)} calls, ${(ms / n).toFixed(2)} ms a frame`);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
