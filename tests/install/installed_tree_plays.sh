#!/bin/sh
# An install tree, moved away from where it was installed and run from
# another working directory, finds its data beside the executable and plays
# a match; --data still names another folder.
# Usage: installed_tree_plays.sh CMAKE BUILD_DIR SOURCE_DIR WORK_DIR
set -eu
cmake=$1 build=$2 source=$3 work=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/elsewhere"
"$cmake" --install "$build" --prefix "$work/installed" >/dev/null
# A scene only the install tree holds: found only when the game reads its
# installed data, not the checkout's scenes/ it was built from.
cp "$work/installed/share/darts/Empty.json" "$work/installed/share/darts/OnlyInstalled.json"
mv "$work/installed" "$work/moved"
darts=$work/moved/bin/darts
cd "$work/elsewhere"
unset DARTS_DATA_DIR

"$darts" --headless --scene OnlyInstalled --frames 1 >/dev/null 2>&1 ||
  fail "the moved install tree did not read its own data folder"

# A headless match with the demo player: three darts reach the board in 25 s.
"$darts" --headless --frames 1500 --start single --body demo >match.log 2>&1 || fail "the match exited $?"
darts_landed=$(grep -c "onDartReachBoard:Dart" match.log || true)
[ "$darts_landed" -eq 3 ] || fail "$darts_landed darts reached the board, not 3"

status=0
"$darts" --headless --scene Broken --data "$source/tests/app/data" --frames 1 >data.log 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q "Broken.json" data.log || fail "--data did not override the installed data folder"
echo "installed tree: plays from $work/elsewhere"
