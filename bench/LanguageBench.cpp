// The expression language beside the engine entries it calls: the line's
// cost over the entries' own is the cost of lexing, parsing, moving
// operands into the engine's fields and back, and the line's rollback frame.
#include <benchmark/benchmark.h>

#include <string>

#include "Interpreter.h"
#include "Kelvor.h"
#include "Syntax.h"

using namespace Kelvor;

namespace {

// Drops every result, so the timing covers only interpretation and engine work.
class TNoOutput : public Language::TOutput {
public:
    void MatrixResult(const std::string&, const Language::TValue&) override {}
    void ScalarResult(const std::string&, long double) override {}
    void TextLine(const std::string&) override {}
    void Factors(Language::TFactorization, const Language::TValue&, const Language::TValue&) override {}
    void CharacteristicEquation(const std::vector<long double>&) override {}
    void Eigenvalues(const std::vector<Language::TShownEigenvalue>&) override {}
};

// Digits with a dominant diagonal: invertible, and the same on every run.
Language::TValue Operand(int n, unsigned Seed)
{
    Language::TValue v(n, n);
    // A linear congruential step. The digit is taken from bits 16 and up, modulo 10.
    unsigned state = Seed;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            state = state * 1103515245u + 12345u;
            const long double digit = static_cast<long double>((state >> 16) % 10);
            // The diagonal is at least 10n. Off-diagonal digits in a row sum to at most 9(n-1), so
            // for n = 15 the diagonal is at least 150 against at most 126.
            v(i, j) = i == j ? digit + 10.0L * n : digit;
        }
    return v;
}

// Members are constructed in declaration order. Engine, Workspace and Output therefore exist
// before the Interpreter, which is declared last, receives them.
struct TFixture {
    explicit TFixture(int n) : Interpreter(Engine, Workspace, Output)
    {
        // Seeds 1 and 2 make A and B differ, and each is the same on every run.
        Workspace.Set("A", Operand(n, 1));
        Workspace.Set("B", Operand(n, 2));
    }
    TKelvor Engine{nullptr};
    Language::TWorkspace Workspace;
    TNoOutput Output;
    Language::TInterpreter Interpreter;
};

// The entries read an operand's dimensions from the row and column fields. The dimensions are
// therefore set beside the cells written by StoreInto.
void Load(TMatrix& M, Integer& Rows, Integer& Cols, const Language::TValue& V)
{
    V.StoreInto(M);
    Rows = static_cast<Integer>(V.Rows());
    Cols = static_cast<Integer>(V.Cols());
}

void BM_LineInverseTimesBPlusTranspose(benchmark::State& state)
{
    TFixture f(static_cast<int>(state.range(0)));
    // Each pass reassigns X in the same workspace.
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Interpreter.Run("X = inv(A)*B + A'"));
}
BENCHMARK(BM_LineInverseTimesBPlusTranspose)->Arg(15);

// The same entries called directly, operands loaded as the line loads them.
void BM_EntriesInverseTimesBPlusTranspose(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Language::TValue a = Operand(n, 1), b = Operand(n, 2);
    TKelvor k(nullptr);
    for (auto _ : state) {
        Load(k.Matrix1, k.RowNr1, k.ColNr1, a);
        // The inverse replaces A in Matrix1, which then serves as the product's left operand.
        k.ExecProcedure(fdInverse);
        Load(k.Matrix2, k.RowNr2, k.ColNr2, b);
        k.ExecProcedure(fdMultiplication);
        // The product has the left operand's rows and the right operand's columns, hence RowNr1 by
        // ColNr2.
        const Language::TValue product = Language::TValue::FromMatrix(k.Matrix1, k.RowNr1, k.ColNr2);
        Load(k.Matrix1, k.RowNr1, k.ColNr1, a);
        k.ExecProcedure(fdTranspose);
        const Language::TValue transposed = Language::TValue::FromMatrix(k.Matrix1, k.RowNr1, k.ColNr1);
        // The product and the transpose are loaded back as the two operands of the sum.
        Load(k.Matrix1, k.RowNr1, k.ColNr1, product);
        Load(k.Matrix2, k.RowNr2, k.ColNr2, transposed);
        k.ExecProcedure(fdAddition);
        benchmark::DoNotOptimize(k.Matrix1);
    }
}
BENCHMARK(BM_EntriesInverseTimesBPlusTranspose)->Arg(15);

void BM_LineProductPlusTranspose(benchmark::State& state)
{
    TFixture f(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Interpreter.Run("A*B + A'"));
}
BENCHMARK(BM_LineProductPlusTranspose)->Arg(30);

void BM_EntriesProductPlusTranspose(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Language::TValue a = Operand(n, 1), b = Operand(n, 2);
    TKelvor k(nullptr);
    for (auto _ : state) {
        Load(k.Matrix1, k.RowNr1, k.ColNr1, a);
        Load(k.Matrix2, k.RowNr2, k.ColNr2, b);
        k.ExecProcedure(fdMultiplication);
        const Language::TValue product = Language::TValue::FromMatrix(k.Matrix1, k.RowNr1, k.ColNr2);
        Load(k.Matrix1, k.RowNr1, k.ColNr1, a);
        k.ExecProcedure(fdTranspose);
        const Language::TValue transposed = Language::TValue::FromMatrix(k.Matrix1, k.RowNr1, k.ColNr1);
        Load(k.Matrix1, k.RowNr1, k.ColNr1, product);
        Load(k.Matrix2, k.RowNr2, k.ColNr2, transposed);
        k.ExecProcedure(fdAddition);
        benchmark::DoNotOptimize(k.Matrix1);
    }
}
BENCHMARK(BM_EntriesProductPlusTranspose)->Arg(30);

// A literal of 4,000 characters: rows of signed decimals.
void BM_ParseLongLine(benchmark::State& state)
{
    std::string line = "X = [";
    // Every third entry is negative. Each k with k % 20 == 19 is preceded by "; " instead of a
    // space.
    for (int k = 0; line.size() < 3970; ++k)
        line += (k % 20 == 19 ? "; " : " ") + std::string(k % 3 == 0 ? "-" : "") + std::to_string(k) + ".125e-1";
    // The loop stops once the line reaches 3970 characters, and no entry adds more than about a
    // dozen. The space padding up to 3999 is therefore never negative, and the closing "]" makes
    // exactly 4000 characters.
    line += std::string(3999 - line.size(), ' ') + "]";
    // Records the length beside the timing.
    state.counters["characters"] = static_cast<double>(line.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(Language::Parse(line));
}
BENCHMARK(BM_ParseLongLine)->Unit(benchmark::kMicrosecond);

}  // namespace
