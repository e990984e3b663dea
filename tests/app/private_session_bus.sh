#!/usr/bin/env bash
# Runs a command on a session bus of its own (dbus-run-session), never on the
# user's: the tests that put the program on the bus read
# R88_PRIVATE_SESSION_BUS=1 and are skipped without it. Exit 77 (skipped)
# when dbus-run-session is not installed (scripts/setup.sh installs it).
set -u
if ! command -v dbus-run-session >/dev/null 2>&1; then
  echo "dbus-run-session is not installed (scripts/setup.sh installs it)" >&2
  exit 77
fi
R88_PRIVATE_SESSION_BUS=1 exec dbus-run-session -- "$@"
