// Every elimination, product, spectral and orthogonal entry beside its floor (the same
// loops in plain long double, Floors.cpp) at orders 3, 8 and 15, on an
// integer and on a real operand: one run gives engine, floor and their ratio
// (scripts/perf.sh prints the table). Names are
// BM_Engine/<entry>/<order>/<int|real> and BM_Floor/<entry>/<order>/<int|real>.
//
// Each iteration of either side restores the operand's leading block, since
// most entries reduce or replace it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "Floors.h"
#include "Kelvor.h"

using namespace Kelvor;

namespace {

// Both operands have a dominant diagonal: no interchange, so the LU entry
// factors rather than refuses and every entry runs its whole course. The
// integer one keeps every power of order 15 and the characteristic
// coefficients inside the six-byte range; the real one has no short binary
// fractions, so every product and sum rounds.
long double Element(bool real, int i, int j)
{
    if (real)
        return i == j ? 0.5L : ((i * 7 + j * 3) % 10) * 0.003L;
    return i == j ? 40.0L : static_cast<long double>((i * 7 + j * 3) % 10 - 5);
}

struct TOperand {
    TMatrix Matrix{};
    Floors::TPlain Plain{};
};

std::unique_ptr<TOperand> MakeOperand(bool real, int n)
{
    auto o = std::make_unique<TOperand>();
    // A column more for the right-hand side of a system.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n + 1; ++j) {
            o->Matrix(i, j) = Element(real, i, j);
            o->Plain[i - 1][j - 1] = o->Matrix(i, j);  // the same values, as stored
        }
    return o;
}

enum class TEntry {
    Determinant,
    Rank,
    Gauss,
    Hermite,
    Inverse,
    LUFactor,
    Multiplication,
    Matrixpower,
    CharEq,
    Adjoint,
    Solve,
    QRFactor
};

struct TEntryInfo {
    TEntry Entry;
    const char* Name;
};

constexpr TEntryInfo Entries[] = {
    {TEntry::Determinant, "fdDeterminant"},
    {TEntry::Rank, "fdRank"},
    {TEntry::Gauss, "fdGauss"},
    {TEntry::Hermite, "fdHermite"},
    {TEntry::Inverse, "fdInverse"},
    {TEntry::LUFactor, "fdLUFactor"},
    {TEntry::Multiplication, "fdMultiplication"},
    {TEntry::Matrixpower, "fdMatrixpower"},
    {TEntry::CharEq, "fdCharEq"},
    {TEntry::Adjoint, "fdAdjoint"},
    {TEntry::Solve, "fdSolve"},
    {TEntry::QRFactor, "fdQRFactor"},
};

constexpr int Exponent = 9;  // fdMatrixpower's

void RunEngine(benchmark::State& state, TEntry entry, int n, bool real)
{
    const auto operand = MakeOperand(real, n);
    auto k = std::make_unique<TKelvor>(nullptr);
    k->Matrix1 = operand->Matrix;
    k->Matrix2 = operand->Matrix;
    k->MatPower = Exponent;
    const Integer order = static_cast<Integer>(n);
    for (auto _ : state) {
        for (int i = 1; i <= n; ++i)
            std::memcpy(&k->Matrix1(i, 1), &operand->Matrix(i, 1), (n + 1) * sizeof(Real));
        k->RowNr1 = k->ColNr1 = k->RowNr2 = k->ColNr2 = order;
        if (entry == TEntry::Solve)
            k->ColNr1 = static_cast<Integer>(n + 1);
        switch (entry) {
        case TEntry::Determinant: benchmark::DoNotOptimize(k->ExecFunction(fdDeterminant)); break;
        case TEntry::Rank: benchmark::DoNotOptimize(k->ExecFunction(fdRank)); break;
        case TEntry::Gauss: k->ExecProcedure(fdGauss); break;
        case TEntry::Hermite: k->ExecProcedure(fdHermite); break;
        case TEntry::Inverse: k->ExecProcedure(fdInverse); break;
        case TEntry::LUFactor: k->ExecProcedure(fdLUFactor); break;
        case TEntry::Multiplication: k->ExecProcedure(fdMultiplication); break;
        case TEntry::Matrixpower: k->ExecProcedure(fdMatrixpower); break;
        case TEntry::CharEq: k->ExecProcedure(fdCharEq); break;
        case TEntry::Adjoint: k->ExecProcedure(fdAdjoint); break;
        case TEntry::Solve: k->ExecProcedure(fdSolve); break;
        case TEntry::QRFactor: k->ExecProcedure(fdQRFactor); break;
        }
        if (k->MatError)
            state.SkipWithError("the entry refused the operand");
        benchmark::DoNotOptimize(k->Matrix1.Cells[0]);
        benchmark::DoNotOptimize(k->Vector.Elements[0]);
    }
}

void RunFloor(benchmark::State& state, TEntry entry, int n, bool real)
{
    const auto operand = MakeOperand(real, n);
    auto work = std::make_unique<TOperand>();
    Floors::TPlain& a = work->Plain;
    auto other = std::make_unique<Floors::TPlain[]>(2);
    long double c[Floors::Size];
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            std::memcpy(a[i], operand->Plain[i], (n + 1) * sizeof(long double));
        bool ok = true;
        switch (entry) {
        case TEntry::Determinant: benchmark::DoNotOptimize(Floors::Determinant(a, n)); break;
        case TEntry::Rank: benchmark::DoNotOptimize(Floors::Rank(a, n)); break;
        case TEntry::Gauss: Floors::Gauss(a, n); break;
        case TEntry::Hermite: Floors::Hermite(a, n); break;
        case TEntry::Inverse: ok = Floors::Inverse(a, n); break;
        case TEntry::LUFactor: ok = Floors::LUFactor(a, other[0], other[1], n); break;
        case TEntry::Multiplication: Floors::Multiply(other[0], a, operand->Plain, n); break;
        case TEntry::Matrixpower: Floors::Power(a, n, Exponent); break;
        case TEntry::CharEq: Floors::CharEq(a, c, n); break;
        case TEntry::Adjoint: Floors::Adjoint(a, n); break;
        case TEntry::Solve: ok = Floors::Solve(a, c, n); break;
        case TEntry::QRFactor: Floors::QRFactor(a, other[0], n); break;
        }
        if (!ok)
            state.SkipWithError("the floor refused the operand");
        benchmark::DoNotOptimize(a[0][0]);
        benchmark::DoNotOptimize(other[0][0][0]);
        benchmark::DoNotOptimize(c[0]);
        benchmark::ClobberMemory();
    }
}

const bool Registered = [] {
    for (const TEntryInfo& e : Entries)
        for (int n : {3, 8, 15})
            for (bool real : {false, true}) {
                const std::string tail =
                    std::string("/") + e.Name + "/" + std::to_string(n) + (real ? "/real" : "/int");
                benchmark::RegisterBenchmark(("BM_Engine" + tail).c_str(), RunEngine, e.Entry, n, real);
                benchmark::RegisterBenchmark(("BM_Floor" + tail).c_str(), RunFloor, e.Entry, n, real);
            }
    return true;
}();

}  // namespace
