// The elimination observer: attaching one changes no result, the operations
// it is told reproduce every matrix it is shown when replayed on the
// operand, and a small case reports exactly the expected steps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFields.h"
#include "FieldComparison.h"
#include "Kelvor.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

using TGrid = std::vector<std::vector<long double>>;

// Snapshots a step matrix into a grid of exactly Rows() x Cols(). Grid comparison with !=
// therefore also catches a change of shape.
TGrid Copy(const TStepMatrix& m)
{
    TGrid g(static_cast<std::size_t>(m.Rows()), std::vector<long double>(static_cast<std::size_t>(m.Cols())));
    for (int i = 1; i <= m.Rows(); ++i)
        for (int j = 1; j <= m.Cols(); ++j)
            g[i - 1][j - 1] = m(i, j);
    return g;
}

// Writes every event as one line and replays each row operation on its own
// copy of the Started matrix, rounding each new element as the six-byte
// entries store it (fdSolve rounds nothing); each matrix the engine shows
// must equal the replay there.
class TReplayingObserver : public TEliminationObserver {
public:
    std::vector<std::string> Lines;
    // Each value is Lines.size() when Compare ran, which is the zero-based index of the line the
    // comparing event is about to write.
    std::vector<int> Mismatches;  // the event numbers at which the replay differed
    TGrid Replay;
    TGrid Result;  // the Finished matrix
    // Selects the rounding in Store. Started sets it before any row event arrives.
    TEliminationKind Kind{};
    // For fdRank this count is compared with the returned rank, so each pivot found below must be
    // reported once.
    int Columns = 0;  // ColumnFinished events of the phase Below
    int Interchanges = 0;
    long double Determinant = 0.0L;
    // Set only by Finished. The test checks stored results only for runs that reached it without
    // MatError.
    bool Done = false;

    // Resets the replay to the engine's starting matrix. Every later row event indexes this copy,
    // so Started has to come first.
    void Started(TEliminationKind kind, const TStepMatrix& start) override
    {
        Kind = kind;
        Replay = Copy(start);
        std::ostringstream line;
        line << "start " << start.Rows() << " x " << start.Cols();
        Lines.push_back(line.str());
    }
    void Interchanged(int row1, int row2) override
    {
        // Interchanges swap whole rows; row numbers are 1-based.
        std::swap(Replay[row1 - 1], Replay[row2 - 1]);
        ++Interchanges;
        std::ostringstream line;
        line << "R" << row1 << " <-> R" << row2;
        Lines.push_back(line.str());
    }
    // Only columns first..last of the target change. Each new entry passes through Store, matching
    // how the engine stores it. Example from a golden log: R3 - 2 R1 over 1..3 turns (2,4,3) into
    // (0,2,1).
    void RowSubtracted(int target, int source, long double factor, int first, int last) override
    {
        for (int j = first; j <= last; ++j)
            At(target, j) = Store(At(target, j) - factor * At(source, j));
        std::ostringstream line;
        line << "R" << target << " <- R" << target << " - " << static_cast<double>(factor) << " R" << source
             << " (" << first << ".." << last << ")";
        Lines.push_back(line.str());
    }
    // Division is replayed like subtraction: same column range, same rounding rule.
    void RowDivided(int row, long double divisor, int first, int last) override
    {
        for (int j = first; j <= last; ++j)
            At(row, j) = Store(At(row, j) / divisor);
        std::ostringstream line;
        line << "R" << row << " <- R" << row << " / " << static_cast<double>(divisor) << " (" << first << ".."
             << last << ")";
        Lines.push_back(line.str());
    }
    // The matrix shown here must equal the replay of every operation reported so far. Only the
    // Below phase counts toward Columns.
    void ColumnFinished(int column, int pivotRow, TEliminationPhase phase, const TStepMatrix& now) override
    {
        Compare(now);
        Columns += phase == TEliminationPhase::Below;
        std::ostringstream line;
        line << "column " << column << (phase == TEliminationPhase::Below ? " below" : " above") << " pivot R"
             << pivotRow;
        Lines.push_back(line.str());
    }
    // A column without a pivot changes nothing, so it is only logged.
    void NoPivot(int column) override
    {
        std::ostringstream line;
        line << "column " << column << ": no pivot";
        Lines.push_back(line.str());
    }
    // Recomputes the value as the product of the reduced diagonal, rounded after each factor and
    // negated for an odd interchange count. Example: the permutation golden has diagonal 1,1,1 and
    // one interchange, giving -1.
    void DeterminantFound(const TStepMatrix& reduced, int interchanges, long double value) override
    {
        Compare(reduced);
        long double product = 1.0L;
        for (int i = 1; i <= reduced.Rows(); ++i)
            product = Real::Rounded(product * reduced(i, i));
        EXPECT_EQ(interchanges % 2 != 0 ? -product : product, value);
        Determinant = value;
        std::ostringstream line;
        line << "det " << static_cast<double>(value) << " after " << interchanges << " interchanges";
        Lines.push_back(line.str());
    }
    // For Solve the replay kept unrounded values, and only the last column of each row is rounded
    // before the comparison.
    void Finished(const TStepMatrix& result) override
    {
        // The solution is stored rounded.
        if (Kind == TEliminationKind::Solve)
            for (auto& row : Replay)
                row.back() = Real::Rounded(row.back());
        Compare(result);
        Result = Copy(result);
        Done = true;
        Lines.push_back("finished");
    }

private:
    long double& At(int i, int j) { return Replay[i - 1][j - 1]; }
    // Solve works unrounded; every other kind rounds each new entry to the six-byte form.
    long double Store(long double x) const { return Kind == TEliminationKind::Solve ? x : Real::Rounded(x); }
    void Compare(const TStepMatrix& m)
    {
        if (Copy(m) != Replay)
            Mismatches.push_back(static_cast<int>(Lines.size()));
    }
};

