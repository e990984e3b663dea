#!/usr/bin/env bash
# Runs the fuzz targets with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) for a given time each. Not part of the test
# run: CI only replays the committed corpus (fuzz/corpus/) through the
# targets in the core tests.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default 120 s, every target
#
# Each target starts from its committed corpus and grows a working corpus in
# build-fuzz/corpus/<target>/; a finding is written to
# build-fuzz/findings/<target>/. Once it is fixed, copy the finding into
# fuzz/corpus/<target>/ so that the replay keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(hid_descriptor sound_text profile_document macro_file update_response command_reply
    notification_report data_files)
fi

export CCACHE_DIR=${CCACHE_DIR:-$PWD/.ccache}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DR88_FUZZ=ON \
  -DR88_BUILD_UI=OFF -DR88_BUILD_TESTS=OFF -DR88_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  echo "== $t: ${seconds} s"
  # The data folder of the readers that look for factory files.
  VANTIRO_DATA_DIR="$PWD/build-fuzz/share/vantiro-r88" \
    "build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/findings/$t/" "build-fuzz/corpus/$t" "fuzz/corpus/$t" 2>&1 |
    grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)|cov:" |
    tail -n 6
done
