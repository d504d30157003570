#!/bin/sh
# An install tree, moved away from where it was installed and run from
# another working directory, finds its data beside the executable and plays
# a match just as the build tree's darts does; --data and $DARTS_DATA_DIR
# still name another folder.
# Usage: installed_tree_plays.sh CMAKE BUILD_DIR SOURCE_DIR WORK_DIR BUILT_DARTS
set -eu
cmake=$1 build=$2 source=$3 work=$4 built=$5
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

# A headless match with the demo player, move for move the build tree's.
match="--headless --frames 1500 --start single --body demo"
"$darts" $match >installed.log 2>&1 || fail "the installed match exited $?"
"$built" $match >built.log 2>&1 || fail "the build tree's match exited $?"
grep -q "onDartReachBoard:Dart" installed.log || fail "no dart reached the board"
diff built.log installed.log >/dev/null || fail "the installed match differs from the build tree's: $(diff built.log installed.log | head -5)"

# --data and $DARTS_DATA_DIR still name another folder: its broken scene is reported.
broken=$source/tests/app/data
reads_broken() {
  status=0
  "$@" --headless --scene Broken --frames 1 >override.log 2>&1 || status=$?
  [ "$status" -eq 2 ] && grep -q "$broken/Broken.json: .*unknown behaviour type" override.log
}
reads_broken "$darts" --data "$broken" || fail "--data did not override the installed data folder"
reads_broken env DARTS_DATA_DIR="$broken" "$darts" || fail "\$DARTS_DATA_DIR did not override the installed data folder"
echo "installed tree: plays from $work/elsewhere"
