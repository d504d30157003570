#!/usr/bin/env bash
# Builds the game's web site into build-web/site: index.html, the page's
# scripts, darts.js/.wasm, darts.data (scenes and fonts) and pose/ (the
# camera's pose model, loaded only when the player chooses the camera).
# Any static web server can serve the folder; web/serve.py does locally.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${DARTS_WEB_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8
scripts/install-web-deps.sh
cmake --preset web
cmake --build --preset web -j"$jobs"
site=build-web/site
# The pose package from npm (it ships its models); left out when npm is not there.
if command -v npm >/dev/null; then
  (cd web && npm install --no-audit --no-fund --silent)
  mkdir -p "$site/pose"
  cp web/node_modules/@mediapipe/pose/{pose.js,pose_solution_packed_assets.data,pose_solution_packed_assets_loader.js,pose_solution_simd_wasm_bin.js,pose_solution_simd_wasm_bin.wasm,pose_solution_wasm_bin.js,pose_solution_wasm_bin.wasm,pose_web.binarypb,pose_landmark_lite.tflite} "$site/pose/"
else
  echo "build-web-site: no npm: the site has no pose model (the game plays by touch)" >&2
fi
echo "site ready in $site: serve it with web/serve.py (or web/serve.py --https for a phone)"