// Function picks ExecFunction with F or ExecProcedure with P. The member not picked is only
// filler.
struct TEntry {
    const char* Name;
    bool Function;
    TMatrixFunction F;
    TMatrixProcedure P;
};

const TEntry Entries[] = {
    {"fdGauss", false, fdDeterminant, fdGauss},
    {"fdHermite", false, fdDeterminant, fdHermite},
    {"fdInverse", false, fdDeterminant, fdInverse},
    {"fdDeterminant", true, fdDeterminant, fdInverse},
    {"fdRank", true, fdRank, fdInverse},
    {"fdSolve", false, fdDeterminant, fdSolve},
    {"fdLUFactor", false, fdDeterminant, fdLUFactor},
};

// Procedures return a default Real, so a and b compare equal for them and only the fields can
// differ.
Real Call(TKelvor& k, const TEntry& e)
{
    if (e.Function)
        return k.ExecFunction(e.F);
    k.ExecProcedure(e.P);
    return Real();
}

// Random 0..9 operands of orders 2..10 (n x n + 1 for systems), some with a
// repeated row or a zero column so that columns without pivots occur.
void Fill(TKelvor& k, const TEntry& e, std::mt19937& random)
{
    // Order is 2..10. The extra right-hand column is added only for the fdSolve procedure.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int n = pick(2, 10);
    const int cols = e.P == fdSolve && !e.Function ? n + 1 : n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= cols; ++j)
            k.Matrix1(i, j) = static_cast<long double>(pick(0, 9));
    const int shape = pick(0, 5);
    // One draw in six copies row 1 into row n, making the matrix singular.
    if (shape == 0)
        for (int j = 1; j <= cols; ++j)
            k.Matrix1(n, j) = k.Matrix1(1, j);
    // Another draw in six zeroes one entry per row, each at its own random column. The remaining
    // four shapes stay fully random.
    if (shape == 1)
        for (int i = 1; i <= n; ++i)
            k.Matrix1(i, pick(1, n)) = 0.0L;
    k.RowNr1 = static_cast<Integer>(n);
    k.ColNr1 = static_cast<Integer>(cols);
}

TEST(EliminationObserver, AttachingOneChangesNoResult)
{
    std::mt19937 random(99);
    for (const TEntry& e : Entries)
        for (int trial = 0; trial < 60; ++trial) {
            TKelvor plain(nullptr);
            Fill(plain, e, random);
            TKelvor observed(nullptr);
            // Copying through the base-class part gives both engines identical inputs, without the
            // observer.
            static_cast<TKelvorFields&>(observed) = plain;
            TReplayingObserver observer;
            observed.SetEliminationObserver(&observer);
            const Real a = Call(plain, e);
            const Real b = Call(observed, e);
            SCOPED_TRACE(testing::Message() << e.Name << ", trial " << trial);
            ExpectSameFields(observed, plain);
            EXPECT_EQ(a.Bytes(), b.Bytes());
            // Stops at the first failing trial so one fault does not repeat across hundreds of
            // messages.
            if (HasFailure())
                return;
        }
}

// The Finished matrix is the stored result: Matrix1 itself (for fdRank the
// count of pivots instead, Matrix1 being left in the Hermite form), the
// inverse as its right half, U for LU, x as the last column of a system.
void ExpectFinishedIsStored(const TReplayingObserver& o, const TKelvor& k, const TEntry& e,
                            long double result)
{
    // For fdRank only the pivot count is checked; Matrix1 then holds the Hermite form, not the
    // Finished matrix. fdDeterminant goes on to compare Matrix1 as well.
    const std::string name = e.Name;
    if (name == "fdRank") {
        EXPECT_EQ(o.Columns, result);
        return;
    }
    if (name == "fdDeterminant") {
        EXPECT_EQ(o.Determinant, result);
    }
    const int n = k.RowNr1;
    for (int i = 1; i <= n; ++i) {
        if (name == "fdSolve") {
            EXPECT_EQ(o.Result[i - 1][n], static_cast<long double>(k.Vector(i)));
            continue;
        }
        for (int j = 1; j <= n; ++j) {
            // The inverse's Finished matrix is [A | I] reduced to n x 2n, so the inverse sits in
            // columns n+1..2n.
            const long double shown =
                name == "fdInverse" ? o.Result[i - 1][n + j - 1] : o.Result[i - 1][j - 1];
            // LU keeps U in Matrix2, which is the matrix Finished shows.
            const TMatrix& stored = name == "fdLUFactor" ? k.Matrix2 : k.Matrix1;
            EXPECT_EQ(shown, static_cast<long double>(stored(i, j))) << i << ", " << j;
        }
    }
}

