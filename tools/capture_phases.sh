#!/usr/bin/env bash
# Writes a picture of every phase of the game into a folder, at 16:9
# (1280x720) and 9:16 (720x1280): the demo player goes through the menus into
# a two-player match (splash, main menu, tutorial, mode choice, fly-in, ready,
# play, a landing, replay, next player, switch player), and a single-player
# match of three darts ends in the end show and the result.
# Usage: tools/capture_phases.sh [folder] [darts executable]
#   (default: phases/ and build/src/app/darts)
# Offscreen at 30 frames a second of game time; the same pictures every run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-phases}
darts=${2:-"$root/build/src/app/darts"}
mkdir -p "$out"

# Game times (seconds) of each phase in the demo player's runs.
# (The set-up guide is up until 3.5 s; the mode's own throwing page follows
# the mode choice, the countdown the fly-in.)
two_phases=(splash:1 main-menu:5 tutorial:9 mode-choice:13 fly-in:23.5 ready:27 play:29 landing:30.75 replay:39.5
            next-player:44.5 switch-player:48)
one_phases=(end-show:14.5 result:18)

shoot() {  # shoot NAME SIZE ARGS... PHASES...
  local name=$1 size=$2 args=$3
  shift 3
  local times="" last=0
  for p in "$@"; do
    times+="${times:+,}${p#*:}"
    last=${p#*:}
  done
  local frames
  frames=$(awk -v t="$last" 'BEGIN { printf "%d", (t + 1) * 30 }')
  local tmp
  tmp=$(mktemp -d)
  # shellcheck disable=SC2086  # the arguments are words on purpose
  "$darts" $args --offscreen --fps 30 --size "$size" --frames "$frames" \
    --screenshot "$tmp/shot.png" --screenshot-at "$times" >/dev/null 2>&1
  for p in "$@"; do
    local f
    f=$(ls "$tmp"/shot-"${p#*:}"*.png 2>/dev/null | head -1 || true)
    [ -n "$f" ] && mv "$f" "$out/${p%%:*}-$name.png"
  done
  rm -rf "$tmp"
}

for size in 1280x720 720x1280; do
  shoot "$size" "$size" "--body demo" "${two_phases[@]}" &
  shoot "$size" "$size" "--start single --body demo" "${one_phases[@]}" &
done
wait
ls "$out"
