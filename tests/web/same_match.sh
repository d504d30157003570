#!/bin/sh
# One game, one result: a seeded headless match by the demo player prints the
# same log, the same darts landing on the same points, in the desktop build
# and in the wasm build under node. (The engine's own draws are compared
# number by number in the Random tests, which run in both builds.)
#   same_match.sh NATIVE_DARTS NODE WASM_DARTS_JS
# Exits 77 (skipped) when there is no desktop build to compare with.
native="$1"
node="$2"
wasm="$3"
if [ ! -x "$native" ]; then
  echo "skipped: no desktop build at $native (cmake --preset default && cmake --build --preset default)"
  exit 77
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
status=0
for seed in 20261224; do
  args="--headless --frames 3000 --start single --body demo --seed $seed"
  "$native" $args >"$dir/native.log" 2>&1 || { echo "desktop build failed:"; cat "$dir/native.log"; exit 1; }
  "$node" --no-experimental-fetch "$wasm" $args >"$dir/wasm.log" 2>&1 || { echo "wasm build failed:"; cat "$dir/wasm.log"; exit 1; }
  landings=$(grep -c '^!!!' "$dir/native.log")
  if [ "$landings" -lt 3 ]; then
    echo "seed $seed: only $landings darts landed in the desktop build; the match did not get going"
    status=1
  fi
  if ! diff -u "$dir/native.log" "$dir/wasm.log"; then
    echo "seed $seed: the builds played different matches (above: desktop -, wasm +)"
    status=1
  else
    echo "seed $seed: the same match in both builds, $landings darts landing alike:"
    grep '^!!!' "$dir/native.log"
  fi
done
exit $status
