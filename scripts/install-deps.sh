#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when
# any of them is missing. Runs apt-get as root, or through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libglm-dev nlohmann-json3-dev libstb-dev zlib1g-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-dev libegl1-mesa-dev
  libopenal-dev libsndfile1-dev libvorbis-dev libfreetype-dev libfontconfig-dev
  fonts-dejavu-core fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool sox desktop-file-utils
  libboost-dev chromium
)
# npm installs the camera page's pose model; a machine with node from
# elsewhere has npm already.
command -v npm >/dev/null 2>&1 || packages+=(npm)

# The camera page's packages (--body camera and its tests), from its lockfile.
page_packages() {
  local page
  page="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src/ar/camera/page"
  if [ ! -f "$page/node_modules/@mediapipe/pose/pose.js" ] || [ "$page/package-lock.json" -nt "$page/node_modules" ]; then
    echo "Installing the camera page's packages (npm ci in $page)"
    # Without them only --body camera and its tests are missing: they say so.
    (cd "$page" && npm ci --no-audit --no-fund --loglevel=error) ||
      echo "warning: npm ci failed in $page: --body camera will not start until it works" >&2
  fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  page_packages
  exit 0
fi

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
page_packages
