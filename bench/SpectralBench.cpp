/*
 * Times the engine's spectral routines: the characteristic equation and adjoint at order 15 on a
 * matrix whose powers shrink, and eigenvalues and eigenvectors on a dense general matrix. Each
 * case fills Matrix1 and the dimension fields once, then repeats one call and passes a result to
 * DoNotOptimize so the call is kept.
 */
#include <benchmark/benchmark.h>

#include "Kelvor.h"

using namespace Kelvor;

namespace {

// An order-15 matrix whose powers shrink: a dominant half on the diagonal
// and small off-diagonal entries, so no power comes near the Real limit.
void FillShrinking(TKelvor& k, int n)
{
    // Off-diagonal entries are at most 9 x 0.003 = 0.027, so each row's absolute sum stays below
    // 0.5 + 14 x 0.027 = 0.878; for (1, 2), (7 + 6) % 10 = 3 gives 0.009.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            k.Matrix1(i, j) = i == j ? 0.5L : ((i * 7 + j * 3) % 10) * 0.003L;
    // The entry points take the order in use from RowNr1 and ColNr1.
    k.RowNr1 = k.ColNr1 = static_cast<Integer>(n);
}

void BM_CharEqOrder15(benchmark::State& state)
{
    TKelvor k(nullptr);
    FillShrinking(k, 15);
    for (auto _ : state) {
        // fdCharEq only reads Matrix1, so every pass starts from the same matrix without a reset.
        k.ExecProcedure(fdCharEq);
        benchmark::DoNotOptimize(k.Vector.Elements[14]);
    }
}
BENCHMARK(BM_CharEqOrder15)->Unit(benchmark::kMicrosecond);

void BM_AdjointOrder15(benchmark::State& state)
{
    TKelvor k(nullptr);
    FillShrinking(k, 15);
    const TMatrix start = k.Matrix1;
    for (auto _ : state) {
        // fdAdjoint replaces Matrix1, so each pass restores the start matrix first; the copy is
        // timed too.
        k.Matrix1 = start;
        k.ExecProcedure(fdAdjoint);
        benchmark::DoNotOptimize(k.Matrix1.Cells[0]);
    }
}
BENCHMARK(BM_AdjointOrder15)->Unit(benchmark::kMicrosecond);

void BM_EigenvalueOrder3(benchmark::State& state)
{
    TKelvor k(nullptr);
    // Order 3 takes the closed forms, which leave the values in Eigen rather than Spectrum.
    const long double rows[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            k.Matrix1(i, j) = rows[i - 1][j - 1];
    k.RowNr1 = k.ColNr1 = 3;
    for (auto _ : state) {
        k.ExecProcedure(fdEigenvalue);
        benchmark::DoNotOptimize(k.Eigen.Roots[0]);
    }
}
BENCHMARK(BM_EigenvalueOrder3)->Unit(benchmark::kMicrosecond);

// A dense order-15 matrix without symmetry: real eigenvalues and complex
// pairs, as a general matrix has them.
void FillGeneral(TKelvor& k, int n)
{
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            k.Matrix1(i, j) = static_cast<long double>((i * 7 + j * 13) % 17) - 8.0L;
    k.RowNr1 = k.ColNr1 = static_cast<Integer>(n);
}

void BM_EigenvalueOrder15(benchmark::State& state)
{
    TKelvor k(nullptr);
    FillGeneral(k, 15);
    for (auto _ : state) {
        k.ExecProcedure(fdEigenvalue);
        benchmark::DoNotOptimize(k.Spectrum.Elements[14]);
    }
}
BENCHMARK(BM_EigenvalueOrder15)->Unit(benchmark::kMicrosecond);

void BM_EigenvectorOrder15(benchmark::State& state)
{
    TKelvor k(nullptr);
    FillGeneral(k, 15);
    for (auto _ : state) {
        k.ExecProcedure(fdEigenvector);
        benchmark::DoNotOptimize(k.Matrix2.Cells[0]);
    }
}
BENCHMARK(BM_EigenvectorOrder15)->Unit(benchmark::kMicrosecond);

void BM_EigenvalueOrder30(benchmark::State& state)
{
    TKelvor k(nullptr);
    FillGeneral(k, 30);
    for (auto _ : state) {
        k.ExecProcedure(fdEigenvalue);
        benchmark::DoNotOptimize(k.Spectrum.Elements[29]);
    }
}
BENCHMARK(BM_EigenvalueOrder30)->Unit(benchmark::kMicrosecond);

// The entry stops at order 15; the routine itself takes every order.
void BM_EigenvectorOrder30(benchmark::State& state)
{
    TKelvor k(nullptr);
    FillGeneral(k, 30);
    Integer count = 0;
    for (auto _ : state) {
        // Matrix1 is only read; Matrix2, Spectrum and count are overwritten on each pass.
        benchmark::DoNotOptimize(Eigensystem(k.Matrix1, k.RowNr1, k.Spectrum, k.Matrix2, count));
        benchmark::DoNotOptimize(k.Matrix2.Cells[0]);
    }
}
BENCHMARK(BM_EigenvectorOrder30)->Unit(benchmark::kMicrosecond);

}  // namespace
