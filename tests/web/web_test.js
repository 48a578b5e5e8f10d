// The browser build in the machine's chromium (headless, software WebGL 2), as players meet it:
//   phone    touch, a landscape phone viewport at device scale 3: the canvas draws at two pixels
//            per page pixel (not three), in landscape and turned to portrait; Tap to play, New
//            game, walk to the bedroom door with one thumb on the movement pad while another
//            finger turns the view, tap the door's prompt, see the locked hint; reload, and after
//            a browser restart too, the main menu offers Continue.
//   laptop   the same with a mouse at 1280 x 720; K takes a screenshot that the page offers as a
//            download; the HUD follows the window when it is resized.
//   refused  a browser that refuses storage: the page says so once (a click closes it) and the game
//            plays on.
//   fullscreen  the game's own "Full screen" option on the phone: the page goes full screen, the
//            drawing buffer stays capped and the game's picture covers all of it; and back. The
//            option follows the browser leaving full screen by itself (Esc), the page's own
//            button and a refused request, and the next start keeps what the player last chose.
//   panels   every menu and panel on the phone (landscape, portrait) and the laptop: the page's
//            full-screen button covers none of them; an upright phone is told to turn, below the HUD.
// Pictures are read back from the page (screenshots of the HUD's places), never from the game.
//   node tests/web/web_test.js [phone|laptop|refused ...]      (build/web from `make web`)
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');
const png = require('./png');

const root = path.resolve(__dirname, '../..');
const webDir = process.env.HH_WEB_DIR || path.join(root, 'build', 'web');
const failures = path.join(root, 'build', 'web-test', 'failures');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

function browserArgs() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-timer-throttling',
                '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

async function launch(userDataDir) {
  return puppeteer.launch({ executablePath: chromium, headless: true, args: browserArgs(), userDataDir });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, timeoutMs, fn, everyMs = 250) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(everyMs);
  }
}

// The HUD is laid out on a 1920 x 1080 canvas (origin bottom left) and fitted to the window,
// keeping its shape; these are its places in page pixels.
function hudPoint(vp, x, y) {
  const s = Math.min(vp.width / 1920, vp.height / 1080);
  const ox = (vp.width - 1920 * s) / 2, oy = (vp.height - 1080 * s) / 2;
  return { x: ox + x * s, y: vp.height - (oy + y * s) };
}
function hudRect(vp, cx, cy, w, h) {
  const s = Math.min(vp.width / 1920, vp.height / 1080);
  const c = hudPoint(vp, cx, cy);
  return { x: c.x - (w * s) / 2, y: c.y - (h * s) / 2, width: w * s, height: h * s };
}
// Each screen's parts, as the scenes place them (centre, size), for what the page must not cover.
const SCREENS = {
  'main menu': { title: [960, 900, 1200, 120], tagline: [960, 800, 1200, 70], 'New game button': [960, 640, 420, 90],
                 'Options button': [960, 530, 420, 90], 'level buttons': [960, 210, 1180, 80] },
  'options panel': { backdrop: [960, 540, 900, 820], title: [960, 880, 1200, 70] },
  'More options panel': { backdrop: [960, 540, 1500, 980], title: [960, 985, 1200, 70], 'Back button': [960, 115, 420, 90] },
  'controls panel': { backdrop: [960, 540, 1300, 760], title: [960, 860, 1200, 70] },
  game: { 'Pause button': [1830, 1020, 150, 80], 'first inventory place': [90, 990, 115, 115], message: [960, 800, 1500, 80],
          'Run button': [1740, 190, 200, 110], 'movement pad': [408, 330, 220, 220] },
  'pause panel': { backdrop: [960, 540, 700, 760], title: [960, 860, 1200, 70] },
  'layout panel': { help: [1150, 960, 1200, 70], 'Done button': [1300, 300, 300, 90] },
};
const HUD = {
  newGame: [960, 640, 420, 90], options: [960, 530, 420, 90],
  run: [1740, 190, 200, 110], crouch: [1740, 330, 200, 110], pause: [1830, 1020, 150, 80],
  prompt: [960, 430, 280, 90], message: [960, 800, 1500, 80],
  more: [1150, 360, 360, 90], fullscreen: [1300, 780, 520, 80], moreBack: [960, 115, 420, 90],
  // Markers that tell the panels apart (the left end of the Low button, on the options panel only; the lower
  // edge of the controls panel's Back button is clear of the options panel's).
  low: [720, 480, 100, 60], controls: [770, 360, 360, 90], controlsBack: [960, 280, 420, 90],
  controlsMarker: [960, 310, 400, 30], optionsBack: [960, 240, 420, 90],
  resume: [960, 740, 420, 90], pauseOptions: [960, 520, 420, 90], layoutDone: [1300, 300, 300, 90],
  joystick: [408, 330], lookField: [1290, 540],
};

