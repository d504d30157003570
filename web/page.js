// The page around the game: checks that this browser can run it, loads the
// program and its data with a progress bar, starts it on the first tap (the
// browser lets sound start only after one), pauses it in the background, and
// brings the camera and the pose model when the player asks for them.
//
// The address's query passes options to the game: ?start=single&body=demo
// &lang=zh_CN&seed=7&frames=600 (see darts --help); the page's own:
// autostart=1 (or =camera) starts without the tap, poseWorkers=N (1-4, 2 by
// default), pose=gpu runs the pose model on WebGL instead of the processor,
// scale=S (0.25-1) draws the canvas at S times the device pixel ratio (on a
// software renderer 0.5 by default and 0.4 with the camera, else 1).
'use strict';

const page = {
  log: [],        // every line the game printed, for tests and bug reports
  started: false,
  paused: false,
  module: null,
  poseFrames: 0,   // camera frames whose landmarks went to the game
  posePeople: 0,   // of those, frames in which the model found a person
  poseStarted: 0,  // the page's clock at the first of them (ms)
  camera: null,    // the camera's video, once it is on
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
    scene: '--scene', msaa: '--msaa' };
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
  const device = webGlDevice(probe);
  page.software = isSoftware(device);
  page.device = device || 'WebGL2';
  const scale = renderScale(false);
  if (scale < 1) {
    drawAtScale(scale);
    print(`page: drawing at ${scale} of the device pixel ratio (${page.device})`);
  }
  const lose = probe.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();  // the game makes its own
  return true;
}

// The device behind WebGL's generic name, where the browser tells it:
// "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device ...), SwiftShader driver)".
function webGlDevice(gl) {
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  return info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || '') : '';
}

// A software renderer (no GPU, or one the browser will not use) shades every
// pixel on the processor, and the game's lit room costs it far more than the
// display's frame: a quarter of the pixels, scaled up by the browser, keeps
// the game moving. With the camera the pose model takes about one core of
// it too, and the AR view is a 320x240 camera picture behind the board, so
// the canvas is backed at less again. A GPU draws at the full device pixel
// ratio.
const SOFTWARE_SCALE = 0.5;
const SOFTWARE_CAMERA_SCALE = 0.4;
function isSoftware(device) { return /SwiftShader|llvmpipe|softpipe|Software/i.test(device); }
function renderScale(withCamera) {
  const asked = Number(query.get('scale'));
  if (query.has('scale') && asked > 0) return Math.max(0.25, Math.min(1, asked));
  if (!page.software) return 1;
  return withCamera ? SOFTWARE_CAMERA_SCALE : SOFTWARE_SCALE;
}

