// The pose model's worker: takes camera frames from the page, runs the
// pose package on them and sends each frame's 33 landmarks back as seven
// numbers a landmark (image x, y; world x, y, z; visibility; presence).
// The package's files are served from the site's pose/ folder, loaded only
// when the player chooses the camera.
'use strict';

let pose = null;
let pending = null;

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
    try {
      importScripts(`${m.base}pose.js`);
    } catch (e) {
      fail('its files are not in this site (build it with the pose package installed)');
      return;
    }
    if (typeof self.Pose !== 'function') {
      fail('its script did not define the model');
      return;
    }
    pose = new self.Pose({ locateFile: (file) => `${m.base}${file}` });
    pose.setOptions({ modelComplexity: 0, smoothLandmarks: true, selfieMode: false });
    pose.onResults((results) => {
      const values = pack(results);
      postMessage({ kind: 'landmarks', values, aspect: pending.aspect, capturedAt: pending.capturedAt },
        values ? [values.buffer] : []);
    });
    return;
  }
  if (m.kind === 'frame') {
    pending = m;
    if (!pose) {
      postMessage({ kind: 'landmarks', values: null, aspect: m.aspect, capturedAt: m.capturedAt });
      return;
    }
    try {
      await pose.send({ image: m.bitmap });
    } catch (e) {
      fail(String(e));
    }
    m.bitmap.close();
  }
};
