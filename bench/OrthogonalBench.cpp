// Q R factors and linear systems at the engine's working order, through the
// entry point. Each iteration restores the operand and its dimensions, since
// the factorization replaces Matrix1 and sets the column count to the rows.
#include <benchmark/benchmark.h>

#include <memory>

#include "Kelvor.h"

using namespace Kelvor;

namespace {

// A regular operand of rows x cols: a dominant diagonal on small integers, so
// every pivot passes the tau test and each entry runs its whole course.
std::unique_ptr<TKelvor> EngineWith(int rows, int cols)
{
    auto k = std::make_unique<TKelvor>(nullptr);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            k->Matrix1(i, j) = i == j ? 40.0L : static_cast<long double>((i * 7 + j * 3) % 10 - 5);
    k->RowNr1 = static_cast<Integer>(rows);
    k->ColNr1 = static_cast<Integer>(cols);
    return k;
}

void BM_Orthogonal(benchmark::State& state, TMatrixProcedure procedure, int rows, int cols)
{
    auto k = EngineWith(rows, cols);
    const TMatrix operand = k->Matrix1;
    for (auto _ : state) {
        k->Matrix1 = operand;
        k->RowNr1 = static_cast<Integer>(rows);
        k->ColNr1 = static_cast<Integer>(cols);
        k->ExecProcedure(procedure);
        if (k->MatError)
            state.SkipWithError("the entry refused the operand");
        benchmark::DoNotOptimize(k->Matrix1.Cells[0]);
        benchmark::DoNotOptimize(k->Vector.Elements[0]);
    }
}
BENCHMARK_CAPTURE(BM_Orthogonal, fdQRFactorOrder15, fdQRFactor, WorkingOrder, WorkingOrder);
// 15 equations in 15 unknowns: the augmented matrix has 16 columns.
BENCHMARK_CAPTURE(BM_Orthogonal, fdSolveOrder15, fdSolve, WorkingOrder, WorkingOrder + 1);
// 30 equations in 15 unknowns, by least squares.
BENCHMARK_CAPTURE(BM_Orthogonal, fdSolveLeastSquares30x15, fdSolve, 2 * WorkingOrder, WorkingOrder + 1);

}  // namespace
