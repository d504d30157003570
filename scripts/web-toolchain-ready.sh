#!/usr/bin/env bash
# Exits 0 when the browser build can be made here without installing
# anything: Debian's emscripten and the web libraries that
# scripts/install-web-deps.sh builds, all in its prefix.
prefix="${DARTS_WEB_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/darts-web/prefix}"
command -v emcc >/dev/null || exit 1
command -v chromium >/dev/null || exit 1
for lib in glm json gtest freetype sndfile stb sdl2; do
  [ -f "$prefix/.built-$lib" ] || exit 1
done
/usr/bin/python3 -c "import fontTools" 2>/dev/null || exit 1
exit 0
