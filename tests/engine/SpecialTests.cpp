/*
 * Checks the engine's Hilbert and Vandermonde procedures and RealPower against exact expected
 * values. Matrix1 is first filled with the sentinel 7, so any write outside the requested order
 * shows up. Each procedure test sets MatOrder (and for Vandermonde the nodes in Vector), runs
 * ExecProcedure, then checks RowNr1 and ColNr1, the block's elements, and the untouched cells.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kelvor.h"

using namespace Kelvor;

namespace {

// Matrix1 filled in all 900 elements, so that writes outside a block show.
void FillAll(TKelvor& k, long double value)
{
    // Both indices run over the whole container, 1..MaxDim, not just over a block.
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j)
            k.Matrix1(i, j) = value;
}

// Reads the first length elements of row i as long double, so whole rows compare exactly with
// EXPECT_EQ.
std::vector<long double> Row(const TMatrix& m, int i, int length)
{
    std::vector<long double> row;
    for (int j = 1; j <= length; ++j)
        row.push_back(m(i, j));
    return row;
}

}  // namespace

// Each element must equal 1/(i+j-1) rounded once to Real, byte for byte; e.g. (2,3) is Real(1/4).
TEST(Hilbert, OrderThreeIsRoundedOnceAndLeavesTheRestAlone)
{
    TKelvor k(nullptr);
    FillAll(k, 7.0L);
    k.MatOrder = 3;
    k.ExecProcedure(fdHilbert);
    EXPECT_EQ(k.RowNr1, 3);
    EXPECT_EQ(k.ColNr1, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_TRUE(SameBytes(k.Matrix1(i, j), Real(1.0L / (i + j - 1)))) << i << "," << j;
    // 1/3 keeps 40 bits of 0.0101...; the first bit dropped is 1, so it rounds up.
    EXPECT_EQ(k.Matrix1(1, 3).Bytes(), (std::array<std::uint8_t, 6>{127, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}));
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j) {
            // Any cell with row or column above the order of 3 must still hold the sentinel.
            if (i > 3 || j > 3) {
                ASSERT_EQ(static_cast<long double>(k.Matrix1(i, j)), 7.0L) << i << "," << j;
            }
        }
}

TEST(Vandermonde, RowsHoldThePowersOfEachNode)
{
    struct Case {
        const char* Name;
        long double Node;
        std::vector<long double> Row;  // of order 5 unless shorter
    };
    const Case cases[] = {
        {"integer nodes come out exact", 3.0L, {1, 3, 9, 27, 81}},
        {"zero node", 0.0L, {1, 0, 0, 0, 0}},
        {"node below the zero threshold", 5e-9L, {1, 0, 0, 0, 0}},
        {"negative node alternates in sign", -2.0L, {1, -2, 4, -8, 16}},
        {"power at or above 1e25 becomes 1", 1e13L, {1, 1e13L, 1, 1, 1}},
        {"fraction", 0.5L, {1, 0.5L, 0.25L, 0.125L, 0.0625L}},
    };
    TKelvor k(nullptr);
    FillAll(k, 7.0L);
    // Six nodes are stored but only order 5 is built, so the node in Vector(6) must not produce
    // row 6.
    for (int i = 1; i <= 6; ++i)
        k.Vector(i) = cases[i - 1].Node;
    const TVector nodes = k.Vector;
    k.MatOrder = 5;
    k.ExecProcedure(fdVandermonde);
    EXPECT_EQ(k.RowNr1, 5);
    EXPECT_EQ(k.ColNr1, 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Row(k.Matrix1, i, 5), cases[i - 1].Row) << cases[i - 1].Name;
    // Only rows and columns 1..5 may be written; the sixth of each keeps the sentinel.
    EXPECT_EQ(Row(k.Matrix1, 6, 5), std::vector<long double>(5, 7.0L)) << "row 6 lies outside";
    EXPECT_EQ(static_cast<long double>(k.Matrix1(1, 6)), 7.0L) << "column 6 lies outside";
    for (int i = 1; i <= MaxDim; ++i)
        EXPECT_TRUE(SameBytes(k.Vector(i), nodes(i))) << "nodes are read, not changed";
}

// With order 0 the dimensions become 0 and no element is written.
TEST(Vandermonde, OrderZeroWritesNothingButTheDimensions)
{
    TKelvor k(nullptr);
    FillAll(k, 7.0L);
    k.MatOrder = 0;
    k.ExecProcedure(fdVandermonde);
    EXPECT_EQ(k.RowNr1, 0);
    EXPECT_EQ(k.ColNr1, 0);
    EXPECT_EQ(static_cast<long double>(k.Matrix1(1, 1)), 7.0L);
}

TEST(RealPower, ThresholdsSignsAndNegativeExponents)
{
    struct Case {
        long double Base;
        Integer Exponent;
        long double Expected;
    };
    // Each case compares bytes with Real(Expected); e.g. 1e13 squared is 1e26, so the expected
    // value is 1, while 1e12 squared is 1e24 and stays exact.
    const Case cases[] = {
        {2, -1, 0.5L},           {0, -1, 0},      {0, 0, 1},         {5e-9L, 0, 1},
        {5e-9L, 2, 0},           {-5e-9L, -3, 0}, {-2, 3, -8},       {-2, -1, -0.5L},
        {-2, -3, -0.125L},       {-2, 2, 4},      {-2, -2, 0.25L},   {7, 0, 1},
        {1e13L, 2, 1},           {-1e13L, 3, 1},  {1e12L, 2, 1e24L}, {10, 24, 1e24L},
        {0.5L, 10, 1.0L / 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealPower(Real(c.Base), c.Exponent).Bytes(), Real(c.Expected).Bytes())
            << static_cast<double>(c.Base) << " ^ " << c.Exponent;
}

TEST(RealPower, GoesThroughTheLogarithmAndTheExponential)
{
    // 3^20 = 3486784401 needs 32 bits, so it is exact in a Real; the result
    // may differ from it only by what exp and ln leave after rounding.
    const long double p = RealPower(Real(3.0L), 20);
    // The tolerance is relative: 1e-11 of the exact power.
    EXPECT_NEAR(p, 3486784401.0L, 3486784401.0L * 1e-11L);
    // Extreme exponents do not reach the Real limit: the power is 1 or 0.
    EXPECT_EQ(static_cast<long double>(RealPower(Real(1e30L), 32767)), 1.0L);
    EXPECT_EQ(static_cast<long double>(RealPower(Real(1e-7L), 32767)), 0.0L);
    EXPECT_EQ(static_cast<long double>(RealPower(Real(1e-7L), -32768)), 1.0L);
}
