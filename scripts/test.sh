#!/usr/bin/env bash
# Builds the whole tree once, under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test in it. One build keeps the run short on small machines;
# -g1 keeps file and line numbers in the sanitizers' reports.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQV_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan-suppressions.txt" \
  ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)"
