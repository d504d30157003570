// The game in headless chromium with software WebGL: a single-player match
// by the demo body at 1280x720, its frame times as the game counts them
// (--stats over N frames). Run it on 2 cores:
//   taskset -c 0,1 node bench/web/frame_rate.mjs [FRAMES]
// with the site built (scripts/build-web-site.sh).
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const frames = Number(process.argv[2] || 900);
const { default: puppeteer } = await import(path.join(root, 'web', 'node_modules', 'puppeteer-core', 'lib', 'esm',
  'puppeteer', 'puppeteer-core.js'));
const port = 19000 + (process.pid % 1000);
const server = spawn('python3', [path.join(root, 'web', 'serve.py'), '--port', String(port), '--host', '127.0.0.1'],
  { stdio: ['ignore', 'pipe', 'ignore'] });
await new Promise((resolve) => server.stdout.once('data', resolve));
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'] });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.goto(`http://127.0.0.1:${port}/?start=single&body=demo&stats&frames=${frames}&autostart=1`);
  const deadline = Date.now() + (frames / 20 + 60) * 1000;
  let stats = null;
  while (!stats && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 500));
    const log = await page.evaluate(() => window.darts.log.join('\n'));
    stats = /darts: (frames: .*)/.exec(log);
  }
  console.log(stats ? stats[1] : 'no figures: the run did not finish');
} finally {
  await browser.close();
  server.kill();
}
