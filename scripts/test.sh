#!/usr/bin/env bash
# Builds and runs the whole test suite: once plainly, once under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure --parallel "$jobs"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan-suppressions.txt" \
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

# The libraries must build with clang++ as well (warnings are errors there too).
if command -v clang++ >/dev/null; then
  generator=()
  command -v ninja >/dev/null && [ ! -f build-clang/CMakeCache.txt ] && generator=(-G Ninja)
  cmake -S . -B build-clang "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
  libraries=$(cmake --build build-clang --target help | grep -oE '\bqv_[a-z0-9_]+' | grep -v '_tests$' | sort -u)
  # shellcheck disable=SC2086
  cmake --build build-clang --parallel "$jobs" --target $libraries
fi
