#!/usr/bin/env bash
# Runs a command inside a PipeWire and WirePlumber of its own: a private
# session bus, runtime, state and config folder, so that nothing of the
# user's sound server or stored settings is seen or touched. The server has
# one sink standing for the headset's (test-headset-sink.conf). When they
# cannot start, the command still runs with R88_PIPEWIRE_SKIP saying why.
set -u
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--inside" ]; then
  shift
  root=$1
  shift
  pipewire >"$root/pipewire.log" 2>&1 &
  pw=$!
  sleep 0.3
  wireplumber >"$root/wireplumber.log" 2>&1 &
  wp=$!
  export R88_PIPEWIRE_PID=$pw
  ready=""
  for _ in $(seq 1 50); do
    if pw-metadata -n default 2>/dev/null | grep -q "default.audio.sink"; then ready=1; break; fi
    sleep 0.1
  done
  if [ -z "$ready" ]; then
    export R88_PIPEWIRE_SKIP="PipeWire or WirePlumber did not start: $(tail -n 3 "$root/pipewire.log" "$root/wireplumber.log" | tr '\n' ' ')"
  fi
  "$@"
  rc=$?
  kill "$wp" "$pw" 2>/dev/null
  wait "$wp" "$pw" 2>/dev/null
  exit $rc
fi

for tool in pipewire wireplumber dbus-run-session pw-metadata pw-play pw-record; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    R88_PIPEWIRE_SKIP="$tool is not installed (scripts/setup.sh installs it)" exec "$@"
  fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/r88-pipewire.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/run" "$root/state" "$root/config/pipewire/pipewire.conf.d"
chmod 700 "$root/run"
cp "$here/test-headset-sink.conf" "$root/config/pipewire/pipewire.conf.d/"
export XDG_RUNTIME_DIR=$root/run XDG_STATE_HOME=$root/state XDG_CONFIG_HOME=$root/config
export R88_PIPEWIRE_ROOT=$root
unset PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR PULSE_SERVER DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- bash "$here/private_pipewire.sh" --inside "$root" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
