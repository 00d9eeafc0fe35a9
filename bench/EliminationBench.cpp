// The elimination entries at the engine's working order, through the entry
// points. Each iteration restores the operand, since every one of these
// entries reduces or replaces Matrix1.
#include <benchmark/benchmark.h>

#include <memory>

#include "Kelvor.h"

using namespace Kelvor;

namespace {

// A regular operand with a dominant diagonal: no row interchange, so the LU
// entry factors it rather than refusing it, and every entry runs its whole
// course.
std::unique_ptr<TKelvor> EngineOfOrder15()
{
    auto k = std::make_unique<TKelvor>(nullptr);
    for (int i = 1; i <= WorkingOrder; ++i)
        for (int j = 1; j <= WorkingOrder; ++j)
            k->Matrix1(i, j) = i == j ? 40.0L : static_cast<long double>((i * 7 + j * 3) % 10 - 5);
    k->RowNr1 = k->ColNr1 = WorkingOrder;
    return k;
}

void BM_fdDeterminantOrder15(benchmark::State& state)
{
    auto k = EngineOfOrder15();
    const TMatrix operand = k->Matrix1;
    for (auto _ : state) {
        k->Matrix1 = operand;
        benchmark::DoNotOptimize(k->ExecFunction(fdDeterminant));
    }
}
BENCHMARK(BM_fdDeterminantOrder15);

void BM_ProcedureOrder15(benchmark::State& state, TMatrixProcedure procedure)
{
    auto k = EngineOfOrder15();
    const TMatrix operand = k->Matrix1;
    for (auto _ : state) {
        k->Matrix1 = operand;
        k->ExecProcedure(procedure);
        if (k->MatError)
            state.SkipWithError("the entry refused the operand");
        benchmark::DoNotOptimize(k->Matrix1.Cells[0]);
    }
}
BENCHMARK_CAPTURE(BM_ProcedureOrder15, fdInverse, fdInverse);
BENCHMARK_CAPTURE(BM_ProcedureOrder15, fdHermite, fdHermite);
BENCHMARK_CAPTURE(BM_ProcedureOrder15, fdLUFactor, fdLUFactor);

}  // namespace
