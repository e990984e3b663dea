#!/usr/bin/env bash
# Pictures of every page, tab and dialog of the window on the emulated
# devices, in English and Simplified Chinese, on a 1366 x 768 and a
# 1920 x 1080 screen and at 200 % on a 3840 x 2160 one:
#
#   bash scripts/screenshots.sh [OUTDIR] [BUILD_DIR]
#
# OUTDIR (default BUILD_DIR/screenshots) gets <language>-<screen>-<what>.png,
# e.g. en-1366x768-keyboard-keys.png, zh_CN-3840x2160@2-dialog-settings.png.
# BUILD_DIR is the README's "build" unless given. The pictures are made under
# a private Xvfb server per screen with a window manager, or offscreen where
# Xvfb is missing.
#
# At every page and tab the layout is checked too: each enabled control that
# lies outside what the window shows and each text cut by its control is
# printed with its page and tab, and the last line counts them:
#   controls out of view: N, clipped labels: M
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
stop_server() {
  [ -z "$manager" ] || kill "$manager" 2>/dev/null || true
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  manager=""
  server=""
}
trap stop_server EXIT

# Starts a private X server of the given screen size with a window manager;
# sets `platform` to xcb, or to offscreen where that is not possible.
start_server() {
  platform=offscreen
  command -v Xvfb >/dev/null || return 0
  local display=""
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  [ -n "$display" ] || return 0
  Xvfb "$display" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
  [ -e "/tmp/.X11-unix/X${display#:}" ] || return 0
  platform=xcb
  export DISPLAY="$display"
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    manager=$!
    sleep 0.5
  fi
}

status=0
out_of_view=0
clipped=0
log="$(mktemp)"
for screen in 1366x768:1 1920x1080:1 3840x2160:2; do
  size="${screen%%:*}"
  scale="${screen#*:}"
  start_server "$size"
  [ "$platform" = xcb ] || echo "screenshots: no Xvfb, rendering offscreen"
  for language in en:0 zh_CN:1; do
    name="$size"
    [ "$scale" = 1 ] || name="$size@$scale"
    prefix="${language%%:*}-$name"
    QT_QPA_PLATFORM="$platform" QT_SCALE_FACTOR="$scale" \
      "$build/bin/screenshot_tour" "$out" "$prefix" "${language#*:}" >"$log" || status=1
    # Each offending control with its page and tab, then the run's counts.
    grep -E ': (out of view|clipped): ' "$log" || true
    counts="$(grep -E '^controls out of view: [0-9]+, clipped labels: [0-9]+$' "$log" || echo "controls out of view: 0, clipped labels: 0")"
    n="$(sed -E 's/^controls out of view: ([0-9]+), clipped labels: ([0-9]+)$/\1/' <<<"$counts")"
    m="$(sed -E 's/^controls out of view: ([0-9]+), clipped labels: ([0-9]+)$/\2/' <<<"$counts")"
    out_of_view=$((out_of_view + n))
    clipped=$((clipped + m))
  done
  stop_server
done
rm -f "$log"
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
echo "controls out of view: $out_of_view, clipped labels: $clipped"
[ "$out_of_view" -eq 0 ] && [ "$clipped" -eq 0 ] || status=1
exit $status
