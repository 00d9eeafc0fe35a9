// The engine against the reference path (ReferenceEngine.cpp): every entry
// and routine that runs on working copies, on a few hundred random states,
// must leave every field, result and raised error exactly as the
// straightforward six-byte loops do.
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <optional>
#include <random>

#include "EngineFields.h"
#include "Kelvor.h"
#include "ReferenceEngine.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

// Random states: small integers (exact zero pivots, singular and rank
// deficient blocks), sevenths (every product rounds), rounding residues,
// huge values that overflow the six-byte range on the way, and zeros with
// stray bytes, which load as 0 and must come back as they were wherever the
// routines only move them.
class TRandomStates {
public:
    // The seed alone fixes the sequence, so every run draws the same states and a failing state
    // number can be replayed.
    explicit TRandomStates(unsigned seed) : FRandom(seed) {}

    // Flavour 0 draws only cases 0 to 3 (small integers and exact zeros), which favours zero
    // pivots and singular blocks. Flavours 1 and 2 draw all ten cases. Only flavour 2 turns case 7
    // into multiples of 1e30; a product of two of them, up to 8.1e61, lies far beyond the six-byte
    // range.
    Real Element(int flavour)
    {
        switch (Pick(0, flavour == 0 ? 3 : 9)) {
        case 0:
        case 1: return static_cast<long double>(Pick(-4, 4));
        case 2: return Real();
        case 3: return static_cast<long double>(Pick(-9, 9));
        case 4:
        case 5: return static_cast<long double>(Pick(-1000, 1000)) / 7.0L;
        case 6: return static_cast<long double>(Pick(-9, 9)) * 1e-12L;
        case 7:
            if (flavour == 2)
                return static_cast<long double>(Pick(-9, 9)) * 1e30L;
            return static_cast<long double>(Pick(-99, 99)) / 3.0L;
        case 8: {
            // Byte 0 is never written, so the exponent stays 0 while bytes 1 to 5 get random
            // values.
            std::array<std::uint8_t, 6> bytes{};
            for (std::size_t b = 1; b < bytes.size(); ++b)
                bytes[b] = static_cast<std::uint8_t>(Pick(0, 255));
            return Real::FromBytes(bytes);  // exponent 0: a zero with stray bytes
        }
        default: return static_cast<long double>(Pick(1, 50));
        }
    }

    // One draw in 21 takes a dimension from -2 to 30, so zero, negative and full-size blocks
    // appear. The rest fall between 1 and 16.
    Integer Dimension() { return static_cast<Integer>(Pick(0, 20) == 0 ? Pick(-2, 30) : Pick(1, 16)); }

    // Both matrices whole (the routines must leave what lies outside their
    // blocks alone), a square block for most states, sometimes repeated rows.
    std::unique_ptr<TKelvorFields> State()
    {
        auto k = std::make_unique<TKelvorFields>();
        // One flavour per state, so all elements of a state come from the same mix.
        const int flavour = Pick(0, 2);
        // Every cell of both matrices is filled, including those outside the blocks, so any write
        // outside a block shows up as a byte difference.
        for (TMatrix* m : {&k->Matrix1, &k->Matrix2})
            for (Real& cell : m->Cells)
                cell = Element(flavour);
        for (Real& v : k->Vector.Elements)
            v = Element(flavour);
        k->RowNr1 = Dimension();
        // Each dimension repeats the previous one in three draws of four. Most states therefore
        // have RowNr1 = ColNr1 = RowNr2 = ColNr2: square blocks with shapes fit for
        // multiplication. The fourth draw gives non-square or mismatched shapes.
        k->ColNr1 = Pick(0, 3) == 0 ? Dimension() : k->RowNr1;
        k->RowNr2 = Pick(0, 3) == 0 ? Dimension() : k->ColNr1;
        k->ColNr2 = Pick(0, 3) == 0 ? Dimension() : k->RowNr2;
        // Negative and zero powers are included.
        k->MatPower = static_cast<Integer>(Pick(-2, 12));
        k->MatError = Pick(0, 1) == 1;
        // In one state of four with at least 3 rows, the last row of the block becomes a copy of
        // row 1 across all MaxDim columns, so the block is rank deficient.
        if (Pick(0, 3) == 0 && k->RowNr1 >= 3)
            for (int j = 1; j <= MaxDim; ++j)
                k->Matrix1(k->RowNr1, j) = k->Matrix1(1, j);
        return k;
    }