async function grab(page, rect) {
  const img = png.decode(Buffer.from(await page.screenshot({ type: 'png', clip: rect, captureBeyondViewport: false })));
  return img;
}
// HH_WEB_SHOTS=DIR keeps a picture of every step, to look at.
async function step(page, name) {
  const dir = process.env.HH_WEB_SHOTS;
  if (!dir) return;
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, name + '.png') });
}
async function saveFailure(page, name) {
  fs.mkdirSync(failures, { recursive: true });
  const file = path.join(failures, name + '.png');
  await page.screenshot({ path: file }).catch(() => {});
  return file;
}

// Share of pixels in a button's face colour: the HUD draws a button as this flat brown-grey.
function buttonShare(img) {
  let n = 0;
  for (let i = 0; i < img.data.length; i += 4) {
    const r = img.data[i], g = img.data[i + 1], b = img.data[i + 2];
    if (Math.abs(r - 63) < 18 && Math.abs(g - 55) < 18 && Math.abs(b - 48) < 18) n++;
  }
  return n / (img.width * img.height);
}
// Pixels bright enough to be the HUD's text.
function brightPixels(img) {
  let n = 0;
  for (let i = 0; i < img.data.length; i += 4)
    if (Math.min(img.data[i], img.data[i + 1], img.data[i + 2]) > 180) n++;
  return n;
}
// Mean absolute difference of two same-sized pictures, 0..255.
function difference(a, b) {
  assert.strictEqual(a.data.length, b.data.length, 'pictures of different sizes');
  let sum = 0;
  for (let i = 0; i < a.data.length; i += 4)
    sum += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
  return sum / (a.width * a.height * 3);
}
async function buttonAt(page, vp, rect) {
  return buttonShare(await grab(page, hudRect(vp, ...rect))) > 0.45;
}

// Touch through the DevTools protocol, several fingers at once. Its touchStart and touchMove list
// every finger down (new ones are pressed, moved ones move); touchEnd lists the fingers lifted.
class Fingers {
  constructor(client) { this.client = client; this.down = new Map(); }
  points() { return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 })); }
  async start(id, p) {
    this.down.set(id, p);
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, p) {
    this.down.set(id, p);
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async end(id) {
    const p = this.down.get(id);
    this.down.delete(id);
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: p.x, y: p.y, id }] });
  }
  async tap(p) {
    await this.start(9, p);
    await sleep(120);
    await this.end(9);
  }
}

