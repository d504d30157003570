#!/bin/sh
# Runs the desktop tests that need a real X server (xdotool input) under a
# private Xvfb. Usage: tests/desktop/run_xvfb.sh [build-dir]   (default: build)
set -eu
build="${1:-build}"
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tests/desktop/test_desktop_x11"