    // Both bounds are inclusive. A fresh distribution is built on each call, but every draw
    // advances the one shared engine.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }

private:
    std::mt19937 FRandom;
};

// What a call leaves: the fields, the result and the error it raised.
struct TOutcome {
    std::unique_ptr<TKelvorFields> Fields;
    // This stays all zero bytes when the call threw.
    std::array<std::uint8_t, 6> Result{};
    // This is empty when the call returned normally.
    std::optional<EFloatingPointError::TKind> Error;
};

// Each call gets its own copy of start, so the engine and the reference never see each other's
// writes. Only an EFloatingPointError is caught and recorded by kind. Any other exception escapes
// the test.
template <typename TCall>
TOutcome Outcome(const TKelvorFields& start, TCall call)
{
    TOutcome o;
    o.Fields = std::make_unique<TKelvorFields>(start);
    try {
        o.Result = call(*o.Fields).Bytes();
    } catch (const EFloatingPointError& e) {
        o.Error = e.Kind();
    }
    return o;
}

void ExpectSameOutcome(const TOutcome& engine, const TOutcome& reference, const TKelvorFields& start)
{
    // The kinds are compared only when both sides raised. A mismatch in whether an error was
    // raised at all is reported here.
    EXPECT_EQ(engine.Error.has_value(), reference.Error.has_value());
    if (engine.Error && reference.Error) {
        EXPECT_EQ(*engine.Error, *reference.Error);
    }
    if (reference.Error)
        ExpectSameFields(*reference.Fields, start);  // all or nothing
    ExpectSameFields(*engine.Fields, *reference.Fields);
    EXPECT_EQ(engine.Result, reference.Result);
}

constexpr int States = 300;

// When Function is set, ExecFunction runs and Procedure is ignored. The function cases carry
// fdInverse only to feed the seed.
struct TEntryCase {
    const char* Name;
    std::optional<TMatrixFunction> Function;
    TMatrixProcedure Procedure;
};

// This lets gtest name the parameter in failure messages instead of printing its bytes.
void PrintTo(const TEntryCase& c, std::ostream* os)
{
    *os << c.Name;
}

class EntryEquivalence : public testing::TestWithParam<TEntryCase> {};

