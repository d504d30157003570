#!/usr/bin/env bash
# Installs what the browser build needs: Debian's emscripten and chromium
# (for the page tests), and the libraries emscripten would otherwise fetch
# as ports, built from Debian's own source packages into one prefix.
#
# The prefix is cached: a library whose version is already built there is
# skipped, so a second run costs nothing. The machine's apt set-up is left
# alone: the source packages come through a private list of deb-src entries.
#
#   scripts/install-web-deps.sh            # into $DARTS_WEB_PREFIX
#   DARTS_WEB_PREFIX=/some/dir scripts/install-web-deps.sh
#
# Default prefix: ${XDG_CACHE_HOME:-$HOME/.cache}/darts-web/prefix; the web
# presets look there (or at $DARTS_WEB_PREFIX).
set -euo pipefail

cache="${XDG_CACHE_HOME:-$HOME/.cache}/darts-web"
prefix="${DARTS_WEB_PREFIX:-$cache/prefix}"
jobs="${DARTS_WEB_JOBS:-$(nproc)}"
here="$(cd "$(dirname "$0")" && pwd)"

# 1. Debian packages: the toolchain, acorn for emcc under this node, the
#    source unpacker, the browser the page tests drive, openssl for the
#    local certificate, and the fonts with the tool that cuts the CJK one.
packages=(emscripten node-acorn dpkg-dev cmake chromium openssl python3 python3-fonttools fonts-dejavu-core fonts-wqy-microhei)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# emcc runs its JavaScript tools with the node on PATH, which may not look in
# Debian's module folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EMCC_SKIP_SANITY_CHECK=1

# 2. A private apt for source packages: the machine's Debian entries as
#    deb-src, with their own lists folder.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$cache/src" "$cache/build" "$prefix"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
# Our folders are not the _apt user's to write: download as ourselves.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
if [ ! -s "$apt_dir/sources.list" ]; then
  : > "$apt_dir/sources.list"
  # One-line entries from the deb822 files and the classic list.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    awk -v out="$apt_dir/sources.list" '
      function flush() { if (types ~ /deb/ && uris ~ /debian/) {
          n = split(suites, s, " "); for (i = 1; i <= n; i++) print "deb-src [trusted=yes] " uris " " s[i] " " comps >> out }
        types = uris = suites = comps = "" }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/ { types = $0 } /^URIs:/ { uris = $2 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      END { flush() }' "$f"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src [trusted=yes] /' >> "$apt_dir/sources.list" || true
  fi
fi
lists_fresh() { [ -n "$(find "$apt_dir/lists" -name '*Sources*' -mmin -1440 2>/dev/null | head -1)" ]; }

# fetch SOURCE_PACKAGE: unpacks it under $cache/src and prints its folder.
fetch() {
  local pkg="$1"
  lists_fresh || apt-get "${apt_opts[@]}" update -qq >&2
  local version
  version="$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk '/^Version:/ { print $2; exit }')"
  local dir="$cache/src/$pkg-$version"
  if [ ! -d "$dir" ]; then
    local tmp
    tmp="$(mktemp -d "$cache/src/.get.XXXXXX")"
    (cd "$tmp" && apt-get "${apt_opts[@]}" source -qq "$pkg" >&2)
    local unpacked
    unpacked="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)"
    mv "$unpacked" "$dir"
    rm -rf "$tmp"
  fi
  echo "$dir"
}

# build NAME SOURCE_PACKAGE [cmake options...]: configures with emcmake and
# installs into the prefix, unless this version is already there.
build() {
  local name="$1" pkg="$2"
  shift 2
  local src
  src="$(fetch "$pkg")"
  local stamp="$prefix/.built-$name"
  local what
  what="$(basename "$src") $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$what" ]; then
    echo "$name: $(basename "$src") already in $prefix"
    return
  fi
  echo "$name: building $(basename "$src") into $prefix"
  local bdir="$cache/build/$name"
  rm -rf "$bdir"
  emcmake cmake -S "$src" -B "$bdir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$bdir.log" 2>&1 ||
    { tail -30 "$bdir.log"; exit 1; }
  cmake --build "$bdir" -j"$jobs" >>"$bdir.log" 2>&1 || { tail -30 "$bdir.log"; exit 1; }
  cmake --install "$bdir" >>"$bdir.log" 2>&1 || { tail -30 "$bdir.log"; exit 1; }
  echo "$what" > "$stamp"
}

build glm glm -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
build json nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
# C++ code throws as wasm exceptions, like the game's own.
build gtest googletest -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON
build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# WAV is all the game's clips use: no Ogg, FLAC or MP3 libraries.
build sndfile libsndfile -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
  -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
# stb's image reader and writer are headers: copied as Debian installs them.
stb_src="$(fetch libstb)"
if [ "$(cat "$prefix/.built-stb" 2>/dev/null)" != "$(basename "$stb_src")" ]; then
  mkdir -p "$prefix/include/stb"
  cp "$stb_src"/stb_*.h "$prefix/include/stb/"
  basename "$stb_src" > "$prefix/.built-stb"
fi
# SDL's emscripten video and events; sound goes through emscripten's OpenAL.
build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_LOADSO=OFF

echo "web libraries ready in $prefix"
[ "${1:-}" = "--print-prefix" ] && echo "$prefix"
exit 0
