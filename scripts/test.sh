#!/usr/bin/env bash
# Builds everything and runs every test: the full build (UI tests offscreen),
# then the core again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# The test build carries no debug information: it is built from scratch on
# every CI run, and the information adds about a third to its compile time
# and makes the links of the large test programs slower still.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DR88_DEBUG_INFO=OFF >/dev/null
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --timeout 300)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DR88_SANITIZE=ON \
  -DR88_BUILD_UI=OFF -DR88_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" --timeout 300)

# Device tests against a real kernel in a virtual machine; 77: this machine cannot run them.
set +e
R88_BUILD=build JOBS="$jobs" bash scripts/kernel-test.sh 2>&1 | tee build/kernel-test.log
kernel_rc=${PIPESTATUS[0]}
set -e
if [ "$kernel_rc" -eq 77 ]; then
  echo "kernel tests: SKIPPED: $(sed -n 's/^kernel-test: cannot run here: //p' build/kernel-test.log | tail -1)"
  [ -z "${CI:-}" ] || exit 1
  exit 0
fi
exit "$kernel_rc"