TEST_P(EntryEquivalence, GivesTheReferenceFieldsResultAndErrors)
{
    const TEntryCase& c = GetParam();
    // The seed depends on both members, so function cases that share fdInverse still get different
    // seeds for different function values.
    TRandomStates random(20240 + c.Procedure + (c.Function ? 100 * (*c.Function + 1) : 0));
    int errors = 0;
    for (int s = 0; s < States; ++s) {
        const auto start = random.State();
        // The engine runs in a TKelvor built from the fields. Its fields are copied back into f
        // both on return and before the rethrow, so Outcome sees what the engine left even after
        // an error.
        const TOutcome engine = Outcome(*start, [&](TKelvorFields& f) {
            TKelvor k(nullptr);
            // The cast makes the assignment copy only the TKelvorFields part of k.
            static_cast<TKelvorFields&>(k) = f;
            Real r;
            try {
                if (c.Function)
                    r = k.ExecFunction(*c.Function);
                else
                    k.ExecProcedure(c.Procedure);
            } catch (...) {
                // Without this copy, f would still hold start after an error, and the
                // all-or-nothing check would pass regardless of what the engine did.
                f = k;
                throw;
            }
            f = k;
            return r;
        });
        // The reference works on f directly. For procedures it returns a zero Real, so both
        // results compare as zero bytes.
        const TOutcome reference = Outcome(*start, [&](TKelvorFields& f) {
            if (c.Function)
                return Reference::ExecFunction(f, *c.Function);
            Reference::ExecProcedure(f, c.Procedure);
            return Real();
        });
        SCOPED_TRACE(testing::Message() << c.Name << ", state " << s);
        ExpectSameOutcome(engine, reference, *start);
        errors += reference.Error.has_value();
        // The loop stops at the first failing state rather than reporting the same fault for up to
        // 300 states.
        if (HasFailure())
            return;
    }
    // The huge values must have driven some calls into the overflow.
    if (c.Function != fdDeterminant && c.Function != fdRank && c.Procedure != fdGauss &&
        c.Procedure != fdHermite)
        return;
    // Only determinant, rank, Gauss and Hermite must meet an error somewhere in the 300 states.
    // The other entries return before this check.
    EXPECT_GT(errors, 0) << "no state raised an error";
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryEquivalence,
                         testing::Values(TEntryCase{"fdDeterminant", fdDeterminant, fdInverse},
                                         TEntryCase{"fdRank", fdRank, fdInverse},
                                         TEntryCase{"fdDotproduct", fdDotproduct, fdInverse},
                                         TEntryCase{"fdInverse", std::nullopt, fdInverse},
                                         TEntryCase{"fdGauss", std::nullopt, fdGauss},
                                         TEntryCase{"fdHermite", std::nullopt, fdHermite},
                                         TEntryCase{"fdLUFactor", std::nullopt, fdLUFactor},
                                         TEntryCase{"fdMultiplication", std::nullopt, fdMultiplication},
                                         TEntryCase{"fdMatrixpower", std::nullopt, fdMatrixpower},
                                         TEntryCase{"fdCharEq", std::nullopt, fdCharEq},
                                         TEntryCase{"fdAdjoint", std::nullopt, fdAdjoint}),
                         [](const testing::TestParamInfo<TEntryCase>& info) {
                             // Test names become, for example,
                             // Entries/EntryEquivalence.GivesTheReferenceFieldsResultAndErrors/fdGauss.
                             return std::string(info.param.Name);
                         });