TEST(EliminationObserver, ReplayingTheOperationsReproducesEveryMatrixShown)
{
    std::mt19937 random(2024);
    for (const TEntry& e : Entries) {
        int finished = 0;
        for (int trial = 0; trial < 150; ++trial) {
            TKelvor k(nullptr);
            Fill(k, e, random);
            TReplayingObserver observer;
            k.SetEliminationObserver(&observer);
            const long double result = Call(k, e);
            SCOPED_TRACE(testing::Message() << e.Name << ", trial " << trial << ", order " << k.RowNr1);
            // gtest evaluates the streamed message only on failure, so Mismatches[0] is read only
            // when the vector is non-empty.
            EXPECT_TRUE(observer.Mismatches.empty()) << "replay differs at event " << observer.Mismatches[0];
            if (observer.Done && !k.MatError) {
                ++finished;
                ExpectFinishedIsStored(observer, k, e, result);
            }
            if (HasFailure())
                return;
        }
        // Requiring more than 30 stored comparisons per entry keeps the check from passing on runs
        // that all failed or were singular.
        EXPECT_GT(finished, 30) << e.Name;
    }
}

struct TGolden {
    const char* Name;
    TEntry Entry;
    Rows Input;
    std::vector<std::string> Lines;
};

// First golden: (1,1) is 0, so R1 and R2 swap. R3 - 2 R1 then leaves (0,2,1), and R3 - 1 R2 over
// 2..3 clears it. Zero multipliers are still reported. The tiny-pivot case swaps on 1e-9 even
// though it is non-zero. The inverse starts 2 x 4, eliminates below then above, and divides by 2
// and 4 at the end.
const TGolden Goldens[] = {
    {"Gauss form with an interchange",
     {"fdGauss", false, fdDeterminant, fdGauss},
     {{0, 2, 1}, {1, 1, 1}, {2, 4, 3}},
     {"start 3 x 3", "R1 <-> R2", "R2 <- R2 - 0 R1 (1..3)", "R3 <- R3 - 2 R1 (1..3)",
      "column 1 below pivot R1", "R3 <- R3 - 1 R2 (2..3)", "column 2 below pivot R2", "finished"}},
    {"determinant with a sign change",
     {"fdDeterminant", true, fdDeterminant, fdInverse},
     {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
     {"start 3 x 3", "R1 <-> R2", "R2 <- R2 - 0 R1 (1..3)", "R3 <- R3 - 0 R1 (1..3)",
      "column 1 below pivot R1", "R3 <- R3 - 0 R2 (2..3)", "column 2 below pivot R2",
      "det -1 after 1 interchanges", "finished"}},
    {"a tiny first pivot moves down as an interchange",
     {"fdGauss", false, fdDeterminant, fdGauss},
     {{1e-9L, 1}, {1, 1}},
     {"start 2 x 2", "R1 <-> R2", "R2 <- R2 - 1e-09 R1 (1..2)", "column 1 below pivot R1", "finished"}},
    {"Hermite form with a zero column",
     {"fdHermite", false, fdDeterminant, fdHermite},
     {{0, 2}, {0, 4}},
     {"start 2 x 2", "R1 <-> R2", "column 1: no pivot", "finished"}},
    {"inverse on [A | I]",
     {"fdInverse", false, fdDeterminant, fdInverse},
     {{2, 0}, {0, 4}},
     {"start 2 x 4", "R2 <- R2 - 0 R1 (1..4)", "column 1 below pivot R1", "R1 <- R1 - 0 R2 (2..4)",
      "column 2 above pivot R2", "R1 <- R1 / 2 (1..4)", "R2 <- R2 / 4 (1..4)", "finished"}},
};

// Each golden must produce exactly its logged lines, and the replay must match every matrix shown
// along the way.
TEST(EliminationObserver, ReportsTheExpectedSteps)
{
    for (const TGolden& g : Goldens) {
        TKelvor k(nullptr);
        LoadRows(k.Matrix1, g.Input);
        k.RowNr1 = static_cast<Integer>(g.Input.size());
        k.ColNr1 = static_cast<Integer>(g.Input[0].size());
        TReplayingObserver observer;
        k.SetEliminationObserver(&observer);
        Call(k, g.Entry);
        EXPECT_EQ(observer.Lines, g.Lines) << g.Name;
        EXPECT_TRUE(observer.Mismatches.empty()) << g.Name;
    }
}

}  // namespace
