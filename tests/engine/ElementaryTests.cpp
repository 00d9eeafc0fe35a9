// The elementary routines and the entry cases that run them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kelvor.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

// Copies a zero-based grid into the 1-based cells of m, starting at (1,1). Each row is written
// only to its own length, and cells outside the grid keep their values, so the tests can plant
// sentinels around an operand.
void Put(TMatrix& m, const Rows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            m(static_cast<int>(i) + 1, static_cast<int>(j) + 1) = rows[i][j];
}

// Reads the top-left rows x cols block into a zero-based grid, so a whole block can be checked
// with one EXPECT_EQ against a Rows literal.
Rows Get(const TMatrix& m, int rows, int cols)
{
    Rows out(rows, std::vector<long double>(cols));
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            out[i - 1][j - 1] = m(i, j);
    return out;
}

long double Ld(const Real& r)
{
    return r;
}

const long double Tiny = std::ldexp(1.0L, -40);  // half a unit in the last place of 1.0

// Fixture with one engine per test. Current loads an operand into Matrix1 and sets RowNr1 and
// ColNr1 from the grid's shape. It reads rows[0], so the grid needs at least one row.
class Elementary : public ::testing::Test {
protected:
    TKelvor K{nullptr};
    void Current(const Rows& rows)
    {
        K.RowNr1 = static_cast<Integer>(rows.size());
        // The column count comes from the first row alone.
        K.ColNr1 = static_cast<Integer>(rows[0].size());
        Put(K.Matrix1, rows);
    }
};

}  // namespace

// Each case reloads a because the power overwrites Matrix1. Powers 1, -1 and -32768 all expect a
// unchanged, and 0 expects the identity. Worked value for power 2: (1,1) = 1*1 + 2*3 = 7 and (1,2)
// = 1*2 + 2*4 = 10.
TEST_F(Elementary, MatrixPowerCases)
{
    const Rows a{{1, 2}, {3, 4}};
    struct Case {
        Integer Power;
        Rows Expected;
    };
    const Case cases[] = {
        {0, {{1, 0}, {0, 1}}},      {1, a}, {-1, a}, {-32768, a}, {2, {{7, 10}, {15, 22}}},
        {3, {{37, 54}, {81, 118}}},
    };
    for (const auto& c : cases) {
        Current(a);
        K.Matrix1(1, 3) = 13.0L;  // outside the square block
        K.MatPower = c.Power;
        K.ExecProcedure(fdMatrixpower);
        EXPECT_EQ(Get(K.Matrix1, 2, 2), c.Expected) << "power " << c.Power;
        EXPECT_EQ(K.RowNr1, 2);
        EXPECT_EQ(K.ColNr1, 2);
    }
}

TEST_F(Elementary, MatrixPowerRoundsEveryTermOfEveryProduct)
{
    // (1,1) of the square is 1 + t + t: rounded after every term it is
    // 1 + 4t, summed exactly and rounded once it would be 1 + 2t.
    Current({{1, 1, 1}, {Tiny, 0, 0}, {Tiny, 0, 0}});
    K.MatPower = 2;
    K.ExecProcedure(fdMatrixpower);
    EXPECT_EQ(Ld(K.Matrix1(1, 1)), 1.0L + 4 * Tiny);
    // (2,2) of the square is t*1 + 0*1 + 0*1, a single non-zero term, so it comes out as t
    // exactly.
    EXPECT_EQ(Ld(K.Matrix1(2, 2)), Tiny);
}

