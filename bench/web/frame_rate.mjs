// The game in headless chromium with software WebGL: a single-player match
// at 1280x720, its frame times as the game counts them (--stats over N
// frames); with `camera`, the match is played by the fake camera's clip
// (tests/e2e/data/player_clip.mjpeg), the pose model running in its
// workers, and the poses a second that reached the game are printed too.
// Run it on 2 cores:
//   taskset -c 0,1 node bench/web/frame_rate.mjs [FRAMES] [demo|camera] [WORKERS]
// with the site built (scripts/build-web-site.sh).
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const frames = Number(process.argv[2] || 900);
const camera = process.argv[3] === 'camera';
const workers = Number(process.argv[4] || 2);
const { default: puppeteer } = await import(path.join(root, 'web', 'node_modules', 'puppeteer-core', 'lib', 'esm',
  'puppeteer', 'puppeteer-core.js'));
const port = 19000 + (process.pid % 1000);
const server = spawn('python3', [path.join(root, 'web', 'serve.py'), '--port', String(port), '--host', '127.0.0.1'],
  { stdio: ['ignore', 'pipe', 'ignore'] });
await new Promise((resolve) => server.stdout.once('data', resolve));
const clip = path.join(root, 'tests', 'e2e', 'data', 'player_clip.mjpeg');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${clip}`] });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const body = camera ? `autostart=camera&poseWorkers=${workers}` : 'body=demo&autostart=1';
  await page.goto(`http://127.0.0.1:${port}/?start=single&stats&frames=${frames}&${body}`);
  const deadline = Date.now() + (frames / 5 + 90) * 1000;
  let stats = null;
  let poses = null;
  while (!stats && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 500));
    const now = await page.evaluate(() => ({ log: window.darts.log.join('\n'), frames: window.darts.poseFrames,
      people: window.darts.posePeople, since: window.darts.poseStarted, at: performance.now() }));
    stats = /darts: (frames: .*)/.exec(now.log);
    if (now.frames > 0) poses = now;
  }
  console.log(stats ? stats[1] : 'no figures: the run did not finish');
  const log = await page.evaluate(() => window.darts.log.join('\n'));
  const draws = /darts: (draw calls .*)/.exec(log);
  if (draws) console.log(draws[1]);
  if (camera && poses) {
    const seconds = (poses.at - poses.since) / 1000;
    console.log(`poses: ${poses.frames} in ${seconds.toFixed(1)} s (${(poses.frames / seconds).toFixed(1)} a second), ` +
      `a person in ${poses.people}`);
  }
} finally {
  await browser.close();
  server.kill();
}
