#!/bin/sh
# The Debian package holds what the game needs, laid out under /usr, and
# nothing from the build tree; its dependencies are computed from the
# executable; its desktop entry is valid.
# Usage: debian_package_contents.sh CPACK BUILD_DIR SOURCE_DIR WORK_DIR
set -eu
cpack=$1 build=$2 source=$3 work=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/darts_*_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' | grep -v '/$' | sort >"$work/files"

# Every scene and resource of the checkout is in the data folder.
(cd "$source/scenes" && find . -type f | sed 's#^\./#/usr/share/darts/#' | sort) >"$work/data"
missing=$(comm -23 "$work/data" "$work/files")
[ -z "$missing" ] || fail "missing from the package: $missing"
for f in /usr/bin/darts /usr/share/applications/darts.desktop /usr/share/icons/hicolor/48x48/apps/darts.png \
    /usr/share/icons/hicolor/256x256/apps/darts.png /usr/share/doc/darts/LICENSE /usr/share/doc/darts/THIRD-PARTY.md; do
  grep -qx "$f" "$work/files" || fail "missing from the package: $f"
done

# Nothing else: build products, caches or the build tree's paths would show here.
extra=$(grep -v -E '^/usr/(bin/darts|share/darts/.+|share/applications/darts\.desktop|share/icons/hicolor/[0-9]+x[0-9]+/apps/darts\.png|share/doc/darts/(LICENSE|THIRD-PARTY\.md))$' "$work/files" || true)
[ -z "$extra" ] || fail "not part of the game: $extra"
extra=$(comm -13 "$work/data" "$work/files" | grep '^/usr/share/darts/' || true)
[ -z "$extra" ] || fail "in the data folder but not in scenes/: $extra"

# Dependencies: the linked libraries as dpkg-shlibdeps computed them, with versions.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libopenal1 libsndfile1 libfreetype6 libfontconfig1 libepoxy0; do
  echo "$depends" | grep -q "$lib (>= " || fail "Depends lacks a computed $lib: $depends"
done
for pkg in libgl1-mesa-dri fonts-dejavu-core fonts-wqy-microhei; do
  echo "$depends" | grep -q "$pkg" || fail "Depends lacks $pkg: $depends"
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/darts.desktop" || fail "the desktop entry is not valid"
grep -qx "Exec=darts" "$work/root/usr/share/applications/darts.desktop" || fail "the desktop entry does not start darts"
if objdump -p "$work/root/usr/bin/darts" | grep -qE 'RPATH|RUNPATH'; then fail "the executable keeps a run path"; fi
echo "package: $(basename "$deb"), $(wc -l <"$work/files") files"