// The game backs its canvas at the device pixel ratio it reads from the page
// (at the start and whenever the canvas's size changes): below 1, the page
// reports that much less, and the canvas's style still fills the screen.
let drawScale = 1;
let scaling = false;  // the page's devicePixelRatio is ours
function drawAtScale(scale) {
  if (!scaling) {
    scaling = true;
    let holder = window;
    let own;
    while (holder && !(own = Object.getOwnPropertyDescriptor(holder, 'devicePixelRatio'))) holder = Object.getPrototypeOf(holder);
    const fixed = window.devicePixelRatio || 1;
    const real = own && own.get ? () => own.get.call(window) || 1 : () => fixed;
    Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => real() * drawScale });
  }
  drawScale = scale;
}
// The scale changed mid-game (the camera came or went): the game backs its
// canvas anew on the window's resize.
function redrawAtScale(scale) {
  if (scale === drawScale) return;
  drawAtScale(scale);
  print(`page: drawing at ${scale} of the device pixel ratio (${page.device})`);
  window.dispatchEvent(new Event('resize'));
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
  // The camera chosen: the body is the camera's, unless the address says otherwise.
  if (withCamera && !query.has('body')) args.push('--body', 'camera');
  print(`page: starting darts ${args.join(' ')}`);
  if (withCamera) redrawAtScale(renderScale(true));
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

// Pixels across the camera frame the page reads: the AR view's picture and
// the pose model's input (the model scales it to 256 anyway). Smaller
// frames cost the reading, the copy and the model's input less.
const FRAME_WIDTH = 320;
// Pose models in workers, handed camera frames in turn: on a processor one
// model answers about every other camera frame, two keep up with 12 or more.
const POSE_WORKERS = Math.max(1, Math.min(4, Number(query.get('poseWorkers')) || 2));
// Poses a second at most: the game follows a throw surely from about 12, and
// each pose beyond costs the processor that the game's own frames need.
const POSE_RATE = 14;
// Camera frames a second that a software renderer takes (the picture and the
// pose model's input): each picture into the game's texture costs it about
// a frame of drawing. A GPU takes every frame.
const SOFTWARE_CAMERA_RATE = 15;

// Whether a frame captured at `now` (ms) is due for `pace` ({ rate, due }):
// `rate` a second on average over the camera's frames, a frame a little
// early counts (the capture times jitter), and a late one moves the next on
// rather than making up for it.
function due(pace, now) {
  const every = 1000 / pace.rate;
  return now + every / 4 >= pace.due;
}
function taken(pace, now) {
  const every = 1000 / pace.rate;
  pace.due = Math.max(pace.due, now - every / 2) + every;
}

const camera = {
  stream: null,
  video: null,
  canvas: null,    // the frame, FRAME_WIDTH across
  context: null,
  picture: 0,      // the picture's buffer in the game's memory
  pictureBytes: 0,
  landmarks: 0,    // the landmarks' buffer in the game's memory
  frame: 0,        // camera frames read
  newest: 0,       // the newest frame whose landmarks went to the game
  framePace: { rate: Infinity, due: 0 },  // the camera frames the page takes at all
  posePace: { rate: POSE_RATE, due: 0 },   // ... and of those, the ones for the pose model
  workers: [],
  stopped: false,
};

async function startCamera() {
  if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
    notice('This page cannot use a camera here (it needs HTTPS or localhost): playing by touch.', 10);
    print('page: no camera API: playing by touch');
    cameraGone();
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
    cameraGone();
    return;
  }
  // The video is not in the page: the game draws its picture behind the
  // board (mirrored, as a front camera is expected to be), so the browser
  // composites nothing extra.
  const video = document.createElement('video');
  video.muted = true;
  video.playsInline = true;
  video.srcObject = stream;
  camera.stream = stream;
  camera.video = video;
  page.camera = video;
  await video.play().catch(() => {});
  for (const track of stream.getVideoTracks()) track.addEventListener('ended', cameraEnded);
  if (page.software) camera.framePace.rate = SOFTWARE_CAMERA_RATE;
  print(`page: camera on (${video.videoWidth}x${video.videoHeight}${page.software ? `, ${SOFTWARE_CAMERA_RATE} frames a second taken` : ''})`);
  startPose();
  readFrames();
}

// The camera taken away mid-match (permission revoked, unplugged): nobody in
// view, no picture, and the game plays on by touch.
function cameraEnded() {
  if (camera.stopped) return;
  camera.stopped = true;
  notice('The camera stopped (its permission was taken back or it was unplugged). Playing by touch.', 10);
  print('page: the camera stopped; playing by touch');
  stopPose();
  const module = page.module;
  if (module) {
    module._darts_pose_landmarks(0, 0, 4 / 3, performance.now());
    module._darts_camera_picture(0, 0, 0);
  }
  cameraGone();
}

// No camera from now on: the game stops looking for a body (no hint asks the
// player to step into a view that is not there) and the canvas goes back to
// the scale of play by touch.
function cameraGone() {
  if (page.module) page.module._darts_camera_stopped();
  redrawAtScale(renderScale(false));
}

// Each camera frame the page takes: scaled once to FRAME_WIDTH, its pixels
// go into the game as the AR view's picture and, when a pose is due and a
// model is free, to that model.
function readFrames() {
  const video = camera.video;
  const next = () => {
    if (camera.stopped) return;
    if (video.requestVideoFrameCallback) video.requestVideoFrameCallback((now, meta) => onFrame(meta.captureTime || now));
    else setTimeout(() => onFrame(performance.now()), 1000 / 30);
  };
  const onFrame = (capturedAt) => {
    if (!camera.stopped && !page.paused && video.videoWidth > 0) frameToGame(Math.min(capturedAt, performance.now()));
    next();
  };
  next();
}

