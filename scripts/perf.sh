#!/usr/bin/env bash
# Performance figures: builds the optimised tree, runs the engine benchmarks
# and measures the application's start-up to its first shown window and its
# peak memory (headless), and prints one table in Markdown.
#
#   bash scripts/perf.sh [build dir, default build]
#
# Each benchmark is the median of 5 repetitions; start-up and memory are the
# median of 11 fresh processes. Figures depend on the machine and its load.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
bash scripts/install-deps.sh
bash scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DKELVOR_BUILD_APP=ON -DKELVOR_BUILD_BENCH=ON > /dev/null

bench=$(mktemp)
trap 'rm -f "$bench"' EXIT
"$dir/bench/kelvor_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | grep '_median"' > "$bench"
startup=$(QT_QPA_PLATFORM=offscreen "$dir/tools/MeasureStartup" 11 2>/dev/null)

# row <benchmark name> <what it measures> <target>
row() {
  awk -F, -v name="\"$1_median\"" -v what="$2" -v target="$3" '
    $1 == name {
      t = $3; unit = $5
      if (unit == "us") t *= 1000; else if (unit == "ms") t *= 1e6
      shown = t < 1000 ? sprintf("%.1f ns", t) : sprintf("%.1f µs", t / 1000)
      printf "| %s | %s | %s |\n", what, shown, target
      found = 1
    }
    END { if (!found) { print "perf.sh: no result for " name > "/dev/stderr"; exit 1 } }' "$bench"
}
field() { echo "$startup" | awk -v key="$1" '$1 == key { print $3 }'; }

echo "| Measure | Median | Target |"
echo "|---|---|---|"
row BM_RealStore "Real store (long double to six bytes)" "a few ns"
row BM_RealLoad "Real load (six bytes to long double)" "a few ns"
row BM_MultiplyMatrices15 "MultiplyMatrices, order 15" "< 1 ms"
row BM_Matrixpower9Order15 "fdMatrixpower, exponent 9, order 15" "< 1 ms"
row BM_fdDeterminantOrder15 "fdDeterminant, order 15" "< 1 ms"
row BM_ProcedureOrder15/fdInverse "fdInverse, order 15" "< 1 ms"
row BM_ProcedureOrder15/fdHermite "fdHermite, order 15" "< 1 ms"
row BM_ProcedureOrder15/fdLUFactor "fdLUFactor, order 15" "< 1 ms"
row BM_CharEqOrder15 "fdCharEq, order 15" "< 1 ms"
row BM_AdjointOrder15 "fdAdjoint, order 15" "< 1 ms"
row BM_EigenvalueOrder3 "fdEigenvalue, order 3" "< 1 ms"
echo "| Start-up to first shown window (offscreen) | $(field startup_ms) ms | < 300 ms |"
echo "| Peak resident memory at first window | $(field peak_rss_mib) MiB | |"
