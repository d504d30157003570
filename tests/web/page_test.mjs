// The built page in headless chromium (software WebGL, a fake camera):
// plays a single-player match by the demo body and one with the camera,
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
const [site = path.join(root, 'build-web', 'site'), out = path.join(root, 'build-web', 'page-test')] =
  process.argv.slice(2);
const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
const skip = (why) => { console.log(`skipped: ${why}`); process.exit(77); };
if (!fs.existsSync(path.join(site, 'darts.wasm'))) skip(`no site in ${site} (scripts/build-web-site.sh)`);
if (!chromium) skip('no chromium (scripts/install-web-deps.sh installs it)');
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
  const data = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); }
    if (type === 'IDAT') data.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const bpp = 4;  // chromium writes RGBA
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
  return { width, height, at: (x, y) => [...pixels.subarray(y * stride + x * 4, y * stride + x * 4 + 3)] };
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
      '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', ...extraArgs] });
}
async function open(browser, url, viewport, before) {
  const page = await browser.newPage();
  if (before) await page.evaluateOnNewDocument(before);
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
    check(size && Number(size[1]) === 780 && Number(size[2]) === 1688,
      `the canvas is backed at the device pixel ratio (${size ? `${size[1]}x${size[2]}` : 'no size'}, want 780x1688)`);
    check(await waitFor(page, /onDartReachBoard:Dart/, 40), 'a dart of the demo body reaches the board');
    const shot = await page.screenshot({ path: path.join(out, 'portrait.png') });
    check(distinctColours(readPng(shot)) > 20, 'the portrait screenshot shows the board');
    await page.setViewport(landscape);
    await new Promise((r) => setTimeout(r, 1500));
    const wide = await page.screenshot({ path: path.join(out, 'landscape.png') });
    const png = readPng(wide);
    check(png.width === 1688 && png.height === 780 && distinctColours(png) > 20,
      'turned to landscape, the canvas follows and shows the board');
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

  // 3. With the camera: the fake camera's picture, the pose model's frames.
  {
    const page = await open(browser, `${base}?start=single&autostart=camera`, landscape);
    check(await waitFor(page, /darts: --start single/, 60), 'the camera match starts');
    check(await waitFor(page, /page: pose model ready/, 60), 'the pose model starts in its worker');
    const end = Date.now() + 30000;
    let answered = 0;
    while (answered < 3 && Date.now() < end) {
      await new Promise((r) => setTimeout(r, 500));
      answered = await page.evaluate(() => window.darts.poseFrames);
    }
    const cameraShown = await page.$eval('#camera', (v) => v.style.display === 'block' && v.videoWidth > 0);
    check(cameraShown, 'the camera picture shows, mirrored');
    const text = await log(page);
    check(answered >= 3 && /camera pose frames: \d+/.test(text) && !/page: pose model:/.test(text),
      `the worker answers camera frames and they reach the game (${answered} answered)`);
    await page.screenshot({ path: path.join(out, 'camera.png') });
    // The camera taken away mid-match: a message, and play goes on by touch.
    await page.evaluate(() => document.getElementById('camera').srcObject.getVideoTracks()
      .forEach((t) => t.dispatchEvent(new Event('ended'))));
    check(await waitFor(page, /the camera stopped; playing by touch/, 5), 'a camera lost mid-match is said, play goes on');
    await page.close();
  }

  // 4. Camera refused: said, and play by touch.
  {
    const refuse = () => {
      navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
    };
    const page = await open(browser, `${base}?start=single&autostart=camera`, portrait, refuse);
    check(await waitFor(page, /no camera: permission for the camera was refused; playing by touch/, 60),
      'a refused camera is said; the game plays by touch');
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
