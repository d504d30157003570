// The built page in headless chromium (software WebGL, a fake camera that
// plays our clip of a rendered player, tests/e2e/data/player_clip.mjpeg):
// plays a single-player match by the demo body and one by the camera clip,
// checks the game's log lines and screenshots of play in portrait and
// landscape, and that bad situations end in a clear message or a pause.
//
//   node tests/web/page_test.mjs SITE_DIR OUT_DIR
// Exits 77 (skipped) when the site, chromium or puppeteer-core is missing.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const [site, out] = [path.join(root, 'build-web', 'site'), path.join(root, 'build-web', 'page-test')]
  .map((folder, i) => path.resolve(process.argv[2 + i] || folder));
const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
const clip = path.join(root, 'tests', 'e2e', 'data', 'player_clip.mjpeg');
const skip = (why) => { console.log(`skipped: ${why}`); process.exit(77); };
if (!fs.existsSync(path.join(site, 'darts.wasm'))) skip(`no site in ${site} (scripts/build-web-site.sh)`);
if (!chromium) skip('no chromium (scripts/install-web-deps.sh installs it)');
if (!fs.existsSync(path.join(site, 'pose', 'pose.js'))) skip(`no pose model in ${site}/pose (scripts/build-web-site.sh with npm)`);
let puppeteer;
try {
  ({ default: puppeteer } = await import(path.join(root, 'web', 'node_modules', 'puppeteer-core', 'lib', 'esm',
    'puppeteer', 'puppeteer-core.js')));
} catch {
  skip('no puppeteer-core (cd web && npm install)');
}
fs.mkdirSync(out, { recursive: true });

// ---- a tiny PNG reader, for the screenshot checks -----------------------
function readPng(buffer) {
  let pos = 8;
  let width = 0;
  let height = 0;
  let bpp = 4;
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      bpp = body[9] === 2 ? 3 : 4;  // 8-bit RGB or RGBA, as chromium writes them
    }
    if (type === 'IDAT') data.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * bpp;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? pixels[y * stride + x - bpp] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? pixels[(y - 1) * stride + x - bpp] : 0;
      let p = v;
      if (filter === 1) p = v + a;
      else if (filter === 2) p = v + b;
      else if (filter === 3) p = v + ((a + b) >> 1);
      else if (filter === 4) {
        const q = a + b - c;
        const pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      pixels[y * stride + x] = p & 255;
    }
  }
  return { width, height, at: (x, y) => [...pixels.subarray(y * stride + x * bpp, y * stride + x * bpp + 3)] };
}
// The mean brightness (0-255) of a strip down the left edge of the picture,
// beside the board: the venue's dark wood, or the clip's light room.
function leftEdgeBrightness(png) {
  let sum = 0;
  let n = 0;
  for (let y = Math.floor(png.height * 0.35); y < png.height * 0.65; y += 4) {
    for (let x = Math.floor(png.width * 0.01); x < png.width * 0.08; x += 4) {
      const [r, g, b] = png.at(x, y);
      sum += (r + g + b) / 3;
      n += 1;
    }
  }
  return sum / n;
}
// Colours in the middle of the picture: the board's black, cream, red and
// green, not one flat colour of an empty canvas.
function distinctColours(png) {
  const seen = new Set();
  for (let y = Math.floor(png.height * 0.3); y < png.height * 0.7; y += 3) {
    for (let x = Math.floor(png.width * 0.3); x < png.width * 0.7; x += 3) seen.add(png.at(x, y).join(','));
  }
  return seen.size;
}

// ---- the server and the browser ------------------------------------------
const port = 18000 + (process.pid % 1000);
const server = spawn('python3', [path.join(root, 'web', 'serve.py'), '--dir', site, '--port', String(port),
  '--host', '127.0.0.1'], { stdio: ['ignore', 'pipe', 'ignore'] });
await new Promise((resolve) => server.stdout.once('data', resolve));
const base = `http://127.0.0.1:${port}/`;

const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

async function browse(extraArgs = []) {
  return puppeteer.launch({ executablePath: chromium, headless: 'new',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
      `--use-file-for-fake-video-capture=${clip}`, ...extraArgs] });
}
async function open(browser, url, viewport, before, ...beforeArgs) {
  const page = await browser.newPage();
  if (before) await page.evaluateOnNewDocument(before, ...beforeArgs);
  await page.setViewport(viewport);
  await page.goto(url);
  return page;
}
const log = (page) => page.evaluate(() => (window.darts ? window.darts.log.join('\n') : ''));
async function waitFor(page, pattern, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const text = await log(page);
    if (pattern.test(text)) return true;
    await new Promise((r) => setTimeout(r, 250));
  }
  return false;
}
const count = (text, needle) => text.split(needle).length - 1;