// Opens the page and gets past "Tap to play" to the main menu; returns what the log said.
async function openToMenu(page, vp, url, press) {
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url);
  await until('"Tap to play"', 30000, () => page.evaluate(() => window.hhReady || window.hhProblem));
  const problem = await page.evaluate(() => window.hhProblem);
  assert(!problem, 'the page reports: ' + problem);
  const play = await page.$eval('#play', (b) => { const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
  await press(play);
  await until('the main menu', 30000, () => buttonAt(page, vp, HUD.newGame));
  // Sound starts with the tap: SDL's Web Audio context runs (a browser keeps it suspended until
  // a gesture).
  const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  assert.strictEqual(sound, 'running', 'the sound after the tap');
  return log;
}

async function walkToTheLockedDoor(page, vp, pressAt, walk) {
  await pressAt(hudPoint(vp, HUD.newGame[0], HUD.newGame[1]));
  await until('the bedroom (its Run and Crouch buttons)', 30000,
              async () => (await buttonAt(page, vp, HUD.run)) && (await buttonAt(page, vp, HUD.crouch)));
  await sleep(1500);  // the scene's fade-in
  await walk();
  const before = brightPixels(await grab(page, hudRect(vp, ...HUD.message)));
  await pressAt(hudPoint(vp, HUD.prompt[0], HUD.prompt[1]));
  const after = await until('the locked hint', 2500, async () => {
    const n = brightPixels(await grab(page, hudRect(vp, ...HUD.message)));
    return n > before + 150 ? n : 0;
  }, 100);
  await step(page, `${vp.hasTouch ? 'phone' : 'laptop'}-3-locked`);
  return { before, after };
}

// The canvas's drawing buffer and its size on the page.
async function canvasSizes(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
}
// The drawing buffer has the size wanted, fills the window, and the game draws its HUD over all
// of it (the menu's button is found where the HUD puts it for this window).
async function drawsAt(page, vp, width, height) {
  await until(`a ${width} x ${height} drawing buffer`, 10000, async () => {
    const c = await canvasSizes(page);
    return c.width === width && c.height === height;
  });
  const c = await canvasSizes(page);
  assert.deepStrictEqual([c.cssWidth, c.cssHeight], [vp.width, vp.height], 'the canvas fills the window');
  await until(`the menu at its place in the ${vp.width} x ${vp.height} window`, 10000, () => buttonAt(page, vp, HUD.newGame));
}

async function continueOffered(page, vp, newGameFace, optionsFace) {
  const face = await grab(page, hudRect(vp, ...HUD.newGame));
  const options = await grab(page, hudRect(vp, ...HUD.options));
  const label = difference(face, newGameFace), same = difference(options, optionsFace);
  assert(same < 6, `the main menu looks different (Options button differs by ${same.toFixed(1)})`);
  assert(label > 3, `the first button still reads "New game" (differs by ${label.toFixed(1)})`);
  const prefs = await page.evaluate(() => { try { return Module.FS.readFile('/data/prefs.txt', { encoding: 'utf8' }); } catch (e) { return String(e); } });
  assert(/\bint Level 1\b/.test(prefs), 'the stored prefs hold no level: ' + prefs);
}

// The page's full-screen button: whether it shows, and where (page pixels).
async function pageButton(page) {
  return page.$eval('#fullscreen', (b) => {
    const r = b.getBoundingClientRect();
    return { shown: !b.hidden && r.width > 0, x: r.x, y: r.y, width: r.width, height: r.height, place: b.dataset.place };
  });
}
// The page's word to turn an upright phone, where it shows; null when hidden.
async function turnHint(page) {
  return page.$eval('#turn', (t) => {
    const r = t.getBoundingClientRect();
    return t.hidden || !r.height ? null : { x: r.x, y: r.y, width: r.width, height: r.height, text: t.textContent };
  });
}
const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
// The HUD's whole area in the window: the fitted 1920 x 1080 canvas.
const hudArea = (vp) => hudRect(vp, 960, 540, 1920, 1080);
// The page's button covers none of the screen's own parts (HUD rectangles). On a phone's longer
// screen it sits outside the HUD altogether, so it covers nothing of any screen.
async function pageButtonClear(page, vp, screen, parts) {
  const b = await pageButton(page);
  if (!b.shown) return b;
  for (const [name, part] of Object.entries(parts))
    assert(!overlaps(b, hudRect(vp, ...part)), `the page's full-screen button (${JSON.stringify(b)}) covers ` +
           `the ${name} of the ${screen} at ${vp.width} x ${vp.height}`);
  const area = hudArea(vp);
  if (Math.max(area.x, area.y) >= 44 + 2 * 8)
    assert(!overlaps(b, hudArea(vp)), `the page's full-screen button (${JSON.stringify(b)}) is inside the HUD ` +
           `at ${vp.width} x ${vp.height}, though the window leaves a band beside it`);
  return b;
}

const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_PORTRAIT = { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false };
const LAPTOP = { width: 1280, height: 720, deviceScaleFactor: 1 };

const cases = {
  async phone(url) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hh-web-phone-'));
    let browser = await launch(profile);
    try {
      let page = await browser.newPage();
      await page.setViewport(PHONE);
      let fingers = new Fingers(await page.target().createCDPSession());
      const log = await openToMenu(page, PHONE, url, (p) => fingers.tap(p));
      // 844 x 390 page pixels at a device ratio of 3 would be 2532 x 1170; the page caps the
      // ratio at 2. The game's GL drawable is the same buffer (what it logged at the start).
      await drawsAt(page, PHONE, 1688, 780);
      assert(log.some((l) => /^window: 1688 x 780,/.test(l)), 'the game\'s drawable: ' + log.filter((l) => /^window:/.test(l)));
      // Turned to portrait and back: the buffer follows, still capped.
      await page.setViewport(PHONE_PORTRAIT);
      await drawsAt(page, PHONE_PORTRAIT, 780, 1688);
      await page.setViewport(PHONE);
      await drawsAt(page, PHONE, 1688, 780);
      const newGameFace = await grab(page, hudRect(PHONE, ...HUD.newGame));
      const optionsFace = await grab(page, hudRect(PHONE, ...HUD.options));
      const hint = await walkToTheLockedDoor(page, PHONE, (p) => fingers.tap(p), async () => {
        // Left thumb on the movement pad, right finger on the look field, both down at once:
        // the right one turns the view towards the door while the left one holds the pad.
        const pad = hudPoint(PHONE, ...HUD.joystick), look = hudPoint(PHONE, ...HUD.lookField);
        const s = PHONE.height / 1080;
        await fingers.start(0, pad);
        await fingers.start(1, look);
        for (let i = 1; i <= 13; i++) {
          await fingers.move(1, { x: look.x + 16 * i * s, y: look.y });
          await sleep(40);
        }
        await step(page, 'phone-1-turned');
        await fingers.end(1);
        // Then the thumb pushes the pad forward until the door's prompt shows.
        for (let i = 1; i <= 5; i++) {
          await fingers.move(0, { x: pad.x, y: pad.y - 30 * i * s });
          await sleep(30);
        }
        await sleep(500);
        await step(page, 'phone-2-walking');
        try {
          await until('the door prompt while walking', 25000, () => buttonAt(page, PHONE, HUD.prompt), 150);
        } finally {
          await fingers.end(0);
        }
      });
      await sleep(300);
      await page.reload();
      await openToMenu(page, PHONE, url, (p) => fingers.tap(p));
      await continueOffered(page, PHONE, newGameFace, optionsFace);
      // A browser restart keeps it too.
      await browser.close();
      browser = await launch(profile);
      page = await browser.newPage();
      await page.setViewport(PHONE);
      fingers = new Fingers(await page.target().createCDPSession());
      await openToMenu(page, PHONE, url, (p) => fingers.tap(p));
      await continueOffered(page, PHONE, newGameFace, optionsFace);
      return `drawing buffer 1688x780 (portrait 780x1688); locked hint ${hint.before} -> ${hint.after} bright pixels; ` +
             'Continue after reload and restart';
    } catch (e) {
      const pages = await browser.pages().catch(() => []);
      if (pages.length) e.message += ` (page: ${await saveFailure(pages[pages.length - 1], 'phone')})`;
      throw e;
    } finally {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    }
  },

  async laptop(url) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hh-web-laptop-'));
    const browser = await launch(profile);
    try {
      const page = await browser.newPage();
      await page.setViewport(LAPTOP);
      const click = async (p) => { await page.mouse.click(p.x, p.y, { delay: 60 }); };
      await openToMenu(page, LAPTOP, url, click);
      await drawsAt(page, LAPTOP, 1280, 720);  // one pixel per page pixel, as the device has
      const newGameFace = await grab(page, hudRect(LAPTOP, ...HUD.newGame));
      const optionsFace = await grab(page, hudRect(LAPTOP, ...HUD.options));
      const hint = await walkToTheLockedDoor(page, LAPTOP, click, async () => {
        const s = LAPTOP.height / 1080;
        const look = hudPoint(LAPTOP, ...HUD.lookField), pad = hudPoint(LAPTOP, ...HUD.joystick);
        await page.mouse.move(look.x, look.y);
        await page.mouse.down();
        for (let i = 1; i <= 13; i++) { await page.mouse.move(look.x + 16 * i * s, look.y); await sleep(40); }
        await page.mouse.up();
        await step(page, 'laptop-1-turned');
        await page.mouse.move(pad.x, pad.y);
        await page.mouse.down();
        for (let i = 1; i <= 5; i++) { await page.mouse.move(pad.x, pad.y - 30 * i * s); await sleep(30); }
        try {
          await until('the door prompt while walking', 25000, () => buttonAt(page, LAPTOP, HUD.prompt), 150);
        } finally {
          await page.mouse.up();
        }
      });
      // K: a screenshot, offered by the page as a download (a PNG).
      await page.keyboard.press('k');
      const shot = await until('the screenshot offered as a download', 10000, () => page.evaluate(() => {
        const d = (window.hhDownloads || [])[0];
        const a = document.querySelector('#downloads a');
        return d && a && !document.getElementById('downloads').hidden ? { name: d.name, size: d.size, link: a.download } : null;
      }));
      assert(/^screen_\d+x\d+_\d+\.png$/.test(shot.name), 'screenshot name: ' + shot.name);
      assert(shot.size > 10000 && shot.link === shot.name, JSON.stringify(shot));
      await sleep(300);
      await page.reload();
      await openToMenu(page, LAPTOP, url, click);
      await continueOffered(page, LAPTOP, newGameFace, optionsFace);
      // A narrower window: the HUD keeps its shape, and the menu is found at its new place.
      const narrow = { width: 900, height: 700, deviceScaleFactor: 1 };
      await page.setViewport(narrow);
      await drawsAt(page, narrow, 900, 700);
      await until('the button gone from its place in the wider window', 10000, async () =>
        buttonShare(await grab(page, hudRect(LAPTOP, ...HUD.newGame))) < 0.2);
      return `locked hint ${hint.before} -> ${hint.after} bright pixels; ${shot.name} (${shot.size} bytes) offered; ` +
             'Continue after reload; follows a resize';
    } catch (e) {
      e.message += ` (page: ${await saveFailure((await browser.pages()).pop(), 'laptop')})`;
      throw e;
    } finally {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    }
  },

  async fullscreen(url) {
    const browser = await launch(undefined);
    try {
      const page = await browser.newPage();
      await page.setViewport(PHONE);
      const fingers = new Fingers(await page.target().createCDPSession());
      await openToMenu(page, PHONE, url, (p) => fingers.tap(p));
      // A tap while the menu still fades in goes nowhere: tap again until the panel is up.
      const open = (what, at, shown) => until(what, 15000, async () => {
        if (await shown()) return true;
        await fingers.tap(hudPoint(PHONE, at[0], at[1]));
        await sleep(700);
        return shown();
      }, 100);
      const openOptions = async () => {
        await open('the options panel', HUD.options, () => buttonAt(page, PHONE, HUD.more));
        await open('the desktop options panel', HUD.more, () => buttonAt(page, PHONE, HUD.moreBack));
      };
      await openOptions();
      const toggle = hudPoint(PHONE, HUD.fullscreen[0], HUD.fullscreen[1]);
      const isFull = () => page.evaluate(() => !!document.fullscreenElement);
      const stored = () => page.evaluate(() => {
        try {
          const m = /\bint Fullscreen (-?\d+)/.exec(Module.FS.readFile('/data/prefs.txt', { encoding: 'utf8' }));
          return m ? +m[1] : null;
        } catch (e) { return null; }
      });
      // The option's label, told apart by its picture: "Full screen: off" as first shown, "on" once
      // the page is in full screen.
      const label = () => grab(page, hudRect(PHONE, ...HUD.fullscreen));
      const off = await label();
      await fingers.tap(toggle);
      await until('the page in full screen', 10000, isFull);
      await sleep(500);
      const c = await canvasSizes(page);
      // Full screen at the device's own ratio would be 2532 x 1170, with the game still drawing
      // 1688 x 780 of it: its panel would sit in the lower left, not where the HUD puts it.
      assert.deepStrictEqual([c.width, c.height], [1688, 780], 'the drawing buffer in full screen');
      assert(await buttonAt(page, PHONE, HUD.moreBack), 'the panel\'s Back button at its place in full screen');
      await step(page, 'fullscreen-1-on');
      const on = await label();
      assert(difference(on, off) > 1, `the option's label did not change (by ${difference(on, off).toFixed(2)})`);
      const shows = (want) => async () => {
        const now = await label();
        const [dOff, dOn] = [difference(now, off), difference(now, on)];
        return (want === 'on' ? dOn < dOff : dOff < dOn) && Math.min(dOff, dOn) < 0.5;
      };
      assert.strictEqual(await stored(), 1, 'the stored option once in full screen');

      // The browser's own way out (Esc, the back gesture): the option follows, and stores it.
      await page.evaluate(() => document.exitFullscreen());
      await until('the page out of full screen after Esc', 10000, async () => !(await isFull()));
      await until('the option showing "off" after Esc', 10000, shows('off'));
      await until('the option stored off after Esc', 5000, async () => (await stored()) === 0);
      await step(page, 'fullscreen-2-esc');
      assert.strictEqual(await page.$eval('#fullscreen', (b) => b.getAttribute('aria-label')), 'Full screen',
                         'the page\'s button out of full screen');
      // And the page's own button: the option shows "on" again.
      const pageButton = await page.$eval('#fullscreen', (b) => { const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
      await fingers.tap(pageButton);
      await until('the page in full screen by its own button', 10000, isFull);
      await until('the option showing "on" after the page\'s button', 10000, shows('on'));
      assert.strictEqual(await page.$eval('#fullscreen', (b) => b.getAttribute('aria-label')), 'Leave full screen',
                         'the page\'s button in full screen');
      assert.strictEqual(await stored(), 1, 'the stored option after the page\'s button');

      await fingers.tap(toggle);
      await until('the page out of full screen', 10000, async () => !(await isFull()));
      await until('a 1688 x 780 drawing buffer after full screen', 10000, async () => {
        const after = await canvasSizes(page);
        return after.width === 1688 && after.height === 780;
      });
      assert(await buttonAt(page, PHONE, HUD.moreBack), 'the panel\'s Back button at its place after full screen');
      await until('the option showing "off" after the option', 10000, shows('off'));
      assert.strictEqual(await stored(), 0, 'the stored option after turning it off');

      // A browser that refuses: the option goes back to "off" and "on" is never kept.
      await page.evaluate(() => {
        window.hhRealRequest = Element.prototype.requestFullscreen;
        Element.prototype.requestFullscreen = function () { return Promise.reject(new TypeError('Permissions check failed')); };
      });
      await fingers.tap(toggle);
      await sleep(1500);
      assert(!(await isFull()), 'full screen though refused');
      await until('the option showing "off" after a refusal', 10000, shows('off'));
      assert.strictEqual(await stored(), 0, 'the stored option after a refusal');
      await page.evaluate(() => { Element.prototype.requestFullscreen = window.hhRealRequest; });

      // The next start: full screen as the player left it, through the option, and not once they
      // left it with Esc.
      await fingers.tap(toggle);
      await until('the page in full screen again', 10000, isFull);
      await until('the stored option on', 5000, async () => (await stored()) === 1);
      await sleep(500);  // written back to the browser's storage
      await page.reload();
      await openToMenu(page, PHONE, url, (p) => fingers.tap(p));
      await until('full screen from the start, as stored', 10000, isFull);
      await openOptions();
      await until('the option showing "on" at the next start', 10000, shows('on'));
      await page.evaluate(() => document.exitFullscreen());
      await until('the option stored off after Esc', 10000, async () => (await stored()) === 0);
      await sleep(500);
      await page.reload();
      await openToMenu(page, PHONE, url, (p) => fingers.tap(p));
      await sleep(1500);
      assert(!(await isFull()), 'full screen again at the start after the player left it with Esc');
      return 'the option takes the page to full screen and back; the buffer stays 1688x780; it follows Esc, ' +
             'the page\'s button and a refusal, and the next start';
    } catch (e) {
      e.message += ` (page: ${await saveFailure((await browser.pages()).pop(), 'fullscreen')})`;
      throw e;
    } finally {
      await browser.close().catch(() => {});
    }
  },

  // Every panel, on the phone (landscape and portrait) and the laptop: the page's own button
  // covers none of it (HH_WEB_SHOTS keeps a picture of each).
  async panels(url) {
    const browser = await launch(undefined);
    const seen = [];
    try {
      // The phone turns to portrait on every screen and back: the panels are too small in portrait
      // to find by their buttons reliably, the screen stays the same while the phone turns.
      for (const [name, vp, turned] of [['phone', PHONE, PHONE_PORTRAIT], ['laptop', LAPTOP, null]]) {
        const page = await browser.newPage();
        await page.setViewport(vp);
        const fingers = new Fingers(await page.target().createCDPSession());
        const press = vp.hasTouch ? (p) => fingers.tap(p) : (p) => page.mouse.click(p.x, p.y, { delay: 60 });
        await openToMenu(page, vp, url, press);
        // A press while a panel still fades in goes nowhere: press again while the screen it was
        // meant for (shown by its marker button) is still up, until the next one shows.
        let from = null;
        const go = (screen, at, marker) => until(`the ${screen}`, 20000, async () => {
          if (!(await buttonAt(page, vp, marker))) {
            if (from && !(await buttonAt(page, vp, from))) return false;  // on its way
            await press(hudPoint(vp, at[0], at[1]));
            await sleep(700);
            if (!(await buttonAt(page, vp, marker))) return false;
          }
          from = marker;
          await sleep(300);
          const shot = screen.replace(/ /g, '-');
          await step(page, `panels-${name}-${shot}`);
          const b = await pageButtonClear(page, vp, screen, SCREENS[screen]);
          let where = b.shown ? b.place : 'hidden';
          assert(!(await turnHint(page)), `the word to turn the phone shows on the ${screen} at ${vp.width} x ${vp.height}`);
          if (turned) {
            await page.setViewport(turned);
            await until('the turned drawing buffer', 10000, async () => (await canvasSizes(page)).height > (await canvasSizes(page)).width);
            await sleep(500);
            await step(page, `panels-${name}-portrait-${shot}`);
            const t = await pageButtonClear(page, turned, screen, SCREENS[screen]);
            where += ', portrait ' + (t.shown ? t.place : 'hidden');
            // Upright, the HUD's buttons are a third of a fingertip high: the page says to turn
            // the phone, below the HUD, covering none of it.
            const hint = await turnHint(page);
            assert(hint && !overlaps(hint, hudArea(turned)) && hint.y + hint.height <= turned.height,
                   `the word to turn the phone on the upright ${screen}: ${JSON.stringify(hint)}`);
            await page.setViewport(vp);
            await until('the drawing buffer turned back', 10000, async () => (await canvasSizes(page)).width > (await canvasSizes(page)).height);
            await sleep(500);
          }
          seen.push(`${name} ${screen}: ${where}`);
          return true;
        }, 100);
        await go('main menu', HUD.newGame, HUD.newGame);
        await go('options panel', HUD.options, HUD.low);
        await go('More options panel', HUD.more, HUD.moreBack);
        await go('options panel', HUD.moreBack, HUD.low);
        await go('controls panel', HUD.controls, HUD.controlsMarker);
        await go('options panel', HUD.controlsBack, HUD.low);
        await go('main menu', HUD.optionsBack, HUD.newGame);
        await go('game', HUD.newGame, HUD.run);
        await sleep(1500);  // the scene's fade-in; the pause button takes presses after it
        await go('pause panel', HUD.pause, HUD.resume);
        await go('options panel', HUD.pauseOptions, HUD.low);
        await go('More options panel', HUD.more, HUD.moreBack);
        await go('options panel', HUD.moreBack, HUD.low);
        await go('layout panel', HUD.controls, HUD.layoutDone);
        await page.close();
      }
      return seen.join('; ');
    } catch (e) {
      const pages = await browser.pages().catch(() => []);
      if (pages.length) e.message += ` (page: ${await saveFailure(pages[pages.length - 1], 'panels')})`;
      throw e;
    } finally {
      await browser.close().catch(() => {});
    }
  },

  async refused(url) {
    const browser = await launch(undefined);
    try {
      const page = await browser.newPage();
      await page.setViewport(LAPTOP);
      // As in private browsing where IndexedDB exists but every open fails.
      await page.evaluateOnNewDocument(() => {
        indexedDB.open = function () {
          const request = {};
          setTimeout(() => {
            request.error = new DOMException('storage is off', 'InvalidStateError');
            if (request.onerror) request.onerror.call(request, { target: request, preventDefault() {} });
          }, 10);
          return request;
        };
      });
      const click = async (p) => { await page.mouse.click(p.x, p.y, { delay: 60 }); };
      const log = await openToMenu(page, LAPTOP, url, click);
      const notice = await page.$eval('#notice', (n) => (n.hidden ? '' : n.textContent));
      assert(/does not let the game store/.test(notice), 'no notice on the page: ' + JSON.stringify(notice));
      // It sits over the game's menu: a click closes it, not only the ten seconds.
      const at = await page.$eval('#notice', (n) => { const r = n.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
      await click(at);
      assert(await page.$eval('#notice', (n) => n.hidden), 'the notice stays after a click on it');
      await click(hudPoint(LAPTOP, HUD.newGame[0], HUD.newGame[1]));
      await until('the bedroom', 30000, () => buttonAt(page, LAPTOP, HUD.run));
      const warnings = log.filter((l) => /refuses to store data/.test(l));
      assert.strictEqual(warnings.length, 1, 'the game should say once that it keeps nothing: ' + JSON.stringify(log));
      const errors = log.filter((l) => /page error|Aborted|exception/i.test(l));
      assert.deepStrictEqual(errors, []);
      return 'notice shown once, the game plays on';
    } catch (e) {
      e.message += ` (page: ${await saveFailure((await browser.pages()).pop(), 'refused')})`;
      throw e;
    } finally {
      await browser.close().catch(() => {});
    }
  },
};

(async () => {
  const names = process.argv.slice(2).length ? process.argv.slice(2) : Object.keys(cases);
  if (!fs.existsSync(path.join(webDir, 'house.wasm'))) {
    console.error(`no ${webDir}/house.wasm: run make web first`);
    process.exit(1);
  }
  const { server, url } = await serve(webDir);
  let failed = 0;
  for (const name of names) {
    if (!cases[name]) { console.error('unknown case ' + name); failed++; continue; }
    const t0 = Date.now();
    try {
      const detail = await cases[name](url);
      console.log(`PASS ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${detail}`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${e.message}`);
    }
  }
  server.close();
  process.exit(failed ? 1 : 0);
})();
