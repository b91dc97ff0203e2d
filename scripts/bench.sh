#!/usr/bin/env bash
# Builds the benchmarks in release mode (the main job's tree: optimised, with the debug
# information a profiler needs), runs each at full size (ours and the baseline
# interleaved, median of 5 repetitions) and prints the table of ratios against their
# targets; the table is also written to build/bench/results.md.
#
#   bench.sh [--test-command]
#
# With --test-command it also times the README's test command (scripts/test.sh) on a fresh
# clone of the committed tree, without a compiler cache and on two cores, as a small CI
# machine runs it (a quarter of an hour or more).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

dir=build
out=$dir/bench
programs=(qv_bench_documents qv_bench_template qv_bench_store qv_bench_record_files qv_bench_startup
  qv_bench_upgrade qv_bench_idle_wait qv_bench_filing)
generator=()
command -v ninja >/dev/null && [ ! -f "$dir/CMakeCache.txt" ] && generator=(-G Ninja)
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target "${programs[@]}"

mkdir -p "$out"
rm -f "$out/test-command.time"
if [ "${1:-}" = "--test-command" ]; then
  echo "Timing scripts/test.sh on a fresh clone on two cores ..." >&2
  clone=$(mktemp -d)
  git clone -q . "$clone/tree"
  TIMEFORMAT='%R %U %S'
  { time env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER taskset -c 0,1 \
      "$clone/tree/scripts/test.sh" >"$out/test-command.log" 2>&1; } 2>"$out/test-command.time" ||
    { rm -f "$out/test-command.time"; echo "scripts/test.sh failed, see $out/test-command.log" >&2; }
  rm -rf "$clone"
fi
for program in "${programs[@]}"; do
  echo "Running $program ..." >&2
  "$dir/bench/$program" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/$program.json"
done

python3 - "$out" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" "${programs[@]}" <<'PYTHON'
import json, re, sys

out, cores, load, programs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
median = {}
for program in programs:
    with open(f"{out}/{program}.json") as f:
        for run in json.load(f)["benchmarks"]:
            if run.get("aggregate_name") == "median":
                # A benchmark of a fixed number of iterations names it: "<row>/ours/iterations:20".
                median[re.sub(r"(/iterations:\d+)?(/real_time|/manual_time)?$", "", run["run_name"])] = run

def ms(run):
    return run["real_time"]

def fmt_ms(value):
    return f"{value:.3g} ms" if value < 100 else f"{value:.0f} ms"

rows = []
def add(name, ours_text, baseline_text, ratio, target, holds):
    rows.append((name, ours_text, baseline_text, "-" if ratio is None else f"{ratio:.2f}", target,
                 "not measured" if holds is None else holds if isinstance(holds, str) else "yes" if holds else "no"))

# A row of ours against its baseline (another yardstick of the same work where named): the
# ratio of the median times, and further conditions on ours (text, test) where the target
# has them. A yardstick without a limit is shown without a target.
def timed(row, limit, extra_text="", extra=None, describe=None, name=None, yardstick="baseline"):
    ours, baseline = median.get(row + "/ours"), median.get(row + "/" + yardstick)
    target = "-" if limit is None else f"ratio ≤ {limit:g}{extra_text}"
    if not ours or not baseline:
        return add(name or row, "-", "-", None, target, None)
    ratio = ms(ours) / ms(baseline)
    text = describe or (lambda run: fmt_ms(ms(run)))
    holds = "-" if limit is None else ratio <= limit and (extra is None or extra(ours))
    add(name or row, text(ours), text(baseline), ratio, target, holds)

def with_calls(run):
    calls = run.get("system_calls_per_document")
    return fmt_ms(ms(run)) + ("" if calls is None else f", {calls:.1f} system calls per document")

def rate(run):
    return f"{run['items_per_second'] / 1e6:.1f} M lookups/s"

timed("document run, 1300 bearers", 2, "; system calls per document beside the times", describe=with_calls)
timed("template run, 200 positions", 10)
timed("template run, largest files", 10)
timed("template load, demo files", 20, "; under 50 ms", lambda r: ms(r) < 50)
timed("template load, demo files", None, name="template load, demo files, against parsing the cells",
      yardstick="cells parsed")
