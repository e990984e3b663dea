#!/usr/bin/env bash
# Pictures of every page, tab and dialog of the window on the emulated
# devices, in English and Simplified Chinese, at 100 % and 200 %:
#
#   bash scripts/screenshots.sh [OUTDIR] [BUILD_DIR]
#
# OUTDIR (default BUILD_DIR/screenshots) gets <language>-<scale>-<what>.png,
# e.g. en-100-keyboard-keys.png, zh_CN-200-dialog-settings.png. BUILD_DIR is
# the README's "build" unless given. The pictures are made under a private
# Xvfb server with a window manager, or offscreen where Xvfb is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${2:-build}"
out="${1:-$build/screenshots}"

bash scripts/setup.sh >/dev/null
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target screenshot_tour
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.png

server=""
manager=""
cleanup() {
  [ -z "$manager" ] || kill "$manager" 2>/dev/null || true
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
}
trap cleanup EXIT

# A free display number: no socket and no lock file for it yet.
platform=offscreen
if command -v Xvfb >/dev/null; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  # Room for the window at 200 %.
  Xvfb "$display" -screen 0 3000x1900x24 -nolisten tcp >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  if [ -e "/tmp/.X11-unix/X${display#:}" ]; then
    platform=xcb
    export DISPLAY="$display"
    if command -v openbox >/dev/null; then
      openbox >/dev/null 2>&1 &
      manager=$!
      sleep 0.5
    fi
  fi
fi
[ "$platform" = xcb ] || echo "screenshots: no Xvfb, rendering offscreen"

status=0
for language in en:0 zh_CN:1; do
  for scale in 100:1 200:2; do
    prefix="${language%%:*}-${scale%%:*}"
    QT_QPA_PLATFORM="$platform" QT_SCALE_FACTOR="${scale#*:}" \
      "$build/bin/screenshot_tour" "$out" "$prefix" "${language#*:}" || status=1
  done
done
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
exit $status
