#!/usr/bin/env bash
# Runs a JavaScript test with Node.js. Without Node.js the test is skipped
# (exit 77) with the reason, except under CI, where a skip is a failure.
set -u
if ! command -v node >/dev/null 2>&1; then
  echo "SKIPPED: node is not installed (scripts/setup.sh installs nodejs)"
  [ -n "${CI:-}" ] && exit 1
  exit 77
fi
exec node "$@"
