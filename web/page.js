// The page around the game: checks that this browser can run it, loads the
// program and its data with a progress bar, starts it on the first tap (the
// browser lets sound start only after one), pauses it in the background, and
// brings the camera and the pose model when the player asks for them.
//
// The address's query passes options to the game: ?start=single&body=demo
// &lang=zh_CN&seed=7&frames=600 (see darts --help).
'use strict';

const page = {
  log: [],        // every line the game printed, for tests and bug reports
  started: false,
  paused: false,
  module: null,
  poseFrames: 0,   // camera frames the pose model answered
  posePeople: 0,   // of those, frames in which it found a person
};
window.darts = page;

const $ = (id) => document.getElementById(id);
const query = new URLSearchParams(location.search);

function status(text) { $('status').textContent = text; }
function progress(fraction) { $('fill').style.width = `${Math.round(Math.max(0, Math.min(1, fraction)) * 100)}%`; }
function notice(text, seconds = 6) {
  const n = $('notice');
  n.textContent = text;
  n.style.display = 'block';
  clearTimeout(notice.timer);
  if (seconds > 0) notice.timer = setTimeout(() => { n.style.display = 'none'; }, seconds * 1000);
}
// A message that replaces the start screen's choices: the page cannot go on.
function stop(text) {
  status(text);
  $('bar').style.display = 'none';
  $('choices').style.display = 'none';
  $('screen').style.display = 'flex';
  page.log.push(`page: ${text}`);
}
function print(line) {
  page.log.push(line);
  console.log(line);
}

// The game's command line from the address.
function gameArguments() {
  const args = [];
  const pass = { start: '--start', body: '--body', lang: '--language', seed: '--seed', frames: '--frames',
    scene: '--scene' };
  for (const [key, flag] of Object.entries(pass)) {
    if (query.has(key)) args.push(flag, query.get(key));
  }
  if (query.has('stats')) args.push('--stats');
  return args;
}

function canRun() {
  if (location.protocol === 'file:') {
    stop('This page must come from a web server, not a file: run scripts/serve-web.sh and open the address it prints.');
    return false;
  }
  if (typeof WebAssembly !== 'object') {
    stop('This browser cannot run WebAssembly, which the game needs. Try a current Chrome, Firefox or Safari.');
    return false;
  }
  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    stop('This browser has no WebGL2, which the game draws with. Turn on hardware acceleration or try another browser.');
    return false;
  }
  return true;
}

// emscripten reports the data file's download as "Downloading data... (n/total)".
function onStatus(text) {
  const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
  if (m) {
    progress(Number(m[1]) / Number(m[2]));
    status(`Loading the scenes… ${Math.round((100 * Number(m[1])) / Number(m[2]))}%`);
  } else if (text) {
    status(text.replace('...', '…'));
  }
}

function load() {
  if (!canRun()) return;
  const script = document.createElement('script');
  script.src = 'darts.js';
  script.onerror = () => stop('The game could not be loaded (darts.js is missing): build the site with scripts/build-web-site.sh.');
  script.onload = () => {
    createDartsGame({
      canvas: $('canvas'),
      print,
      printErr: print,
      setStatus: onStatus,
      onAbort: (what) => stop(`The game stopped: ${what}. Reload the page to play again.`),
    }).then((module) => {
      page.module = module;
      progress(1);
      status('');
      $('bar').style.display = 'none';
      $('choices').style.display = 'flex';
      if (query.has('autostart')) start(query.get('autostart') === 'camera');
    }, (error) => stop(`The game could not start: ${error}`));
  };
  document.body.appendChild(script);
}

function start(withCamera) {
  if (page.started) return;
  page.started = true;
  $('screen').style.display = 'none';
  $('fullscreen').style.display = document.fullscreenEnabled ? 'block' : 'none';
  const args = gameArguments();
  print(`page: starting darts ${args.join(' ')}`);
  try {
    page.module.callMain(args);
  } catch (e) {
    if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) stop(`The game stopped: ${e}`);
  }
  if (withCamera) startCamera();
}

