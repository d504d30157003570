#!/usr/bin/env bash
# Rebuilds every generated picture and sound under scenes/:
#   sprite sheets and pictures (make_sprites), effects and music
#   (make_sounds), the desktop icon (make_icon) and the spoken scores 0..60
#   (espeak-ng and sox).
# Usage: tools/make_assets.sh [build dir]   (default: build-tools)
# Needs: cmake, a C++20 compiler, libstb-dev, espeak-ng, sox.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-tools"}
scenes="$root/scenes"

for tool in cmake espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "make_assets: $tool is missing (apt-get install $tool)" >&2; exit 1; }
done

# Only the generators are built; the game's own folders are configured as usual.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDARTS_TESTS=OFF -DDARTS_BENCH=OFF \
  -DDARTS_DESKTOP=OFF >/dev/null
cmake --build "$build" --target make_sprites make_sounds make_meshes make_hand make_board_face make_icon -j"$(nproc)"

"$build/tools/make_sprites" "$scenes"
"$build/tools/make_icon" "$scenes/UI/Splash/logo.png" "$root/packaging/icons"
"$build/tools/make_meshes" "$scenes"
"$build/tools/make_hand" "$scenes"
python3 "$root/tools/venue/make_venue.py" "$scenes"  # the room, the figures, the landing effects
"$build/tools/make_board_face" "$scenes"            # the board's face in the venue's colours, as one picture
"$build/tools/make_sounds" "$scenes/Audio"

# Spoken scores: every score one dart can make, called out by the number alone.
# The voice is slowed a touch for clarity; sox trims the silence at both ends,
# compresses and raises it to 1 dB below full scale, with a short fade at the
# end so the clip never stops on a click.
numbers="$scenes/Audio/NumberLoud"
mkdir -p "$numbers"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for n in $(seq 0 60); do
  espeak-ng -v en-us+announcer -s 150 -w "$tmp/raw.wav" "$n"
  sox -R "$tmp/raw.wav" -r 22050 -c 1 -b 16 "$numbers/$n.wav" \
    highpass 80 \
    silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse \
    norm -3 compand 0.002,0.1 -60,-60,-30,-14,-20,-9,-10,-5,0,-2 -2 0 0.003 contrast 40 \
    norm -1 fade t 0.005 reverse fade t 0.02 reverse pad 0.02 0.06
done
echo "make_assets: spoken scores 0..60 written to $numbers"
