#!/usr/bin/env bash
# Pictures of the card designer's window and dialogs, taken under a virtual X display:
# build/screenshots/*.png (the test program builds in build/test).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
cmake --build build/test --target ui_screenshots_test
mkdir -p "$out"
KARTOLINO_SCREENSHOTS=$(realpath "$out") KARTOLINO_ASSETS=$PWD/assets \
  XDG_CONFIG_HOME=$(mktemp -d) ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1280x1024x24" build/test/tests/ui/ui_screenshots_test -platform xcb
ls "$out"