TEST_F(Elementary, ShapesAndCellsOutsideTheResult)
{
    // 2x3 times 3x2: the product lands in rows 1..2, columns 1..2 and
    // ColNr1 keeps its value.
    Current({{1, 2, 3}, {4, 5, 6}});
    Put(K.Matrix2, {{1, 0}, {0, 1}, {1, 1}});
    K.RowNr2 = 3;
    K.ColNr2 = 2;
    K.ExecProcedure(fdMultiplication);
    // (1,1) = 1*1 + 2*0 + 3*1 = 4 and (2,2) = 4*0 + 5*1 + 6*1 = 11. Cells (1,3) and (2,3) held 3
    // and 6 and are expected as 0 after the product.
    EXPECT_EQ(Get(K.Matrix1, 2, 3), (Rows{{4, 5, 0}, {10, 11, 0}}));
    EXPECT_EQ(K.RowNr1, 2);
    EXPECT_EQ(K.ColNr1, 3);
    EXPECT_EQ(K.ColNr2, 2);

    // Transposing 2x3 exchanges the counts; cells (1,3) and (2,3) keep their values.
    Current({{1, 2, 3}, {4, 5, 6}});
    K.ExecProcedure(fdTranspose);
    EXPECT_EQ(Get(K.Matrix1, 3, 3), (Rows{{1, 4, 3}, {2, 5, 6}, {3, 6, 0}}));
    EXPECT_EQ(K.RowNr1, 3);
    EXPECT_EQ(K.ColNr1, 2);

    // Identity of order 4 leaves the cells around it alone.
    K.Matrix1(5, 5) = 7.0L;
    K.Matrix1(1, 5) = 8.0L;
    K.MatOrder = 4;
    K.ExecProcedure(fdIdentity);
    EXPECT_EQ(Get(K.Matrix1, 4, 4), (Rows{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}));
    EXPECT_EQ(K.RowNr1, 4);
    EXPECT_EQ(K.ColNr1, 4);
    EXPECT_EQ(Ld(K.Matrix1(5, 5)), 7.0L);
    EXPECT_EQ(Ld(K.Matrix1(1, 5)), 8.0L);

    // Sum reads Matrix2 with Matrix1's dimensions.
    Current({{1, 2}, {3, 4}});
    Put(K.Matrix2, {{0, 1}, {1, 0}});
    // Matrix2 is declared 1x1 but is 2x2 in content. The expected {1,3},{4,4} = {1,2},{3,4} +
    // {0,1},{1,0} shows all four cells were added. Subtraction then restores the operand.
    K.RowNr2 = K.ColNr2 = 1;
    K.ExecProcedure(fdAddition);
    EXPECT_EQ(Get(K.Matrix1, 2, 2), (Rows{{1, 3}, {4, 4}}));
    K.ExecProcedure(fdSubtraction);
    EXPECT_EQ(Get(K.Matrix1, 2, 2), (Rows{{1, 2}, {3, 4}}));
}

// Every case gets its own engine with 100 planted at (3,3) before the operand is loaded. Both
// trace cases fit a sum over RowNr1 diagonal cells: 1 + 5 for 2x3, and 1 + 4 + 100 for 3x2. Dot
// values are 4 + 10 + 18 = 32, 4 + 10 = 14 and 3 + 8 = 11. The norms are sqrt(9 + 16) = 5 and
// sqrt(4) = 2.
TEST_F(Elementary, ScalarFunctions)
{
    struct Case {
        const char* Name;
        Rows First;
        Rows Second;
        TMatrixFunction Function;
        long double Expected;
    };
    const Case cases[] = {
        {"trace of 2x3 uses (1,1) and (2,2)", {{1, 2, 3}, {4, 5, 6}}, {{0}}, fdTrace, 6},
        {"trace of 3x2 also reads (3,3)", {{1, 2}, {3, 4}, {5, 6}}, {{0}}, fdTrace, 5 + 100},
        {"dot of row and column", {{1, 2, 3}}, {{4}, {5}, {6}}, fdDotproduct, 32},
        {"dot with a shorter second row", {{1, 2, 3}}, {{4, 5}}, fdDotproduct, 14},
        {"dot of two columns", {{1}, {2}}, {{3}, {4}}, fdDotproduct, 11},
        {"norm of (3, 4)", {{3, 4}}, {{0}}, fdAbsvalue, 5},
        {"norm of a block", {{1, 1}, {1, 1}}, {{0}}, fdAbsvalue, 2},
    };
    for (const auto& c : cases) {
        // A fresh engine per case keeps one case's cells out of the next case's reads.
        TKelvor k(nullptr);
        k.Matrix1(3, 3) = 100.0L;
        k.RowNr1 = static_cast<Integer>(c.First.size());
        k.ColNr1 = static_cast<Integer>(c.First[0].size());
        Put(k.Matrix1, c.First);
        k.RowNr2 = static_cast<Integer>(c.Second.size());
        k.ColNr2 = static_cast<Integer>(c.Second[0].size());
        Put(k.Matrix2, c.Second);
        EXPECT_EQ(Ld(k.ExecFunction(c.Function)), c.Expected) << c.Name;
    }
}

