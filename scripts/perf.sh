#!/usr/bin/env bash
# Performance figures: builds the optimised tree, runs the engine benchmarks
# and measures the application's start-up to its first shown window and its
# peak memory (headless), and prints one table in Markdown.
#
#   bash scripts/perf.sh [build dir, default build]
#   bash scripts/perf.sh --engine [build dir]   # engine table only, no app
#
# The second table sets each entry beside its floor (the same loops in plain
# long double, bench/Floors.cpp) at orders 3, 8 and 15, on an integer and a
# real operand, with the ratio engine / floor and the worst ratio at order 15.
#
# Each benchmark is the median of 5 repetitions; start-up and memory are the
# median of 11 fresh processes. Figures depend on the machine and its load.
set -euo pipefail
cd "$(dirname "$0")/.."
engine_only=0
if [ "${1:-}" = --engine ]; then
  engine_only=1
  shift
fi
dir=${1:-build}
if [ "$engine_only" = 1 ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKELVOR_BUILD_APP=OFF -DKELVOR_BUILD_BENCH=ON > /dev/null
  cmake --build "$dir" -j2 --target kelvor_bench > /dev/null
else
  bash scripts/install-deps.sh
  bash scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DKELVOR_BUILD_APP=ON -DKELVOR_BUILD_BENCH=ON > /dev/null
fi

bench=$(mktemp)
trap 'rm -f "$bench"' EXIT
"$dir/bench/kelvor_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | grep '_median"' > "$bench"

# The entries beside their floors: times in µs, ratio engine / floor.
entries() {
  awk -F, '
    function us(t, unit) { return unit == "ns" ? t / 1000 : unit == "ms" ? t * 1000 : t }
    {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      n = split(name, p, "/")
      if (n != 4 || (p[1] != "BM_Engine" && p[1] != "BM_Floor")) next
      key = p[2] "/" p[4]
      if (!(key in seen)) { seen[key] = 1; order[++rows] = key }
      t[p[1], key, p[3]] = us($3, $5)
    }
    END {
      print "| Entry | Operand | 3: engine | floor | ratio | 8: engine | floor | ratio | 15: engine | floor | ratio |"
      print "|---|---|---|---|---|---|---|---|---|---|---|"
      worst = 0
      for (r = 1; r <= rows; ++r) {
        split(order[r], k, "/")
        line = "| " k[1] " | " k[2]
        for (o = 3; o <= 15; o += (o == 3 ? 5 : 7)) {
          e = t["BM_Engine", order[r], o]; f = t["BM_Floor", order[r], o]
          ratio = f > 0 ? e / f : 0
          line = line sprintf(" | %.2f µs | %.2f µs | %.2f", e, f, ratio)
          if (o == 15 && ratio > worst) { worst = ratio; worstName = order[r] }
        }
        print line " |"
      }
      printf "\nWorst ratio at order 15: %.2f (%s).\n", worst, worstName
    }' "$bench"
}

if [ "$engine_only" = 1 ]; then
  entries
  exit 0
fi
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
row BM_LongDoubleStore "long double store (its floor)" ""
row BM_LongDoubleLoad "long double load (its floor)" ""
row BM_MultiplyMatrices15 "MultiplyMatrices, order 15" "< 1 ms"
row BM_Matrixpower9Order15 "fdMatrixpower, exponent 9, order 15" "< 1 ms"
row BM_fdDeterminantOrder15 "fdDeterminant, order 15" "< 1 ms"
row BM_ProcedureOrder15/fdInverse "fdInverse, order 15" "< 1 ms"
row BM_ProcedureOrder15/fdHermite "fdHermite, order 15" "< 1 ms"
row BM_ProcedureOrder15/fdLUFactor "fdLUFactor, order 15" "< 1 ms"
row BM_CharEqOrder15 "fdCharEq, order 15" "< 1 ms"
row BM_AdjointOrder15 "fdAdjoint, order 15" "< 1 ms"
row BM_EigenvalueOrder3 "fdEigenvalue, order 3" "< 1 ms"
row BM_EigenvalueOrder15 "fdEigenvalue, order 15" "< 1 ms"
row BM_EigenvectorOrder15 "fdEigenvector, order 15" "< 1 ms"
row BM_EigenvalueOrder30 "fdEigenvalue, order 30" ""
row BM_EigenvectorOrder30 "Eigensystem, order 30" ""
echo "| Start-up to first shown window (offscreen) | $(field startup_ms) ms | < 300 ms |"
echo "| Peak resident memory at first window | $(field peak_rss_mib) MiB | |"
echo
entries