// The free routines themselves, with every shape a caller may pass: blocks
// not square, dimensions of 0, below 0 and up to the container, and the work
// matrices' contents.
TEST(RoutineEquivalence, FreeRoutinesGiveTheReferenceMatrices)
{
    // This uses its own fixed seed, separate from the entry cases.
    TRandomStates random(7);
    for (int s = 0; s < States; ++s) {
        const auto start = random.State();
        // The dimensions come straight from the random state and are captured by reference. Zero,
        // negative and non-square shapes reach the routines with no entry in between to refuse
        // them.
        const Integer rows = start->RowNr1;
        const Integer cols = start->ColNr1;
        const Integer power = start->MatPower;
        using TRoutine = std::function<Real(TKelvorFields&)>;
        // Each pair holds the engine routine first and the reference second. Both return a Real so
        // Outcome can record it: a bool maps to 1 or 0, a rank to its value, and a void routine to
        // zero.
        const std::pair<const char*, std::pair<TRoutine, TRoutine>> routines[] = {
            {"GaussReduce",
             {[&](TKelvorFields& f) {
                  GaussReduce(f.Matrix1, rows, cols);
                  return Real();
              },
              [&](TKelvorFields& f) {
                  Reference::GaussReduce(f.Matrix1, rows, cols);
                  return Real();
              }}},
            {"Determinant",
             {[&](TKelvorFields& f) { return Determinant(f.Matrix1, rows, cols); },
              [&](TKelvorFields& f) { return Reference::Determinant(f.Matrix1, rows, cols); }}},
            {"InvertMatrix",
             {[&](TKelvorFields& f) { return Real(InvertMatrix(f.Matrix1, rows, cols) ? 1.0L : 0.0L); },
              [&](TKelvorFields& f) {
                  return Real(Reference::InvertMatrix(f.Matrix1, rows, cols) ? 1.0L : 0.0L);
              }}},
            {"HermiteReduce",
             {[&](TKelvorFields& f) {
                  HermiteReduce(f.Matrix1, rows, cols);
                  return Real();
              },
              [&](TKelvorFields& f) {
                  Reference::HermiteReduce(f.Matrix1, rows, cols);
                  return Real();
              }}},
            {"MatrixRank",
             {[&](TKelvorFields& f) { return Real(MatrixRank(f.Matrix1, rows, cols)); },
              [&](TKelvorFields& f) { return Real(Reference::MatrixRank(f.Matrix1, rows, cols)); }}},
            {"LUFactorize",
             {[&](TKelvorFields& f) {
                  // The heap copy keeps the starting Matrix1 as the first argument, while Matrix1
                  // itself is also passed as the second.
                  auto a = std::make_unique<TMatrix>(f.Matrix1);
                  return Real(LUFactorize(*a, f.Matrix1, f.Matrix2, rows) ? 1.0L : 0.0L);
              },
              [&](TKelvorFields& f) {
                  auto a = std::make_unique<TMatrix>(f.Matrix1);
                  return Real(Reference::LUFactorize(*a, f.Matrix1, f.Matrix2, rows) ? 1.0L : 0.0L);
              }}},
            {"MultiplyMatrices",
             {[&](TKelvorFields& f) {
                  auto left = std::make_unique<TMatrix>(f.Matrix1);
                  // Matrix1 is the first argument and its copy the second, so writes into Matrix1
                  // cannot change the values read through the copy. The remaining dimensions come
                  // from the state's ColNr2 and RowNr2.
                  MultiplyMatrices(f.Matrix1, *left, f.Matrix2, rows, cols, f.ColNr2, f.RowNr2, f.ColNr2);
                  return Real();
              },
              [&](TKelvorFields& f) {
                  auto left = std::make_unique<TMatrix>(f.Matrix1);
                  Reference::MultiplyMatrices(f.Matrix1, *left, f.Matrix2, rows, cols, f.ColNr2, f.RowNr2,
                                              f.ColNr2);
                  return Real();
              }}},
            {"MatrixPower",
             {[&](TKelvorFields& f) {
                  MatrixPower(f.Matrix1, f.Matrix2, power, rows);
                  return Real();
              },
              [&](TKelvorFields& f) {
                  Reference::MatrixPower(f.Matrix1, f.Matrix2, power, rows);
                  return Real();
              }}},
            {"CharEquation",
             {[&](TKelvorFields& f) {
                  CharEquation(f.Matrix1, f.Vector, rows);
                  return Real();
              },
              [&](TKelvorFields& f) {
                  Reference::CharEquation(f.Matrix1, f.Vector, rows);
                  return Real();
              }}},
            {"AdjointMatrix",
             {[&](TKelvorFields& f) {
                  AdjointMatrix(f.Matrix1, rows);
                  return Real();
              },
              [&](TKelvorFields& f) {
                  Reference::AdjointMatrix(f.Matrix1, rows);
                  return Real();
              }}},
        };
        // Every routine starts from the same state.
        for (const auto& [name, calls] : routines) {
            const TOutcome engine = Outcome(*start, calls.first);
            const TOutcome reference = Outcome(*start, calls.second);
            SCOPED_TRACE(testing::Message() << name << ", state " << s << ", " << rows << " x " << cols);
            // Only whether an error was raised is checked, not its kind. When the reference
            // raised, neither the fields nor the results are compared.
            EXPECT_EQ(engine.Error.has_value(), reference.Error.has_value());
            if (!reference.Error) {
                ExpectSameFields(*engine.Fields, *reference.Fields);
                EXPECT_EQ(engine.Result, reference.Result);
            }
            if (HasFailure())
                return;
        }
    }
}

}  // namespace