timed("template load, largest files", 20, "; under 50 ms", lambda r: ms(r) < 50)
timed("template load, largest files", None, name="template load, largest files, against parsing the cells",
      yardstick="cells parsed")
timed("fee-table lookup", 1.2, "; ≥ 15 M lookups/s", lambda r: r["items_per_second"] >= 15e6, rate)
timed("calculation save, 500 blocks", 2)
timed("calculation load, 500 blocks", 2)
timed("record files, each its own", 1)
timed("record files, one batch", 1)
timed("start-up", 1.5)
timed("start-up", 1.5, name="start-up, against a window with one line of text", yardstick="window with text")
ours, baseline = median.get("office upgrade, 200,000 rows/ours"), median.get("office upgrade, 200,000 rows/baseline")
add("office upgrade, 200,000 rows", fmt_ms(ms(ours)) if ours else "-", fmt_ms(ms(baseline)) if baseline else "-",
    ms(ours) / ms(baseline) if ours and baseline else None, "under 30 s", ms(ours) < 30000 if ours else None)
# Absolute limits on ours, the baseline beside it: the display's idle wait.
def absolute(row, target, holds, text=lambda run: fmt_ms(ms(run))):
    ours, baseline = median.get(row + "/ours"), median.get(row + "/baseline")
    add(row, text(ours) if ours else "-", text(baseline) if baseline else "-", None, target,
        holds(ours) if ours else None)

absolute("idle wait, link message", "under 100 ms from post to dispatch", lambda r: ms(r) < 100)
absolute("idle wait, 50 ms timer late", "under 100 ms late", lambda r: ms(r) < 100)
absolute("idle wait, CPU over 2 s", "under 0.05 CPU s", lambda r: r["cpu_seconds"] < 0.05,
         lambda r: f"{r['cpu_seconds']:.4f} CPU s")
# The filing's rows are judged by the renames each makes (counter rename_calls); the ratio is shown.
def filing(row, target, renames):
    ours, baseline = median.get(row + "/ours"), median.get(row + "/baseline")
    if not ours or not baseline:
        return add(row, "-", "-", None, target, None)
    def text(run):
        calls = round(run["rename_calls"])
        return f"{fmt_ms(ms(run))}, {calls} rename{'' if calls == 1 else 's'}"
    add(row, text(ours), text(baseline), ms(ours) / ms(baseline), target, round(ours["rename_calls"]) == renames)

filing("filing, 1,000 leftovers", "one rename per leftover", 1000)
filing("booking into an order of 5,000 documents", "one rename", 1)
try:
    with open(f"{out}/test-command.time") as f:
        wall, user, system = (float(value) for value in f.read().split())
    minutes = (user + system) / 60
    add("the README's test command on a fresh clone",
        f"{minutes:.1f} CPU-minutes (user {user / 60:.1f}, system {system / 60:.1f}), {wall / 60:.1f} min on 2 cores",
        "-", None, "at most 50 CPU-minutes; under 30 min on 2 cores", minutes <= 50 and wall < 30 * 60)
except FileNotFoundError:
    add("the README's test command on a fresh clone", "not timed (bench.sh --test-command)", "-", None,
        "at most 50 CPU-minutes; under 30 min on 2 cores", None)
ours = median.get("document run, 1300 bearers/ours")
rss = ours.get("peak_rss_MiB") if ours else None
add("memory (peak RSS of the document run)", "-" if rss is None else f"{rss:.1f} MiB", "-", None, "under 64 MiB",
    None if rss is None else rss < 64)

header = ("benchmark", "ours", "baseline", "ratio", "target", "holds")
lines = [f"Measured on {cores} cores, load average {load} at the end; medians of 5 repetitions, "
         "ours and the baseline interleaved.", "",
         "| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
lines += ["| " + " | ".join(row) + " |" for row in rows]
text = "\n".join(lines) + "\n"
print(text, end="")
with open(f"{out}/results.md", "w") as f:
    f.write(text)
PYTHON
