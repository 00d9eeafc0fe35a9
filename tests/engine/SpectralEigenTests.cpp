/*
 * Exercises the eigenvalue procedure of TKelvor through ExecProcedure(fdEigenvalue), and tests the
 * root helpers CubicRoots, ComplexMultiply, QuadraticRoots and LinearRoot directly. Before each
 * procedure run, Load prepares a new or reused TKelvor and puts Sentinel into Eigen(1..3) and
 * EigenValue, so any field that still holds Sentinel afterwards was not written. Orders 2 and 3
 * must leave their roots in Eigen in a fixed order, order 1 must write EigenValue alone, and other
 * orders must write nothing. Roots are compared to nine significant digits; the helper results are
 * mostly compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kelvor.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

// Written into every result field before a run; a field still equal to it afterwards was left
// alone by the procedure.
constexpr long double Sentinel = 99.0L;

// Every element of Matrix1 becomes 3 before the rows go into the leading block, and both counts
// become the number of rows. Both parts of Eigen(1..3) and EigenValue are reset, so a second Load
// on the same object starts from the same state.
void Load(TKelvor& k, const Rows& rows)
{
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j)
            k.Matrix1(i, j) = 3.0L;
    const int n = static_cast<int>(rows.size());
    LoadRows(k.Matrix1, rows);
    k.RowNr1 = static_cast<Integer>(n);
    k.ColNr1 = static_cast<Integer>(n);
    for (int r = 1; r <= 3; ++r)
        k.Eigen(r) = {Sentinel, Sentinel};
    k.EigenValue = Sentinel;
}

// To nine significant digits, and imaginary parts of real roots to 1e-9.
void ExpectNear(long double actual, long double expected, const char* part)
{
    // Relative above magnitude 1, absolute below it: an expected 16.707 allows about 1.67e-8,
    // while an expected 0.198 or an imaginary part of 0 allows 1e-9.
    const long double tolerance = 1e-9L * std::fmax(1.0L, std::fabs(expected));
    EXPECT_NEAR(actual, expected, tolerance) << part;
}

}  // namespace

TEST(Eigenvalue, RootsOfOrdersTwoAndThreeInTheirOrder)
{
    const long double r3 = std::sqrt(3.0L);
    const long double r33 = std::sqrt(33.0L);
    struct Case {
        const char* Name;
        Rows Matrix;
        std::vector<Root> Roots;
    };
    // Each list gives the roots in the order Eigen(1), Eigen(2), Eigen(3) must hold them. For {{1,
    // 2}, {3, 4}} the trace is 5 and the determinant -2, so the roots are (5 +- sqrt(33)) / 2,
    // about 5.372 then -0.372. The last matrix has the characteristic polynomial x^3 - 3x + 2 = (x
    // - 1)^2 (x + 2).
    const Case cases[] = {
        {"two real roots, the larger first", {{1, 2}, {3, 4}}, {{(5 + r33) / 2, 0}, {(5 - r33) / 2, 0}}},
        {"diagonal", {{2, 0}, {0, 3}}, {{3, 0}, {2, 0}}},
        {"complex pair, positive imaginary part first", {{0, -1}, {1, 0}}, {{0, 1}, {0, -1}}},
        {"discriminant exactly zero", {{1, 1}, {0, 1}}, {{1, 0}, {1, 0}}},
        {"diagonal 1, 2, 3 goes through the right angle",
         {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}},
         {{3, 0}, {1, 0}, {2, 0}}},
        {"symmetric tridiagonal", {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}, {{3 + r3, 0}, {3 - r3, 0}, {3, 0}}},
        {"q > 0 with three real roots", {{4, 1, 2}, {0, 3, 1}, {0, 0, 1}}, {{1, 0}, {3, 0}, {4, 0}}},
        {"one real root and a complex pair",
         {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
         {{1, 0}, {-0.5L, r3 / 2}, {-0.5L, -r3 / 2}}},
        {"general",
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}},
         {{16.707493316124747L, 0}, {-0.9057401795217584L, 0}, {0.19824686339701011L, 0}}},
        {"triple root: every cube root is 0", {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {{2, 0}, {2, 0}, {2, 0}}},
        {"double root with D = 0: the pairing falls back to the third cube root",
         {{0, 1, 0}, {0, 0, 1}, {-2, 3, 0}},
         {{-2, 0}, {1, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        // The check below compares all MaxDim by MaxDim elements byte for byte, so the procedure
        // may not write Matrix1 at all, neither the block nor the 3s around it.
        const TMatrix before = k.Matrix1;
        k.ExecProcedure(fdEigenvalue);
        const int n = static_cast<int>(c.Roots.size());
        for (int r = 1; r <= n; ++r) {
            SCOPED_TRACE(r);
            ExpectNear(k.Eigen(r).Re, c.Roots[r - 1].Re, "Re");
            ExpectNear(k.Eigen(r).Im, c.Roots[r - 1].Im, "Im");
        }
        // Order 2 fills only Eigen(1) and Eigen(2); the real part of Eigen(3) must still hold
        // Sentinel.
        for (int r = n + 1; r <= 3; ++r)
            EXPECT_EQ(static_cast<long double>(k.Eigen(r).Re), Sentinel) << "root " << r << " untouched";
        // EigenValue is the order-1 result, so orders 2 and 3 never write it.
        EXPECT_EQ(static_cast<long double>(k.EigenValue), Sentinel);
        for (int i = 1; i <= MaxDim; ++i)
            for (int j = 1; j <= MaxDim; ++j)
                ASSERT_TRUE(SameBytes(k.Matrix1(i, j), before(i, j))) << i << "," << j;
    }
}

TEST(Eigenvalue, NearestProductPairsTheCubeRootsWhenRoundingLeavesTheBand)
{
    // U = sqrt(D) - q/2 cancels, so no product of cube roots comes within
    // the absolute 1e-8 band of -p/3; taking the third cube root of V gave
    // three unrelated complex numbers. The same cancellation limits the
    // roots to about 3e-9.
    const long double r2 = std::sqrt(2.0L);
    struct Case {
        const char* Name;
        Rows Matrix;
        Root Roots[3];
    };
    const Case cases[] = {
        {"entered by hand",
         {{2, 2, -6}, {0, -7, 5}, {7, 4, -1}},
         {{-8.1608280562338808L, 0},
          {1.0804140281169404L, 5.4283378444841570L},
          {1.0804140281169404L, -5.4283378444841570L}}},
        {"random digits", {{6, 0, 8}, {9, 6, 0}, {0, 4, 4}}, {{12, 0}, {2, 4 * r2}, {2, -4 * r2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        k.ExecProcedure(fdEigenvalue);
        for (int r = 1; r <= 3; ++r) {
            SCOPED_TRACE(r);
            // A fixed bound of 1e-8 is used instead of ExpectNear. ExpectNear's relative 1e-9
            // would allow only 2e-9 on the real part 2 of the second case, which is below the
            // accuracy the cancellation leaves.
            EXPECT_NEAR(static_cast<long double>(k.Eigen(r).Re), c.Roots[r - 1].Re, 1e-8L);
            EXPECT_NEAR(static_cast<long double>(k.Eigen(r).Im), c.Roots[r - 1].Im, 1e-8L);
        }
    }
}

TEST(Eigenvalue, OrderOneGivesTheElementAndOtherOrdersNothing)
{
    TKelvor k(nullptr);
    Load(k, {{7}});
    k.ExecProcedure(fdEigenvalue);
    EXPECT_EQ(static_cast<long double>(k.EigenValue), 7.0L);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(static_cast<long double>(k.Eigen(r).Re), Sentinel);

    for (const int order : {0, 4}) {
        // Rows(order, ...) is an order-by-order block of ones, empty for order 0. Load resets
        // every sentinel on the reused k, so each order is judged on its own.
        Load(k, Rows(order, std::vector<long double>(order, 1.0L)));
        k.ExecProcedure(fdEigenvalue);
        EXPECT_EQ(static_cast<long double>(k.EigenValue), Sentinel) << order;
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(static_cast<long double>(k.Eigen(r).Re), Sentinel) << order;
        // Unsupported orders are passed over without raising the matrix error flag.
        EXPECT_FALSE(k.MatError);
    }
}

TEST(CubicRoots, PairsCubeRootsWhoseProductIsMinusPOverThree)
{
    // x^3 - 1: p = 0 and q = -1, so U = 1 and V = 0; the first cube root of U
    // is exactly 1 and pairs with the zero cube roots of V.
    TCoefficients a{};
    // As the two cases show, a(3) is the constant term and a(2) the coefficient of x; the other
    // coefficients start at zero.
    a(3) = -1.0L;
    TComplex r1, r2, r3;
    CubicRoots(a, r1, r2, r3);
    EXPECT_EQ(static_cast<long double>(r1.Re), 1.0L);
    EXPECT_EQ(static_cast<long double>(r1.Im), 0.0L);
    // x^3 + x = x (x - i)(x + i): D = 1/27 > 0, U and V real with opposite
    // signs, so V has a negative radius; roots 2 and 3 pair W_2 with Z_3 and
    // W_3 with Z_2.
    a(2) = 1.0L;
    // a(3) goes back to 0, so with a(2) = 1 the polynomial is x^3 + x.
    a(3) = 0.0L;
    CubicRoots(a, r1, r2, r3);
    EXPECT_NEAR(static_cast<long double>(r1.Re), 0.0L, 1e-11L);
    EXPECT_NEAR(static_cast<long double>(r1.Im), 0.0L, 1e-11L);
    EXPECT_NEAR(static_cast<long double>(r2.Re), 0.0L, 1e-11L);
    EXPECT_NEAR(static_cast<long double>(r2.Im), 1.0L, 1e-11L);
    EXPECT_NEAR(static_cast<long double>(r3.Re), 0.0L, 1e-11L);
    EXPECT_NEAR(static_cast<long double>(r3.Im), -1.0L, 1e-11L);
}

TEST(ComplexMultiply, RoundsEachPartOnceAndAllowsTheProductInPlace)
{
    TComplex x{3.0L, 2.0L};
    const TComplex y{1.0L, -4.0L};
    TComplex p;
    // (3 + 2i)(1 - 4i) = 3 - 12i + 2i + 8 = 11 - 10i, exact in both parts.
    ComplexMultiply(p, x, y);
    EXPECT_EQ(static_cast<long double>(p.Re), 11.0L);
    EXPECT_EQ(static_cast<long double>(p.Im), -10.0L);
    // The output here is also the first input; getting the same 11 - 10i requires both parts of x
    // to be read before either is overwritten.
    ComplexMultiply(x, x, y);
    EXPECT_EQ(static_cast<long double>(x.Re), 11.0L);
    EXPECT_EQ(static_cast<long double>(x.Im), -10.0L);
    // Re = (1 + 2^-20)^2 - 2^-30 x 2^-30 = 1 + 2^-19 + 2^-40 - 2^-60, just
    // below halfway: rounded once it is 1 + 2^-19 (rounding the first
    // product alone would have gone up to 1 + 2^-19 + 2^-39).
    const long double e = 1.0L + std::ldexp(1.0L, -20);
    const long double t = std::ldexp(1.0L, -30);
    ComplexMultiply(p, TComplex{e, t}, TComplex{e, t});
    EXPECT_EQ(static_cast<long double>(p.Re), 1.0L + std::ldexp(1.0L, -19));
    // The imaginary part 2te = 2^-29 + 2^-49 is exact, so it must match bit for bit.
    EXPECT_EQ(static_cast<long double>(p.Im), 2 * t * e);
}

TEST(QuadraticAndLinearRoots, SignsAndExactZeroDiscriminant)
{
    TCoefficients a{};
    Real root;
    a(1) = -7.0L;
    // The linear root is -a(1): with a(1) = -7 it is exactly 7.
    LinearRoot(a, root);
    EXPECT_EQ(static_cast<long double>(root), 7.0L);
    // x^2 - 2x + 5: D = -16, roots 1 +- 2i.
    a(1) = -2.0L;
    a(2) = 5.0L;
    TComplex r1, r2;
    // Roots of x^2 + a(1) x + a(2), with the positive imaginary part first.
    QuadraticRoots(a, r1, r2);
    EXPECT_EQ(static_cast<long double>(r1.Re), 1.0L);
    EXPECT_EQ(static_cast<long double>(r1.Im), 2.0L);
    EXPECT_EQ(static_cast<long double>(r2.Re), 1.0L);
    EXPECT_EQ(static_cast<long double>(r2.Im), -2.0L);
    // x^2 + 6x + 9: D = 0 exactly, the double root -3 twice with Im 0.
    a(1) = 6.0L;
    a(2) = 9.0L;
    QuadraticRoots(a, r1, r2);
    EXPECT_EQ(static_cast<long double>(r1.Re), -3.0L);
    EXPECT_EQ(static_cast<long double>(r2.Re), -3.0L);
    // Compared by bytes with a default Real: the zero-discriminant branch must store that exact
    // value as the imaginary part, not merely something equal to zero.
    EXPECT_EQ(r1.Im.Bytes(), Real().Bytes());
    EXPECT_EQ(r2.Im.Bytes(), Real().Bytes());
}