function frameToGame(capturedAt) {
  const video = camera.video;
  const module = page.module;
  if (!module) return;
  const width = Math.min(FRAME_WIDTH, video.videoWidth);
  const height = Math.max(1, Math.round((width * video.videoHeight) / video.videoWidth));
  if (!camera.canvas || camera.canvas.width !== width || camera.canvas.height !== height) {
    camera.canvas = document.createElement('canvas');
    camera.canvas.width = width;
    camera.canvas.height = height;
    camera.context = camera.canvas.getContext('2d', { willReadFrequently: true });
  }
  if (!due(camera.framePace, capturedAt)) return;
  taken(camera.framePace, capturedAt);
  camera.context.drawImage(video, 0, 0, width, height);
  camera.frame += 1;
  const frame = camera.frame;
  const aspect = video.videoWidth / video.videoHeight;

  // The picture, top row first, into the game's memory.
  const bytes = width * height * 4;
  if (camera.pictureBytes !== bytes) {
    if (camera.picture) module._free(camera.picture);
    camera.picture = module._malloc(bytes);
    camera.pictureBytes = bytes;
  }
  module.HEAPU8.set(camera.context.getImageData(0, 0, width, height).data, camera.picture);
  module._darts_camera_picture(camera.picture, width, height);

  if (!due(camera.posePace, capturedAt)) return;
  const worker = camera.workers.find((w) => w.ready && !w.busy);
  if (!worker) return;
  worker.busy = true;
  taken(camera.posePace, capturedAt);
  createImageBitmap(camera.canvas).then((bitmap) => {
    worker.postMessage({ kind: 'frame', bitmap, frame, capturedAt, aspect }, [bitmap]);
  }, () => { worker.busy = false; });
}

// The pose models run in workers so that the game keeps its frame rate:
// each camera frame goes to a free worker as a bitmap, its landmarks come
// back and go into the game's memory through darts_pose_landmarks. With two
// workers the answers can come out of order: one older than the newest
// already given is dropped.
function startPose() {
  const values = 33 * 7;
  let failed = false;
  for (let i = 0; i < POSE_WORKERS; i++) {
    let worker;
    try {
      worker = new Worker('pose-worker.js');
    } catch (e) {
      notice('The pose model could not start: playing by touch.');
      print(`page: pose model: no worker (${e})`);
      return;
    }
    worker.ready = false;
    worker.busy = false;
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.kind === 'error') {
        if (!failed) {
          notice(`The pose model could not run (${m.text}): playing by touch.`, 10);
          print(`page: pose model: ${m.text}`);
        }
        failed = true;
        stopPose();
        return;
      }
      if (m.kind === 'ready') {
        worker.ready = true;
        if (camera.workers.every((w) => w.ready)) print(`page: pose model ready (${camera.workers.length} workers)`);
        return;
      }
      if (m.kind !== 'landmarks') return;
      worker.busy = false;
      const module = page.module;
      if (!module || m.frame <= camera.newest) return;
      camera.newest = m.frame;
      if (!camera.landmarks) camera.landmarks = module._malloc(values * 4);
      const count = m.values ? m.values.length : 0;
      if (count) module.HEAPF32.set(m.values, camera.landmarks / 4);
      module._darts_pose_landmarks(camera.landmarks, count, m.aspect, m.capturedAt);
      page.poseFrames += 1;
      if (count) page.posePeople += 1;
      if (page.poseFrames === 1) page.poseStarted = performance.now();
    };
    worker.postMessage({ kind: 'start', base: new URL('pose/', location.href).href, gpu: query.get('pose') === 'gpu' });
    camera.workers.push(worker);
  }
}
function stopPose() {
  for (const worker of camera.workers) worker.terminate();
  camera.workers = [];
}

load();