const portrait = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const landscape = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

try {
  const browser = await browse();

  // 1. A match by the demo body, in portrait then turned to landscape.
  {
    const page = await open(browser, `${base}?start=single&body=demo&autostart=1`, portrait);
    check(await waitFor(page, /darts: --start single/, 60), 'the match starts (darts: --start single)');
    check(await waitFor(page, /window \(emscripten, /, 5), 'the game opened its WebGL2 window');
    const text = await log(page);
    const size = /in a (\d+)x(\d+) window/.exec(text);
    check(/page: drawing at 0.5 of the device pixel ratio \(.*SwiftShader/.test(text) && size &&
      Number(size[1]) === 390 && Number(size[2]) === 844,
      `on software WebGL the canvas is backed at half the device pixel ratio (${size ? `${size[1]}x${size[2]}` : 'no size'}, want 390x844)`);
    check(await waitFor(page, /onDartReachBoard:Dart/, 40), 'a dart of the demo body reaches the board');
    const shot = await page.screenshot({ path: path.join(out, 'portrait.png') });
    check(distinctColours(readPng(shot)) > 20, 'the portrait screenshot shows the board');
    await page.setViewport(landscape);
    await new Promise((r) => setTimeout(r, 1500));
    const wide = await page.screenshot({ path: path.join(out, 'landscape.png') });
    const png = readPng(wide);
    check(png.width === 1688 && png.height === 780 && distinctColours(png) > 20,
      'turned to landscape, the canvas follows and shows the board');
    check(leftEdgeBrightness(png) < 90, `without a camera the venue's room is behind the board (brightness ${leftEdgeBrightness(png).toFixed(0)})`);
    check(await waitFor(page, /(onDartReachBoard:Dart[\s\S]*){3}/, 60), 'three darts of the demo body land');
    const all = await log(page);
    check(count(all, '!!!') >= 3 && !/error:/i.test(all), 'each landing names its field; no error lines');

    // 2. The tab goes to the background and back: paused, then a tap goes on.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    check(await waitFor(page, /darts: paused/, 5), 'in the background the game pauses');
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const said = await page.$eval('#status', (e) => e.textContent);
    check(/Paused/.test(said), `back in front it says so ("${said}")`);
    await page.click('#screen');
    check(await waitFor(page, /darts: resumed/, 5), 'a tap resumes the game');
    await page.close();
  }

  // The address's scale: the full device pixel ratio, even on software WebGL.
  {
    const page = await open(browser, `${base}?start=single&body=demo&autostart=1&scale=1`, portrait);
    check(await waitFor(page, /window \(emscripten, /, 60), 'with scale=1 the game opens its window');
    const text = await log(page);
    const size = /in a (\d+)x(\d+) window/.exec(text);
    check(!/page: drawing at/.test(text) && size && Number(size[1]) === 780 && Number(size[2]) === 1688,
      `with scale=1 the canvas is backed at the device pixel ratio (${size ? `${size[1]}x${size[2]}` : 'no size'}, want 780x1688)`);
    await page.close();
  }

  // 3. A match by the camera clip: the pose model in its workers finds the
  // player, the game tracks them, the camera picture is the AR view behind
  // the board; then the camera is taken away mid-match.
  {
    const page = await open(browser, `${base}?start=single&autostart=camera`, landscape);
    check(await waitFor(page, /darts: --start single/, 60), 'the camera match starts');
    check(await waitFor(page, /darts: the body comes from the page's camera/, 5), 'the game takes its body from the camera');
    check(await waitFor(page, /page: pose model ready/, 90), 'the pose model starts in its workers');
    check(await waitFor(page, /body: the camera sees a person/, 60), 'the game tracks the clip\'s player (body: the camera sees a person)');
    const end = Date.now() + 30000;
    let answered = 0;
    while (answered < 20 && Date.now() < end) {
      await new Promise((r) => setTimeout(r, 500));
      answered = await page.evaluate(() => window.darts.poseFrames);
    }
    const { people, seconds } = await page.evaluate(() => ({ people: window.darts.posePeople,
      seconds: (performance.now() - window.darts.poseStarted) / 1000 }));
    const text = await log(page);
    check(answered >= 20 && people >= 0.9 * answered && /camera pose frames: 1 \(a person\)/.test(text) &&
      !/page: pose model:/.test(text),
      `the model finds the player in the clip's frames and they reach the game (${people} of ${answered}, ` +
      `${(answered / Math.max(seconds, 0.001)).toFixed(1)} a second)`);
    // On software WebGL the camera match draws at 0.4 of the ratio and takes 15 camera frames a second.
    const backed = await page.$eval('#canvas', (c) => [c.width, c.height]);
    check(/page: drawing at 0.4 of the device pixel ratio/.test(text) && Math.abs(backed[0] - 675) <= 1 &&
      Math.abs(backed[1] - 312) <= 1 && /camera on \(640x480, 15 frames a second taken\)/.test(text),
      `with the camera the canvas is backed at 0.4 of the ratio (${backed.join('x')}, want 675x312), 15 frames a second taken`);
    const shot = readPng(await page.screenshot({ path: path.join(out, 'camera.png') }));
    const bright = leftEdgeBrightness(shot);
    check(bright > 110 && distinctColours(shot) > 20,
      `the camera picture is the view behind the board (left edge brightness ${bright.toFixed(0)}, the room's > 110)`);
    check(!/error:/i.test(await log(page)), 'no error lines in the camera match');
    // The camera taken away mid-match: a message, the room comes back, play goes on by touch.
    await page.evaluate(() => window.darts.camera.srcObject.getVideoTracks()
      .forEach((t) => t.dispatchEvent(new Event('ended'))));
    check(await waitFor(page, /the camera stopped; playing by touch/, 5), 'a camera lost mid-match is said, play goes on');
    check(await waitFor(page, /body: the camera's person left the view/, 5), 'the camera\'s player leaves the game');
    check(await waitFor(page, /darts: the camera has stopped: play goes on by touch/, 5),
      'the game stops looking for a body (no hint to step into the view)');
    await new Promise((r) => setTimeout(r, 1000));
    const touch = await page.$eval('#canvas', (c) => [c.width, c.height]);
    check(touch[0] === 844 && touch[1] === 390, `by touch the canvas is backed at half the ratio again (${touch.join('x')}, want 844x390)`);
    const after = readPng(await page.screenshot({ path: path.join(out, 'camera-lost.png') }));
    check(leftEdgeBrightness(after) < 90 && distinctColours(after) > 20,
      `without the camera the venue is back behind the board (brightness ${leftEdgeBrightness(after).toFixed(0)})`);
    await page.close();
  }

  // 4. No camera for the page: refused, none there, or no camera API (a page
  // not on HTTPS or localhost): each is said, and the game plays by touch.
  for (const [what, name, said] of [
    ['refused', 'NotAllowedError', /no camera: permission for the camera was refused; playing by touch/],
    ['missing', 'NotFoundError', /no camera: there is no camera; playing by touch/],
    ['without the API', '', /no camera API: playing by touch/],
  ]) {
    const take = (error) => {
      if (!error) {
        Object.defineProperty(navigator, 'mediaDevices', { configurable: true, get: () => undefined });
        return;
      }
      navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('no', error));
    };
    const page = await open(browser, `${base}?start=single&autostart=camera`, portrait, take, name);
    check(await waitFor(page, said, 60), `a camera ${what} is said; the game plays by touch`);
    check(await waitFor(page, /darts: the camera has stopped: play goes on by touch/, 5),
      `the camera ${what}: the game looks for no body`);
    const shown = await page.$eval('#notice', (e) => e.style.display !== 'none' && e.textContent.length > 0);
    check(shown, `the camera ${what}: the notice shows on the page`);
    await page.close();
  }

  // 5. No WebGL2: a message, not a blank page.
  {
    const noWebGl2 = () => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    };
    const page = await open(browser, base, portrait, noWebGl2);
    await new Promise((r) => setTimeout(r, 1000));
    const said = await page.$eval('#status', (e) => e.textContent);
    check(/no WebGL2/.test(said), `without WebGL2 the page says so ("${said}")`);
    await page.close();
  }

  // 6. Opened from a file: a message naming the server command.
  {
    const page = await open(browser, `file://${path.join(site, 'index.html')}`, portrait);
    await new Promise((r) => setTimeout(r, 1000));
    const said = await page.$eval('#status', (e) => e.textContent);
    check(/web server/.test(said) && /serve/.test(said), `opened from a file it says to serve it ("${said}")`);
    await page.close();
  }
  await browser.close();
} finally {
  server.kill();
}
console.log(`${failures.length === 0 ? 'page test passed' : `page test FAILED: ${failures.length}`}; pictures in ${out}`);
process.exit(failures.length === 0 ? 0 : 1);
