#!/usr/bin/env bash
# Builds the fuzz harnesses (fuzz/) with clang and libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then fuzzes each for a given time:
#
#   scripts/fuzz.sh [seconds per harness, default 600] [harness names, default all]
#
# Only the harnesses and the libraries they use are compiled (no test programs). Each
# harness starts from its seeds (the files listed in build-fuzz/fuzz/<name>.seeds: its
# fuzz/corpus folder, the demo files and the tests' fixtures) and its regression inputs;
# new inputs go to build-fuzz/corpus/<name>, findings to build-fuzz/findings/<name>, the
# log to build-fuzz/logs/<name>.log. FUZZ_JOBS harnesses run at once (default 2). Exits
# non-zero when any harness found something; a finding's input belongs in
# fuzz/regressions/<name> once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh fuzz

seconds=${1:-600}
shift || true
build=build-fuzz
jobs=${FUZZ_JOBS:-2}

generator=()
command -v ninja >/dev/null && [ ! -f "$build/CMakeCache.txt" ] && generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON \
  -DQV_FUZZ=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target qv_fuzz_harnesses

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for seeds in "$build"/fuzz/*.seeds; do harnesses+=("$(basename "$seeds" .seeds)"); done
fi

# The harnesses write their inputs to files: in memory where the system offers it.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan-suppressions.txt"

fuzz_one() {
  local name=$1
  local corpus="$build/corpus/$name" findings="$build/findings/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$build/logs" "$build/seeds/$name"
  # libFuzzer takes folders: the listed seed files are copied into one.
  while read -r seed; do
    if [ -d "$seed" ]; then cp -r "$seed"/. "$build/seeds/$name/"; elif [ -f "$seed" ]; then cp "$seed" "$build/seeds/$name/"; fi
  done <"$build/fuzz/$name.seeds"
  local regressions=()
  [ -d "fuzz/regressions/$name" ] && regressions=("fuzz/regressions/$name")
  "$build/fuzz/qv_fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$build/seeds/$name" "${regressions[@]}" >"$log" 2>&1 || true
}

running=0
for name in "${harnesses[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# One line per harness: executions and coverage of its last status line, and its findings.
status=0
printf '%-16s %12s %8s %8s  %s\n' harness executions edges features findings
for name in "${harnesses[@]}"; do
  log="$build/logs/$name.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  line=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
  found=$(find "$build/findings/$name" -type f | wc -l)
  [ "$found" -eq 0 ] || status=1
  printf '%-16s %12s %8s %8s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$found"
done
exit "$status"
