// The game in headless chromium with software WebGL: a single-player match
// at 1280x720, its frame times as the game counts them (--stats over N
// frames); with `camera`, the match is played by the fake camera's clip
// (tests/e2e/data/player_clip.mjpeg), the pose model running in its
// workers, and the poses a second that reached the game are printed too.
// SCALE is the page's scale= (the canvas's pixels against the device pixel
// ratio; the page's own choice when left out: 0.5 on software WebGL). The
// browser's processor time a frame is printed as well: on a shared machine
// it moves less than the frame time does.
// Run it on 2 cores:
//   taskset -c 0,1 node bench/web/frame_rate.mjs [FRAMES] [demo|camera] [WORKERS] [SCALE]
// with the site built (scripts/build-web-site.sh).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const frames = Number(process.argv[2] || 900);
const camera = process.argv[3] === 'camera';
const workers = Number(process.argv[4] || 2);
const scale = process.argv[5] ? `&scale=${process.argv[5]}` : '';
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
// Processor time (ms) of the browser's processes by kind (gpu-process, renderer, ...) from /proc.
function processorTime() {
  const procs = {};
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const kind = /--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      procs[pid] = { parent: fields[1], ms: (Number(fields[11]) + Number(fields[12])) * 10, kind: kind ? kind[1] : 'browser' };
    } catch {
      // gone meanwhile
    }
  }
  const ours = new Set([String(browser.process().pid)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, p] of Object.entries(procs)) {
      if (!ours.has(pid) && ours.has(p.parent)) grew = ours.add(pid);
    }
  }
  const byKind = {};
  for (const pid of ours) if (procs[pid]) byKind[procs[pid].kind] = (byKind[procs[pid].kind] || 0) + procs[pid].ms;
  return byKind;
}
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const body = camera ? `autostart=camera&poseWorkers=${workers}` : 'body=demo&autostart=1';
  await page.goto(`http://127.0.0.1:${port}/?start=single&stats&frames=${frames}&${body}${scale}`);
  const deadline = Date.now() + (frames / 5 + 90) * 1000;
  let stats = null;
  let poses = null;
  let opened = null;  // the processor times when the game's window opened
  let closed = null;
  while (!stats && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 500));
    const now = await page.evaluate(() => ({ log: window.darts.log.join('\n'), frames: window.darts.poseFrames,
      people: window.darts.posePeople, since: window.darts.poseStarted, at: performance.now() }));
    stats = /darts: (frames: .*)/.exec(now.log);
    if (!opened && /window \(emscripten, /.test(now.log)) opened = { ...processorTime(), at: now.at };
    if (stats) closed = { ...processorTime(), at: now.at };
    if (now.frames > 0) poses = now;
  }
  console.log(stats ? stats[1] : 'no figures: the run did not finish');
  const log = await page.evaluate(() => window.darts.log.join('\n'));
  const canvas = /in an? (?:offscreen )?(\d+x\d+) window/.exec(log);
  const drawn = /page: (drawing at .*)/.exec(log.split('\n').filter((l) => /page: drawing at/.test(l)).pop() || '');
  console.log(`canvas ${canvas ? canvas[1] : '?'}${drawn ? `: ${drawn[1]}` : ''}`);
  const draws = /darts: (draw calls .*)/.exec(log);
  if (draws) console.log(draws[1]);
  if (opened && closed) {
    const perFrame = (kind) => ((closed[kind] || 0) - (opened[kind] || 0)) / frames;
    const total = Object.keys(closed).filter((kind) => kind !== 'at').reduce((sum, kind) => sum + perFrame(kind), 0);
    // The median hides a run of slow frames between quick ones: the frames over the run's time say it.
    const seconds = (closed.at - opened.at) / 1000;
    console.log(`frames a second over the run: ${(frames / seconds).toFixed(1)} (${frames} in ${seconds.toFixed(1)} s)`);
    console.log(`processor time a frame: ${total.toFixed(1)} ms (GPU process ${perFrame('gpu-process').toFixed(1)}, ` +
      `page ${perFrame('renderer').toFixed(1)})`);
  }
  if (camera && poses) {
    const seconds = (poses.at - poses.since) / 1000;
    console.log(`poses: ${poses.frames} in ${seconds.toFixed(1)} s (${(poses.frames / seconds).toFixed(1)} a second), ` +
      `a person in ${poses.people}`);
  }
} finally {
  await browser.close();
  server.kill();
}