TEST_F(Elementary, SumsAreRoundedAfterEveryTerm)
{
    // 1 + t rounds (away from zero) to 1 + 2t, and adding t again rounds to
    // 1 + 4t; summed exactly, 1 + 2t would be stored.
    const long double expected = 1.0L + 4 * Tiny;

    // The dot product sums 1*1 + t*1 + t*1.
    Current({{1, Tiny, Tiny}});
    Put(K.Matrix2, {{1, 1, 1}});
    K.RowNr2 = 1;
    K.ColNr2 = 3;
    EXPECT_EQ(Ld(K.ExecFunction(fdDotproduct)), expected);

    // The trace sums 1 + t + t along the diagonal.
    Current({{1, 0, 0}, {0, Tiny, 0}, {0, 0, Tiny}});
    EXPECT_EQ(Ld(K.ExecFunction(fdTrace)), expected);

    // A 1x3 times 3x1 product forms the same three-term sum in (1,1).
    Current({{1, Tiny, Tiny}});
    Put(K.Matrix2, {{1}, {1}, {1}});
    K.RowNr2 = 3;
    K.ColNr2 = 1;
    K.ExecProcedure(fdMultiplication);
    EXPECT_EQ(Ld(K.Matrix1(1, 1)), expected);
}

// Vector is pre-filled with 9 so that a write past the third component shows. The operands are u =
// (2,3,4) and v = (5,6,7), giving u x v = (3*7 - 4*6, 4*5 - 2*7, 2*6 - 3*5) = (-3, 6, -3).
TEST_F(Elementary, CrossProductTakesThreeComponentsAndWritesThree)
{
    for (int k = 1; k <= 30; ++k)
        K.Vector(k) = 9.0L;
    Current({{2, 3}});  // only two columns: (1,3) is still the third component
    K.Matrix1(1, 3) = 4.0L;
    Put(K.Matrix2, {{5}, {6}, {7}});
    K.RowNr2 = 3;
    K.ColNr2 = 1;
    K.ExecProcedure(fdCrossProduct);
    EXPECT_EQ(Ld(K.Vector(1)), -3.0L);
    EXPECT_EQ(Ld(K.Vector(2)), 6.0L);
    EXPECT_EQ(Ld(K.Vector(3)), -3.0L);
    EXPECT_EQ(Ld(K.Vector(4)), 9.0L);
    EXPECT_EQ(K.ColNr1, 2);
}

// In long double, 0 x -1 is a negative zero. The stored Real must still have all six bytes zero,
// while the other cell scales normally to -2.
TEST_F(Elementary, ScalarMultipleStoresZeroAsSixZeroBytes)
{
    Current({{0, 2}});
    K.Scalar = -1.0L;
    K.ExecProcedure(fdScalarmult);
    EXPECT_EQ(K.Matrix1(1, 1).Bytes(), (std::array<std::uint8_t, 6>{}));
    EXPECT_EQ(Ld(K.Matrix1(1, 2)), -2.0L);
}

// Counts of 1000 go to the free routines. The identity survives the copy, sum, product, power and
// transpose calls unchanged in a. Its expected trace of 30 and norm of sqrt(30) are what 30
// diagonal cells give.
TEST(ElementaryRoutines, HostCountsBeyondTheContainersStayInside)
{
    // Free routines called directly by a host with oversized counts.
    auto a = std::make_unique<TMatrix>();
    auto b = std::make_unique<TMatrix>();
    auto r = std::make_unique<TMatrix>();
    const Integer big = 1000;
    Integer rows = big, cols = big;
    IdentityMatrix(*a, big);
    CopyMatrix(*a, *b, big, big);
    AddMatrices(*r, *a, *b, big, big);
    MultiplyMatrices(*r, *a, *b, big, big, big, rows, cols);
    MatrixPower(*a, *b, Integer{2}, big);
    TransposeMatrix(*r, *a, rows, cols);
    EXPECT_EQ(Ld(MatrixTrace(*a, big)), 30.0L);
    EXPECT_EQ(rows, big);
    TVector u, v;
    EXPECT_EQ(Ld(DotProduct(u, v, big)), 0.0L);
    EXPECT_EQ(Ld(AbsValue(*a, big, big)), Ld(Real(std::sqrt(30.0L))));
}
