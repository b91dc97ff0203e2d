#!/usr/bin/env bash
# Builds the tree with clang++ (when a recent one is installed), then builds and runs
# the whole test suite: once plainly, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)

# The whole tree must build with clang++ as well (warnings are errors there too).
# Older clang++ releases crash on the compile-time 1252 literals, so only 16 and
# newer are used; without one the step is skipped.
clang=""
for version in 19 18 17 16; do
  command -v "clang++-$version" >/dev/null && { clang=$version; break; }
done
if [ -n "$clang" ]; then
  scripts/build.sh build-clang -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER="clang++-$clang" -DCMAKE_C_COMPILER="clang-$clang"
else
  echo "No clang++ 16 or newer: the clang build is skipped."
fi

scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure --parallel "$jobs"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan-suppressions.txt" \
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
