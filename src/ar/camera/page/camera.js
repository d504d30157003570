// The darts game's camera page: reads the camera, runs the pose model on
// each new frame and sends the player's landmarks (and, when asked, a small
// JPEG of the frame) to the game over the WebSocket it was served with.
// The game starts this page in a headless browser; see CameraTracking.
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const wantPictures = params.get('pictures') === '1';
  const wantedCamera = params.get('camera') || '';
  const modelComplexity = {lite: 0, full: 1, heavy: 2}[params.get('model') || 'full'] ?? 1;
  const base = location.pathname.substring(0, location.pathname.lastIndexOf('/') + 1);
  const socket = new WebSocket(`ws://${location.host}${base}socket`);
  socket.binaryType = 'arraybuffer';
  const opened = new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = reject;
  });
  // Pixels across the frame given to the model (it scales to 256 anyway) and
  // sent to the game as the picture: smaller frames cost the software
  // renderer and the JPEG encoder less.
  const FRAME_WIDTH = 320;

  function send(message) {
    if (socket.readyState === WebSocket.OPEN) socket.send(message);
  }
  function fail(what, error) {
    send(JSON.stringify({type: 'error', what, text: String(error && error.name ? `${error.name}: ${error.message}` : error)}));
  }
  const round = (v) => (Number.isFinite(v) ? Math.round(v * 1e5) / 1e5 : null);

  // The camera the game asked for: a number (or /dev/videoN) picks by order,
  // anything else by a part of its name; nothing asked: the default one.
  async function openCamera() {
    const size = {width: {ideal: 640}, height: {ideal: 480}};
    let stream = await navigator.mediaDevices.getUserMedia({video: size, audio: false});
    if (!wantedCamera) return stream;
    const cameras = (await navigator.mediaDevices.enumerateDevices()).filter((d) => d.kind === 'videoinput');
    const number = /^(?:\/dev\/video)?(\d+)$/.exec(wantedCamera);
    const chosen = number ? cameras[Number(number[1])] :
        cameras.find((d) => d.label.toLowerCase().includes(wantedCamera.toLowerCase()));
    if (!chosen) {
      stream.getTracks().forEach((t) => t.stop());
      throw new Error(`no camera matches "${wantedCamera}" (cameras: ${cameras.map((d) => d.label).join(', ') || 'none'})`);
    }
    stream.getTracks().forEach((t) => t.stop());
    return navigator.mediaDevices.getUserMedia({video: {...size, deviceId: {exact: chosen.deviceId}}, audio: false});
  }

  async function main() {
    await opened;
    let stream;
    try {
      stream = await openCamera();
    } catch (error) {
      return fail('camera', error);
    }
    const video = document.createElement('video');
    video.muted = true;
    video.playsInline = true;
    video.srcObject = stream;
    // Not in the page: nothing is drawn, so the browser composites nothing.

    await video.play();
    const width = Math.min(FRAME_WIDTH, video.videoWidth || 640);
    const height = Math.round(width * (video.videoHeight || 480) / (video.videoWidth || 640));
    const frameCanvas = document.createElement('canvas');
    frameCanvas.width = width;
    frameCanvas.height = height;
    const frameContext = frameCanvas.getContext('2d');

    let current = {frame: 0, captured: 0};
    const pose = new Pose({locateFile: (file) => `pose/${file}`});
    // useCpuInference runs the model on the processor (XNNPACK): with no GPU
    // it is several times faster than software WebGL.
    pose.setOptions({modelComplexity, smoothLandmarks: true, enableSegmentation: false,
                     minDetectionConfidence: 0.5, minTrackingConfidence: 0.5, selfieMode: false,
                     useCpuInference: true});
    pose.onResults((results) => {
      const image = results.poseLandmarks;
      const world = results.poseWorldLandmarks;
      const message = {type: 'pose', frame: current.frame, age: Math.max(0, performance.now() - current.captured),
                       w: width, h: height, person: Boolean(image && world)};
      if (message.person) {
        message.image = image.flatMap((l) => [round(l.x), round(l.y)]);
        message.world = world.flatMap((l) => [round(l.x), round(l.y), round(l.z)]);
        message.vis = image.map((l) => round(l.visibility));
      }
      send(JSON.stringify(message));
    });
    try {
      await pose.initialize();
    } catch (error) {
      return fail('model', error);
    }
    send(JSON.stringify({type: 'ready'}));

    const nextFrame = () => new Promise((resolve) => {
      if (video.requestVideoFrameCallback) {
        video.requestVideoFrameCallback((now, meta) => resolve(meta.captureTime || now));
      } else {
        setTimeout(() => resolve(performance.now()), 1000 / 30);
      }
    });
    for (let frame = 1; socket.readyState === WebSocket.OPEN; ++frame) {
      const captured = await nextFrame();
      frameContext.drawImage(video, 0, 0, width, height);
      current = {frame, captured: captured <= performance.now() ? captured : performance.now()};
      const jpeg = wantPictures ? new Promise((resolve) => frameCanvas.toBlob(resolve, 'image/jpeg', 0.7)) : null;
      await pose.send({image: frameCanvas});
      if (jpeg) {
        // The picture after its pose, led by the same frame number (8 bytes, little-endian).
        const blob = await jpeg;
        if (blob) {
          const bytes = new Uint8Array(8 + blob.size);
          new DataView(bytes.buffer).setBigUint64(0, BigInt(frame), true);
          bytes.set(new Uint8Array(await blob.arrayBuffer()), 8);
          send(bytes);
        }
      }
    }
  }

  main().catch((error) => fail('model', error));
})();
