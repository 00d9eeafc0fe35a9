// The exact routines at the orders that matter: a random 0..9 integer
// matrix of orders 15 and 30, and the Hilbert matrix of order 30, whose
// inverse has integers beyond the six-byte range. Each benchmark reports
// the process's peak resident memory so far (run one filter at a time to
// read each one's own peak).
#include <benchmark/benchmark.h>

#include <random>
#include <sys/resource.h>

#include "ExactRoutines.h"

using namespace Exact;

namespace {

TRationalMatrix RandomDigits(int n)
{
    std::mt19937 generator(1234);
    TRationalMatrix m(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m.Set(i, j, static_cast<std::int64_t>(generator() % 10));
    return m;
}

void ReportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ExactInverse(benchmark::State& state, const TRationalMatrix& a)
{
    for (auto _ : state) {
        TRationalMatrix inverse;
        if (Inverse(a, inverse) != TStatus::Done)
            state.SkipWithError("the matrix is singular");
        benchmark::DoNotOptimize(inverse.Raw());
    }
    ReportPeakMemory(state);
}

void BM_ExactDeterminant(benchmark::State& state, const TRationalMatrix& a)
{
    for (auto _ : state) {
        TRational det;
        Determinant(a, det);
        benchmark::DoNotOptimize(det.Raw());
    }
    ReportPeakMemory(state);
}

// An observer that keeps nothing: the cost of the written-out elimination
// that runs when a host shows the steps.
class TIgnoredSteps : public TEliminationObserver {
public:
    void Interchange(int, int) override {}
    void RowUpdate(int, const TRational&, int) override {}
    void Scaling(int, const TRational&) override {}
    void ColumnFinished(int, const TRationalMatrix&) override {}
    void NoPivot(int, const TRationalMatrix&) override {}
};

void BM_ExactInverseWithSteps(benchmark::State& state, const TRationalMatrix& a)
{
    TIgnoredSteps steps;
    for (auto _ : state) {
        TRationalMatrix inverse;
        if (Inverse(a, inverse, &steps) != TStatus::Done)
            state.SkipWithError("the matrix is singular");
        benchmark::DoNotOptimize(inverse.Raw());
    }
    ReportPeakMemory(state);
}

const TRationalMatrix Digits15 = RandomDigits(15);
const TRationalMatrix Digits30 = RandomDigits(30);
const TRationalMatrix Hilbert30 = HilbertMatrix(30);

}  // namespace

BENCHMARK_CAPTURE(BM_ExactInverse, Digits15, Digits15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExactInverse, Digits30, Digits30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExactInverse, Hilbert30, Hilbert30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExactInverseWithSteps, Digits30, Digits30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExactInverseWithSteps, Hilbert30, Hilbert30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExactDeterminant, Digits15, Digits15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExactDeterminant, Digits30, Digits30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExactDeterminant, Hilbert30, Hilbert30)->Unit(benchmark::kMillisecond);
