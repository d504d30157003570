// The pose model's worker: takes camera frames from the page, runs the
// pose package on them and sends each frame's 33 landmarks back as seven
// numbers a landmark (image x, y; world x, y, z; visibility; presence).
// The package's files are served from the site's pose/ folder, loaded only
// when the player chooses the camera.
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

self.onmessage = async (event) => {
  const m = event.data;
  if (m.kind === 'start') {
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
    model.setOptions({ modelComplexity: 0, smoothLandmarks: true, selfieMode: false });
    try {
      // Reaching into the package's solution object (its version is pinned
      // in web/package.json): the model file by hand, as its worker path
      // loads scripts only, and the WebGL context it made for the worker
      // handed to its frame input, which looks for the page's.
      const solution = model.h;
      const file = await fetch(locateFile('pose_landmark_lite.tflite'));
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
    return;
  }
  if (m.kind === 'frame') {
    if (!pose) {
      m.bitmap.close();
      postMessage({ kind: 'landmarks', values: null, aspect: m.aspect, capturedAt: m.capturedAt });
      return;
    }
    // One answer for each frame, a person or nobody, so the page sends the next.
    found = null;
    try {
      await pose.send({ image: m.bitmap });
    } catch (e) {
      fail(String(e));
      return;
    } finally {
      m.bitmap.close();
    }
    const values = found;
    postMessage({ kind: 'landmarks', values, aspect: m.aspect, capturedAt: m.capturedAt }, values ? [values.buffer] : []);
  }
};
