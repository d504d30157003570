// The pose model's worker: takes camera frames from the page, runs the
// pose package on them and sends each frame's 33 landmarks back as seven
// numbers a landmark (image x, y; world x, y, z; visibility; presence).
// The package's files are served from the site's pose/ folder, loaded only
// when the player chooses the camera. The page may run two of these and
// hand them frames in turn (see page.js).
'use strict';

let pose = null;
let found = null;  // the landmarks of the frame being sent, from the model's callback

function fail(text) { postMessage({ kind: 'error', text }); }

function pack(results) {
  const image = results && results.poseLandmarks;
  const world = results && results.poseWorldLandmarks;
  if (!image || !world || image.length !== 33 || world.length !== 33) return null;
  const out = new Float32Array(33 * 7);
  for (let i = 0; i < 33; i++) {
    const a = image[i];
    const w = world[i];
    out.set([a.x, a.y, w.x, w.y, w.z, a.visibility ?? 0, 1], i * 7);
  }
  return out;
}

async function start(m) {
  const locateFile = (file) => `${m.base}${file}`;
  // In a worker the package loads all its files with importScripts, the
  // model too: only its scripts may go that way. Its packed assets look
  // for their own settings under this global name.
  const importAll = self.importScripts.bind(self);
  self.importScripts = (...urls) => importAll(...urls.filter((u) => /\.js$/.test(u)));
  self.createMediapipeSolutionsPackedAssets = { locateFile };
  try {
    importAll(`${m.base}pose.js`);
  } catch (e) {
    fail('its files are not in this site (build it with the pose package installed)');
    return;
  }
  if (typeof self.Pose !== 'function') {
    fail('its script did not define the model');
    return;
  }
  // Frames that come while the model starts get "nobody" (pose stays
  // unset): a second start of its runtime in one worker fails.
  const model = new self.Pose({ locateFile });
  // On the processor (XNNPACK): in a worker the package's WebGL inference
  // runs at a fraction of a frame a second on a software renderer, and the
  // processor path finds the body at every frame on any device; the page's
  // ?pose=gpu asks for WebGL inference instead.
  model.setOptions({ modelComplexity: 0, smoothLandmarks: true, selfieMode: false, enableSegmentation: false,
    minDetectionConfidence: 0.5, minTrackingConfidence: 0.5, useCpuInference: !m.gpu });
  try {
    // Reaching into the package's solution object (its version is pinned
    // in web/package.json): the model file by hand, as its worker path
    // loads scripts only, and the WebGL context it made for the worker
    // handed to its frame input, which looks for the page's.
    const solution = model.h;
    const file = await fetch(locateFile('pose_landmark_lite.tflite'));
    if (!file.ok) throw new Error(`pose_landmark_lite.tflite: HTTP ${file.status}`);
    solution.overrideFile('pose_landmark_lite.tflite', new Uint8Array(await file.arrayBuffer()));
    await model.initialize();
    solution.K = solution.K || solution.m.getContext('webgl2') || solution.m.getContext('webgl');
  } catch (e) {
    fail(`it did not start: ${e}`);
    return;
  }
  model.onResults((results) => { found = pack(results); });
  pose = model;
  postMessage({ kind: 'ready' });
}

self.onmessage = async (event) => {
  const m = event.data;
  if (m.kind === 'start') {
    await start(m);
    return;
  }
  if (m.kind !== 'frame') return;
  const answer = { kind: 'landmarks', values: null, frame: m.frame, aspect: m.aspect, capturedAt: m.capturedAt };
  if (!pose) {
    m.bitmap.close();
    postMessage(answer);
    return;
  }
  // One answer for each frame, a person or nobody, so the page sends the next.
  found = null;
  const began = performance.now();
  try {
    // Stamped with the capture time (ms, the page's clock): the smoothing
    // filter then sees the real time between the frames this worker gets.
    await pose.send({ image: m.bitmap }, m.capturedAt);
  } catch (e) {
    fail(String(e));
    return;
  } finally {
    m.bitmap.close();
  }
  answer.values = found;
  answer.spentMs = performance.now() - began;
  postMessage(answer, found ? [found.buffer] : []);
};