// The tab in the background: the game pauses (the browser stops its frames
// anyway) and waits for a tap when it comes back.
document.addEventListener('visibilitychange', () => {
  if (!page.started || !page.module) return;
  if (document.hidden && !page.paused) {
    page.paused = true;
    page.module._darts_pause(1);
  } else if (!document.hidden && page.paused) {
    status('Paused. Tap to go on.');
    $('choices').style.display = 'none';
    $('bar').style.display = 'none';
    $('screen').style.display = 'flex';
  }
});
$('screen').addEventListener('click', () => {
  if (!page.paused) return;
  page.paused = false;
  $('screen').style.display = 'none';
  page.module._darts_pause(0);
});

$('tap').addEventListener('click', (e) => { e.stopPropagation(); start(false); });
$('withCamera').addEventListener('click', (e) => { e.stopPropagation(); start(true); });
$('fullscreen').addEventListener('click', () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => notice('This browser refused full screen.'));
});

// ---- The camera and the pose model -------------------------------------

async function startCamera() {
  if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
    notice('This page cannot use a camera here (it needs HTTPS or localhost): playing by touch.', 10);
    print('page: no camera API: playing by touch');
    return;
  }
  let stream;
  try {
    stream = await navigator.mediaDevices.getUserMedia({ video: { facingMode: 'user', width: 640, height: 480 },
      audio: false });
  } catch (e) {
    const why = e && e.name === 'NotAllowedError' ? 'permission for the camera was refused'
      : e && e.name === 'NotFoundError' ? 'there is no camera' : `the camera failed (${e && e.name})`;
    notice(`No camera: ${why}. Playing by touch.`, 10);
    print(`page: no camera: ${why}; playing by touch`);
    return;
  }
  const video = $('camera');
  video.srcObject = stream;
  video.style.display = 'block';
  await video.play().catch(() => {});
  for (const track of stream.getVideoTracks()) {
    track.addEventListener('ended', () => {
      video.style.display = 'none';
      notice('The camera stopped (its permission was taken back or it was unplugged). Playing by touch.', 10);
      print('page: the camera stopped; playing by touch');
      if (page.module) page.module._darts_pose_landmarks(0, 0, 4 / 3, performance.now());
      stopPose();
    });
  }
  startPose(video);
}

// The pose model runs in a worker so that the game keeps its frame rate:
// each camera frame goes to the worker as a bitmap, its landmarks come back
// and go into the game's memory through darts_pose_landmarks.
let worker = null;
let busy = false;
let poseTimer = 0;
function startPose(video) {
  try {
    worker = new Worker('pose-worker.js');
  } catch (e) {
    notice('The pose model could not start: playing by touch.');
    return;
  }
  const values = 33 * 7;
  let pointer = 0;
  worker.onmessage = (event) => {
    const m = event.data;
    if (m.kind === 'error') {
      notice(`The pose model could not run (${m.text}): playing by touch.`, 10);
      print(`page: pose model: ${m.text}`);
      stopPose();
      return;
    }
    if (m.kind === 'ready') print('page: pose model ready');
    if (m.kind !== 'landmarks') return;
    busy = false;
    const module = page.module;
    if (!module) return;
    if (!pointer) pointer = module._malloc(values * 4);
    const count = m.values ? m.values.length : 0;
    if (count) module.HEAPF32.set(m.values, pointer / 4);
    module._darts_pose_landmarks(pointer, count, m.aspect, m.capturedAt);
    page.poseFrames += 1;
    if (count) page.posePeople += 1;
  };
  worker.postMessage({ kind: 'start', base: new URL('pose/', location.href).href });
  const send = async () => {
    if (!worker) return;
    if (!busy && video.readyState >= 2 && !page.paused) {
      busy = true;
      const bitmap = await createImageBitmap(video);
      worker.postMessage({ kind: 'frame', bitmap, capturedAt: performance.now(),
        aspect: video.videoWidth / Math.max(1, video.videoHeight) }, [bitmap]);
    }
    poseTimer = setTimeout(send, 15);
  };
  send();
}
function stopPose() {
  clearTimeout(poseTimer);
  if (worker) worker.terminate();
  worker = null;
}

load();
