#!/usr/bin/env bash
# Builds the benchmarks in release mode (the main job's tree: optimised, with the debug
# information a profiler needs), runs each at full size (ours and the baseline
# interleaved, median of 5 repetitions) and prints the table of ratios against their
# targets; the table is also written to build/bench/results.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

dir=build
out=$dir/bench
programs=(qv_bench_documents qv_bench_template qv_bench_store qv_bench_record_files qv_bench_startup)
generator=()
command -v ninja >/dev/null && [ ! -f "$dir/CMakeCache.txt" ] && generator=(-G Ninja)
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target "${programs[@]}"

mkdir -p "$out"
for program in "${programs[@]}"; do
  echo "Running $program ..." >&2
  "$dir/bench/$program" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/$program.json"
done

python3 - "$out" "$(nproc)" "${programs[@]}" <<'PYTHON'
import json, sys

out, cores, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
median = {}
for program in programs:
    with open(f"{out}/{program}.json") as f:
        for run in json.load(f)["benchmarks"]:
            if run.get("aggregate_name") == "median":
                median[run["run_name"].removesuffix("/real_time").removesuffix("/manual_time")] = run

def ms(run):
    return run["real_time"] if run else None

def pair(row):
    return median.get(row + "/ours"), median.get(row + "/baseline")

def fmt_ms(value):
    return "-" if value is None else f"{value:.3g} ms" if value < 100 else f"{value:.0f} ms"

rows = []
def add(name, ours_text, baseline_text, ratio, target, holds):
    rows.append((name, ours_text, baseline_text, "-" if ratio is None else f"{ratio:.2f}", target,
                 "not measured" if holds is None else "yes" if holds else "no"))

def timed(row, limit, extra=None, extra_text=""):
    ours, baseline = pair(row)
    ratio = ms(ours) / ms(baseline) if ours and baseline else None
    holds = None if ratio is None else ratio <= limit and (extra is None or extra(ours))
    add(row, fmt_ms(ms(ours)), fmt_ms(ms(baseline)), ratio, f"ratio ≤ {limit:g}{extra_text}", holds)

timed("document run", 5, lambda r: r["real_time"] < 1000, "; under 1 s")
timed("template run", 10)
timed("template load", 20, lambda r: r["real_time"] < 50, "; under 50 ms")
ours, baseline = pair("fee-table lookup")
if ours and baseline:
    rate = ours["items_per_second"]
    ratio = ms(ours) / ms(baseline)
    add("fee-table lookup", f"{rate / 1e6:.1f} M lookups/s", f"{baseline['items_per_second'] / 1e6:.0f} M/s", ratio,
        "≥ 10 M lookups/s; ratio ≤ 10", rate >= 1e7 and ratio <= 10)
else:
    add("fee-table lookup", "-", "-", None, "≥ 10 M lookups/s; ratio ≤ 10", None)
ours, baseline = pair("calculation save and load")
if ours and baseline:
    ratio = ms(ours) / ms(baseline)
    add("calculation save and load", f"save {ours['save_ms']:.2f} ms, load {ours['load_ms']:.2f} ms",
        f"save {baseline['save_ms']:.2f} ms, load {baseline['load_ms']:.2f} ms", ratio,
        "ratio ≤ 3; under 20 ms each way", ratio <= 3 and ours["save_ms"] < 20 and ours["load_ms"] < 20)
else:
    add("calculation save and load", "-", "-", None, "ratio ≤ 3; under 20 ms each way", None)
timed("record files", 1)
timed("start-up", 1.5)
ours, _ = pair("document run")
rss = ours.get("peak_rss_MiB") if ours else None
add("memory (peak RSS of the document run)", "-" if rss is None else f"{rss:.1f} MiB", "-", None, "under 64 MiB",
    None if rss is None else rss < 64)

header = ("benchmark", "ours", "baseline", "ratio", "target", "holds")
lines = [f"Measured on {cores} cores; medians of 5 repetitions, ours and the baseline interleaved.", "",
         "| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
lines += ["| " + " | ".join(row) + " |" for row in rows]
text = "\n".join(lines) + "\n"
print(text, end="")
with open(f"{out}/results.md", "w") as f:
    f.write(text)
PYTHON
