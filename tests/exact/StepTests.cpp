/*
 * Checks the elimination routines' observer reports by replaying them. TReplay applies each
 * reported interchange, row update and scaling to its own copy of the starting matrix, and
 * compares that copy with every snapshot the routine passes. Fixed examples check the logged text
 * step by step. Seeded random matrices check that each replay ends at the routine's result and
 * that passing an observer changes no result.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ExactRoutines.h"
#include "ExactTesting.h"

using namespace Exact;
using Exact::Testing::FromTexts;
using Exact::Testing::RandomMatrix;
using Exact::Testing::TIntegerSource;

namespace {

// Replays every reported operation on its own copy of the working matrix,
// checks it against each matrix the routine shows, and keeps the
// operations as text.
class TReplay : public TEliminationObserver {
public:
    explicit TReplay(TRationalMatrix start) : Working(std::move(start)) {}

    // Swaps whole rows entry by entry, so augmented columns move too.
    void Interchange(int first, int second) override
    {
        for (int j = 1; j <= Working.Cols(); ++j)
            fmpq_swap(Working.Entry(first, j), Working.Entry(second, j));
        Note() << 'R' << first << " <-> R" << second;
    }
    // Mirrors target -= factor * source across all columns. A zero factor would be an empty step,
    // so none is expected. Each update is kept in Factors for the LU check.
    void RowUpdate(int target, const TRational& factor, int source) override
    {
        EXPECT_FALSE(factor.IsZero());
        for (int j = 1; j <= Working.Cols(); ++j)
            fmpq_submul(Working.Entry(target, j), factor.Raw(), Working.Entry(source, j));
        Note() << 'R' << target << " <- R" << target << " - " << factor.ToText() << " R" << source;
        Factors.push_back({target, source, factor});
    }
    // Scales the row in place. Factor 1 would change nothing and 0 would wipe the row, so neither
    // is expected.
    void Scaling(int row, const TRational& factor) override
    {
        EXPECT_FALSE(factor.IsZero() || factor == 1);
        for (int j = 1; j <= Working.Cols(); ++j)
            fmpq_mul(Working.Entry(row, j), Working.Entry(row, j), factor.Raw());
        Note() << 'R' << row << " <- (" << factor.ToText() << ") R" << row;
    }
    // The routine's snapshot must equal the replayed copy at this point, so a missing or
    // misordered report fails here rather than only at the end.
    void ColumnFinished(int column, const TRationalMatrix& working) override
    {
        EXPECT_EQ(working, Working) << "after column " << column;
        Note() << "after column " << column;
    }
    void NoPivot(int column, const TRationalMatrix& working) override
    {
        EXPECT_EQ(working, Working) << "column " << column;
        Note() << "column " << column << ": no pivot";
    }

    // One row update: Value is the multiple of row Source subtracted from row Target.
    struct TFactor {
        int Target;
        int Source;
        TRational Value;
    };
    TRationalMatrix Working;
    std::vector<std::string> Log;

private:
    // A new line of the log, written through the returned stream.
    class TLine {
    public:
        explicit TLine(std::vector<std::string>& log) : FLog(log) {}
        // The text is appended when the temporary dies at the end of the Note() << ... expression,
        // so each Note yields one log line holding everything streamed into it.
        ~TLine() { FLog.push_back(FText.str()); }
        template <typename T>
        TLine& operator<<(const T& value)
        {
            FText << value;
            return *this;
        }

    private:
        // Refers to the owner's Log, so a TLine must not outlive its TReplay.
        std::vector<std::string>& FLog;
        std::ostringstream FText;
    };
    TLine Note() { return TLine(Log); }

public:
    std::vector<TFactor> Factors;
};

// Joins a and b side by side into an augmented matrix. b needs at least a.Rows() rows, because its
// rows are read up to that count.
TRationalMatrix Beside(const TRationalMatrix& a, const TRationalMatrix& b)
{
    TRationalMatrix r(a.Rows(), a.Cols() + b.Cols());
    for (int i = 1; i <= a.Rows(); ++i) {
        for (int j = 1; j <= a.Cols(); ++j)
            r.Set(i, j, a.Get(i, j));
        for (int j = 1; j <= b.Cols(); ++j)
            r.Set(i, a.Cols() + j, b.Get(i, j));
    }
    return r;
}

// Copies the last count columns, e.g. the solution column of a solved [A | b].
TRationalMatrix RightColumns(const TRationalMatrix& m, int count)
{
    TRationalMatrix r(m.Rows(), count);
    for (int i = 1; i <= m.Rows(); ++i)
        for (int j = 1; j <= count; ++j)
            r.Set(i, j, m.Get(i, m.Cols() - count + j));
    return r;
}

}  // namespace

TEST(ExactSteps, GaussFormWithTheInterchangeOfAColumnWithoutPivot)
{
    const TRationalMatrix a{{0, 1, 2}, {0, 3, 4}, {0, 5, 6}};
    TReplay replay(a);
    TRationalMatrix gauss;
    ASSERT_EQ(GaussForm(a, gauss, &replay), TStatus::Done);
    // Column 1 is all zero, yet rows 1 and 3 are interchanged before the no-pivot report. Column 2
    // then pivots on row 2's 3 and clears row 3's 1 with factor 1/3.
    EXPECT_EQ(replay.Log, (std::vector<std::string>{"R1 <-> R3", "column 1: no pivot", "R3 <- R3 - 1/3 R2",
                                                    "after column 2"}));
    EXPECT_EQ(replay.Working, gauss);
}

TEST(ExactSteps, InverseOnTheAugmentedMatrix)
{
    const TRationalMatrix a{{1, 2}, {3, 4}};
    TReplay replay(Beside(a, IdentityMatrix(2)));
    TRationalMatrix inverse;
    ASSERT_EQ(Inverse(a, inverse, &replay), TStatus::Done);
    // R2 - 3 R1 gives {0, -2 | -3, 1}; scaling by -1/2 gives {0, 1 | 3/2, -1/2}; R1 - 2 R2 leaves
    // [I | inverse]. Row 1's pivot is already 1, so no scaling is reported for it.
    EXPECT_EQ(replay.Log, (std::vector<std::string>{"R2 <- R2 - 3 R1", "after column 1", "R2 <- (-1/2) R2",
                                                    "R1 <- R1 - 2 R2", "after column 2"}));
    EXPECT_EQ(replay.Working, Beside(IdentityMatrix(2), inverse));

    TReplay singular(Beside(TRationalMatrix{{1, 2}, {2, 4}}, IdentityMatrix(2)));
    EXPECT_EQ(Inverse(TRationalMatrix{{1, 2}, {2, 4}}, inverse, &singular), TStatus::Singular);
    // After R2 - 2 R1, column 2 of {{1,2},{2,4}} holds only zeros from row 2 down, so the last
    // report is the missing pivot.
    EXPECT_EQ(singular.Log.back(), "column 2: no pivot");
}

TEST(ExactSteps, HermiteFormWithAZeroColumn)
{
    const TRationalMatrix a{{0, 2, 4}, {0, 1, 3}};
    TReplay replay(a);
    TRationalMatrix hermite;
    ASSERT_EQ(HermiteForm(a, hermite, &replay), TStatus::Done);
    // The pivot row advances only when a pivot is found. After the empty column 1, column 2's
    // pivot is on row 1 and column 3's is on row 2.
    EXPECT_EQ(replay.Log, (std::vector<std::string>{"column 1: no pivot", "R1 <- (1/2) R1", "R2 <- R2 - 1 R1",
                                                    "after column 2", "R1 <- R1 - 2 R2", "after column 3"}));
    EXPECT_EQ(hermite, (TRationalMatrix{{0, 1, 0}, {0, 0, 1}}));
}

// Every routine with an observer, on random 0..9 matrices of orders 2..10:
// the operations replayed on the input give the result, and the result is
// the one without an observer.
TEST(ExactSteps, ReplayingTheOperationsGivesTheResult)
{
    // A fixed seed gives the same matrices on every run.
    TIntegerSource source(2024);
    for (int round = 0; round < 4; ++round)
        for (int n = 2; n <= 10; ++n) {
            SCOPED_TRACE(testing::Message() << "order " << n << ", round " << round);
            // Every other matrix has rank n - 1: its last row repeats the first.
            TRationalMatrix a = RandomMatrix(source, n, n, 0, 9);
            if (round % 2 == 1)
                for (int j = 1; j <= n; ++j)
                    a.Set(n, j, a.Get(1, j));
            const TRationalMatrix b = RandomMatrix(source, n, 1, 0, 9);

            TReplay gaussSteps(a);
            TRationalMatrix gauss;
            ASSERT_EQ(GaussForm(a, gauss, &gaussSteps), TStatus::Done);
            EXPECT_EQ(gaussSteps.Working, gauss);

            TReplay detSteps(a);
            TRational det, plainDet;
            ASSERT_EQ(Determinant(a, det, &detSteps), TStatus::Done);
            ASSERT_EQ(Determinant(a, plainDet), TStatus::Done);
            EXPECT_EQ(det, plainDet);
            // Determinant reports the Gauss elimination's steps, so its replay must end at the
            // Gauss form.
            EXPECT_EQ(detSteps.Working, gauss);

            TReplay hermiteSteps(a);
            TRationalMatrix hermite, plainHermite;
            ASSERT_EQ(HermiteForm(a, hermite, &hermiteSteps), TStatus::Done);
            ASSERT_EQ(HermiteForm(a, plainHermite), TStatus::Done);
            EXPECT_EQ(hermiteSteps.Working, hermite);
            EXPECT_EQ(hermite, plainHermite);

            TReplay rankSteps(a);
            int rank = 0, plainRank = 0;
            ASSERT_EQ(Rank(a, rank, &rankSteps), TStatus::Done);
            ASSERT_EQ(Rank(a, plainRank), TStatus::Done);
            EXPECT_EQ(rank, plainRank);
            // Rank reports Hermite elimination steps, so its replay ends at the Hermite form.
            EXPECT_EQ(rankSteps.Working, hermite);

            // Inverse works on [A | I], which on success ends as [I | inverse].
            TReplay inverseSteps(Beside(a, IdentityMatrix(n)));
            TRationalMatrix inverse, plainInverse;
            const TStatus inverted = Inverse(a, inverse, &inverseSteps);
            ASSERT_EQ(inverted, Inverse(a, plainInverse));
            if (inverted == TStatus::Done) {
                EXPECT_EQ(inverse, plainInverse);
                EXPECT_EQ(inverseSteps.Working, Beside(IdentityMatrix(n), inverse));
            }

            TReplay solveSteps(Beside(a, b));
            TRationalVector x, plainX;
            const TStatus solved = SolveSystem(Beside(a, b), x, &solveSteps);
            ASSERT_EQ(solved, SolveSystem(Beside(a, b), plainX));
            if (solved == TStatus::Done) {
                EXPECT_EQ(x, plainX);
                TRationalMatrix column(n, 1);
                for (int i = 1; i <= n; ++i)
                    column.Set(i, 1, x[static_cast<std::size_t>(i - 1)]);
                // Solving works on [A | b], and the last column of the replayed matrix holds the
                // solution.
                EXPECT_EQ(RightColumns(solveSteps.Working, 1), column);
            }

            TReplay luSteps(a);
            TRationalMatrix l, u;
            const TStatus factored = LUFactors(a, l, u, &luSteps);
            if (factored == TStatus::Done) {
                EXPECT_EQ(luSteps.Working, u);
                // Each subtracted multiple is L's entry at (target, source), and the rows end as
                // U.
                for (const auto& f : luSteps.Factors)
                    EXPECT_EQ(l.Get(f.Target, f.Source), f.Value);
                TRationalMatrix product;
                ASSERT_EQ(Product(l, u, product), TStatus::Done);
                EXPECT_EQ(product, a);
            } else {
                // A singular matrix must report Singular, whatever its pivots. A non-singular one
                // can fail only by needing an Interchange.
                EXPECT_EQ(factored, plainDet.IsZero() ? TStatus::Singular : TStatus::Interchange);
            }
        }
}

// Wide and tall matrices: the Gauss form stops at the last column or the
// last row, the Hermite form seeks pivots in every column.
TEST(ExactSteps, ReplayingNonSquareEliminations)
{
    TIntegerSource source(77);
    for (int rows = 1; rows <= 6; ++rows)
        for (int cols = 1; cols <= 6; ++cols) {
            SCOPED_TRACE(testing::Message() << rows << " x " << cols);
            // Zeros are frequent, so columns without a pivot occur.
            const TRationalMatrix a = RandomMatrix(source, rows, cols, -3, 3);
            TReplay gaussSteps(a);
            TRationalMatrix gauss;
            ASSERT_EQ(GaussForm(a, gauss, &gaussSteps), TStatus::Done);
            EXPECT_EQ(gaussSteps.Working, gauss);
            TReplay hermiteSteps(a);
            TRationalMatrix hermite, plainHermite;
            ASSERT_EQ(HermiteForm(a, hermite, &hermiteSteps), TStatus::Done);
            ASSERT_EQ(HermiteForm(a, plainHermite), TStatus::Done);
            EXPECT_EQ(hermiteSteps.Working, hermite);
            EXPECT_EQ(hermite, plainHermite);
        }
}
