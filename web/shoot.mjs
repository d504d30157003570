// A look at the served page: a screenshot after SECONDS in headless chromium
// (software WebGL, a fake camera), with the page's console printed.
//   node web/shoot.mjs URL OUT.png WIDTH HEIGHT DPR SECONDS
// e.g. node web/shoot.mjs 'http://localhost:8080/?start=single&body=demo&autostart=1' x.png 390 844 2 10
import puppeteer from './node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';
const [url, out, w, h, dpr, seconds] = process.argv.slice(2);
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', '--autoplay-policy=no-user-gesture-required'] });
const page = await browser.newPage();
page.on('console', (m) => console.log('console:', m.text()));
page.on('pageerror', (e) => console.log('pageerror:', e.message));
await page.setViewport({ width: Number(w), height: Number(h), deviceScaleFactor: Number(dpr), isMobile: true, hasTouch: true });
await page.goto(url);
await new Promise((r) => setTimeout(r, Number(seconds) * 1000));
await page.screenshot({ path: out });
await browser.close();
