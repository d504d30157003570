#!/bin/sh
# darts --body camera stops its browser child and removes the child's
# profile when the game is stopped by Ctrl-C, and when the child crashes it
# says so and plays on. A stand-in browser and page stand in for chromium
# and the pose model, so this runs on any machine.
#   camera_cleanup.sh DARTS
set -u
darts="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
page="$work/page"
mkdir -p "$page/node_modules/@mediapipe/pose"
touch "$page/index.html" "$page/camera.js"
for f in pose.js pose_landmark_full.tflite pose_solution_packed_assets.data pose_solution_packed_assets_loader.js \
         pose_web.binarypb pose_solution_simd_wasm_bin.wasm pose_solution_simd_wasm_bin.js; do
  touch "$page/node_modules/@mediapipe/pose/$f"
done
printf '#!/bin/sh\nsleep 300 & wait\n' > "$work/waiting-browser"
printf '#!/bin/sh\nsleep 1\nexit 3\n' > "$work/crashing-browser"
chmod +x "$work/waiting-browser" "$work/crashing-browser"
fail() { echo "FAIL: $*"; cat "$work/log"; exit 1; }

# Ctrl-C: the loop ends, the browser's group is stopped, its profile removed.
DARTS_CAMERA_PAGE="$page" DARTS_BROWSER="$work/waiting-browser" "$darts" --headless --body camera > "$work/log" 2>&1 &
game=$!
sleep 2
profile="$(grep -o '/tmp/darts-camera-[A-Za-z0-9]*' "$work/log" | head -1)"
[ -n "$profile" ] || fail "no profile logged"
[ -d "$profile" ] || fail "no profile folder while playing"
kill -INT "$game"
wait "$game"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after Ctrl-C"
[ ! -e "$profile" ] || fail "profile $profile left behind"
pgrep -f "$work/waiting-browser" > /dev/null && fail "the browser outlived the game"

# A crash of the child: one line, the profile removed, the game plays on to its last frame.
DARTS_CAMERA_PAGE="$page" DARTS_BROWSER="$work/crashing-browser" "$darts" --headless --body camera --frames 180 \
  > "$work/log" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc after the browser crashed"
grep -q "the camera page's browser stopped (exit status 3); playing on with keys and mouse" "$work/log" ||
  fail "no line about the crash"
profile="$(grep -o '/tmp/darts-camera-[A-Za-z0-9]*' "$work/log" | head -1)"
[ ! -e "$profile" ] || fail "profile $profile left behind after the crash"
echo "camera cleanup: ok"
