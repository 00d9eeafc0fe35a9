/*
 * Times the engine's smallest costs. Storing a long double into a Real and loading it back are
 * each measured beside a plain long double store and load as their floors. Then a 15 by 15 product
 * goes through MultiplyMatrices, and a ninth power goes through the engine's fdMatrixpower
 * procedure.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "Kelvor.h"

using namespace Kelvor;

namespace {

// Fills the leading n by n block with the digits (7i + 3j) mod 10, using 1-based indices. For
// example, cell (2, 3) gets 23 mod 10 = 3.
void FillDigits(TMatrix& m, int n)
{
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m(i, j) = static_cast<long double>((i * 7 + j * 3) % 10);
}

void BM_RealStore(benchmark::State& state)
{
    long double x = 1.0L / 3.0L;
    for (auto _ : state) {
        Real r(x);
        benchmark::DoNotOptimize(r);
        // The value changes on each pass, so every iteration stores a fresh number instead of one
        // the loop could keep.
        x += 1.0L;
    }
}
BENCHMARK(BM_RealStore);

void BM_RealLoad(benchmark::State& state)
{
    Real r(1.0L / 3.0L);
    for (auto _ : state) {
        benchmark::DoNotOptimize(r);
        long double x = r;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_RealLoad);

// The floors of the two: a long double stored into and loaded from a long
// double place.
void BM_LongDoubleStore(benchmark::State& state)
{
    long double x = 1.0L / 3.0L;
    for (auto _ : state) {
        long double r = x;
        benchmark::DoNotOptimize(r);
        x += 1.0L;
    }
}
BENCHMARK(BM_LongDoubleStore);

void BM_LongDoubleLoad(benchmark::State& state)
{
    long double r = 1.0L / 3.0L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r);
        long double x = r;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_LongDoubleLoad);

void BM_MultiplyMatrices15(benchmark::State& state)
{
    auto a = std::make_unique<TMatrix>();
    auto result = std::make_unique<TMatrix>();
    FillDigits(*a, 15);
    const Integer n = 15;
    for (auto _ : state) {
        // The result block is cleared on each pass before the product is written into it.
        ZeroMatrix(*result, n, n);
        Integer rows = 0, cols = 0;
        MultiplyMatrices(*result, *a, *a, n, n, n, rows, cols);
        benchmark::DoNotOptimize(result->Cells[0]);
    }
}
BENCHMARK(BM_MultiplyMatrices15);

void BM_Matrixpower9Order15(benchmark::State& state)
{
    TKelvor k(nullptr);
    for (int i = 1; i <= 15; ++i)
        for (int j = 1; j <= 15; ++j)
            k.Matrix1(i, j) = i == j ? 0.5L : (i + j) % 3 * 0.01L;
    const TMatrix start = k.Matrix1;
    k.RowNr1 = k.ColNr1 = 15;
    k.MatPower = 9;
    for (auto _ : state) {
        // The operand is restored on each pass, since the procedure leaves its result in Matrix1.
        k.Matrix1 = start;
        k.ExecProcedure(fdMatrixpower);
        benchmark::DoNotOptimize(k.Matrix1.Cells[0]);
    }
}
BENCHMARK(BM_Matrixpower9Order15);

}  // namespace
