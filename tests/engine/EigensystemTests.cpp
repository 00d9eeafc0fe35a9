/*
 * Tests the eigenvalue and eigenvector procedures of TKelvor, run through ExecProcedure with
 * fdEigenvalue and fdEigenvector, along with the free functions HessenbergEigenvalues,
 * Eigensystem, CharEquation, CubicRoots and RootsReproduceCoefficients. Local builders make
 * matrices whose spectra are known in advance: second differences, companion matrices, integer
 * similarities, reflections, and triangular, diagonal and graded forms. Each test loads one matrix
 * with Load, which first fills every other cell and result slot with marker values. It then
 * snapshots the fields, runs a procedure, compares the results with the expected roots or vectors,
 * and requires every field other than the results to equal the snapshot. Eigenvalues are read from
 * Spectrum, or from Eigen for fdEigenvalue at order 3, and eigenvectors are read from the columns
 * of Matrix2 sized by RowNr2 and ColNr2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "EngineFields.h"
#include "Kelvor.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

// Cells outside the block and spectrum entries beyond the order hold these,
// so a read or write past the order shows.
constexpr long double Outside = 3.0L;
// Every Matrix2 cell, every Spectrum and Eigen entry and EigenValue start at 99, so a result slot
// that was never written can be recognized; the test at 461 compares Eigen(1) against this value.
constexpr long double Sentinel = 99.0L;

// Fills the whole MaxDim by MaxDim area before LoadRows writes the n by n block. Reversing the
// steps would overwrite the block with Outside. RowNr2, ColNr2, MatError and Vector are not reset
// here.
void Load(TKelvor& k, const Rows& rows)
{
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j) {
            k.Matrix1(i, j) = Outside;
            k.Matrix2(i, j) = Sentinel;
        }
    const int n = static_cast<int>(rows.size());
    LoadRows(k.Matrix1, rows);
    k.RowNr1 = k.ColNr1 = static_cast<Integer>(n);
    for (int r = 1; r <= MaxDim; ++r)
        k.Spectrum(r) = {Sentinel, Sentinel};
    // Only three Eigen entries are primed, matching the three roots that order 3 produces.
    for (int r = 1; r <= 3; ++r)
        k.Eigen(r) = {Sentinel, Sentinel};
    k.EigenValue = Sentinel;
}

// 2 on the diagonal and -1 beside it: eigenvalues 2 - 2 cos(k pi / (n + 1)).
Rows SecondDifference(int n)
{
    // Starts from zeros and sets both neighbours of each diagonal element in one assignment. For n
    // = 2 this gives [[2, -1], [-1, 2]], with eigenvalues 1 and 3.
    Rows a(n, std::vector<long double>(n, 0.0L));
    for (int i = 0; i < n; ++i) {
        a[i][i] = 2;
        if (i > 0)
            a[i][i - 1] = a[i - 1][i] = -1;
    }
    return a;
}

// k runs from n down to 1, and cos falls on (0, pi), so the values come out largest first, which
// is the stored order the tests expect. For n = 2, k = 2 gives 2 - 2 cos(2 pi / 3) = 3 and k = 1
// gives 1.
std::vector<Root> SecondDifferenceSpectrum(int n)
{
    std::vector<Root> roots;
    for (int k = n; k >= 1; --k)
        roots.push_back({2 - 2 * std::cos(k * std::numbers::pi_v<long double> / (n + 1)), 0});
    return roots;
}

// The companion matrix of the monic polynomial with the given roots (real,
// or the pair re +- im i when im is not 0).
Rows Companion(const std::vector<Root>& roots)
{
    std::vector<long double> c{1};  // highest power first
    // Polynomial multiplication by convolution: a product of degrees p and q has p + q + 1
    // coefficients.
    auto multiply = [&c](std::vector<long double> factor) {
        std::vector<long double> product(c.size() + factor.size() - 1, 0.0L);
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t j = 0; j < factor.size(); ++j)
                product[i + j] += c[i] * factor[j];
        c = product;
    };
    // A real root contributes x - re. The member with positive Im contributes x^2 - 2 re x + re^2
    // + im^2, so {1, 2} gives x^2 - 2x + 5. The member with negative Im adds nothing, so a pair
    // must list its positive member or the pair is lost.
    for (const Root& r : roots)
        if (r.Im == 0)
            multiply({1, -r.Re});
        else if (r.Im > 0)
            multiply({1, -2 * r.Re, r.Re * r.Re + r.Im * r.Im});
    const int n = static_cast<int>(c.size()) - 1;
    Rows a(n, std::vector<long double>(n, 0.0L));
    // Ones on the subdiagonal, and in the last column row i holds minus the coefficient of x^i,
    // with c[n] as the constant term. For (x - 1)(x - 2): c = {1, -3, 2}, so a = [[0, -2], [1,
    // 3]], which has trace 3 and determinant 2.
    for (int i = 1; i < n; ++i)
        a[i][i - 1] = 1;
    for (int i = 0; i < n; ++i)
        a[i][n - 1] = -c[n - i];
    return a;
}

// The similarity that adds f times row j to row i and takes f times column
// i from column j: integers stay integers, and the spectrum stays.
void Mix(Rows& a, int i, int j, long double f)
{
    const int n = static_cast<int>(a.size());
    for (int c = 0; c < n; ++c)
        a[i][c] += f * a[j][c];
    for (int r = 0; r < n; ++r)
        a[r][j] -= f * a[r][i];
}

// A scaled rotation block (3 +- 4i) among the real eigenvalues 5, 1 and -2,
// hidden by integer similarities.
Rows RotationAmongReals()
{
    // Block diagonal before mixing: 5, the block [[3, -4], [4, 3]] with eigenvalues 3 +- 4i, then
    // 1 and -2.
    Rows a = {{5, 0, 0, 0, 0}, {0, 3, -4, 0, 0}, {0, 4, 3, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, -2}};
    // Each triple is (i, j, f) for Mix. Integer factors keep every element an integer, and so
    // exact in long double.
    const int mixes[][3] = {{0, 1, 1}, {2, 4, -1}, {3, 0, 2}, {1, 3, 1}, {4, 2, 1}, {0, 4, -1}};
    for (const auto& m : mixes)
        Mix(a, m[0], m[1], m[2]);
    return a;
}

// Q diag(7, 5, 2, 2) Q with the reflection Q = I - J/2: symmetric with a
// double eigenvalue, every element exact.
Rows RepeatedSymmetric()
{
    const long double d[] = {7, 5, 2, 2};
    Rows a(4, std::vector<long double>(4, 0.0L));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                a[i][j] += ((i == k) - 0.5L) * d[k] * ((k == j) - 0.5L);
    return a;
}

// The diagonal entries 1.5, -3.25, 4, 0.125, 10 and -0.5 are the eigenvalues. All are binary
// fractions, so the results can be compared exactly.
Rows UpperTriangular()
{
    return {{1.5L, 7, -2, 4, 1, 9},  {0, -3.25L, 5, 1, 8, 2}, {0, 0, 4, 6, -1, 3},
            {0, 0, 0, 0.125L, 2, 5}, {0, 0, 0, 0, 10, -7},    {0, 0, 0, 0, 0, -0.5L}};
}

struct SpectrumCase {
    std::string Name;
    Rows Matrix;
    std::vector<Root> Roots;  // in the stored order
    // Absolute bound on each of Re and Im. It is 0 for the triangular case, which demands exact
    // values.
    long double Tolerance;
};

std::vector<SpectrumCase> SpectrumCases()
{
    std::vector<SpectrumCase> cases;
    // Order 30 is the largest here. The eigenvector test skips every case above WorkingOrder.
    for (const int n : {4, 10, 15, 30})
        cases.push_back({"second difference, order " + std::to_string(n), SecondDifference(n),
                         SecondDifferenceSpectrum(n), 1e-10L * n});
    // The expected order is by falling real part, with the positive imaginary member of a pair
    // first. The pair {1, -2} is ignored by Companion, because its partner {1, 2} already supplies
    // the quadratic factor.
    cases.push_back({"companion with a complex pair",
                     Companion({{3, 0}, {-1, 0}, {2, 0}, {1, 2}, {1, -2}}),
                     {{3, 0}, {2, 0}, {1, 2}, {1, -2}, {-1, 0}},
                     1e-9L});
    cases.push_back({"rotation block among real values",
                     RotationAmongReals(),
                     {{5, 0}, {3, 4}, {3, -4}, {1, 0}, {-2, 0}},
                     1e-9L});
    cases.push_back({"triangular: its diagonal",
                     UpperTriangular(),
                     {{10, 0}, {4, 0}, {1.5L, 0}, {0.125L, 0}, {-0.5L, 0}, {-3.25L, 0}},
                     0});
    // The cyclic permutation has the fourth roots of unity as eigenvalues: 1, i, -i and -1 in
    // stored order.
    cases.push_back({"cyclic shift: standard shifts stall, an exceptional one moves",
                     {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
                     {{1, 0}, {0, 1}, {0, -1}, {-1, 0}},
                     1e-9L});
    cases.push_back({"repeated eigenvalue", RepeatedSymmetric(), {{7, 0}, {5, 0}, {2, 0}, {2, 0}}, 1e-9L});
    return cases;
}

// A complex pair is stored as exact conjugates; a real value has Im zero.
void ExpectStoredShape(const TComplexVector& s, const std::vector<Root>& roots)
{
    // A real root must have Im bit-identical to a default Real, not just near it. A negative
    // imaginary root must repeat its partner's Re bit for bit and negate its Im exactly. This
    // relies on the partner being listed just before it.
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const TComplex& z = s(static_cast<int>(r) + 1);
        if (roots[r].Im == 0) {
            EXPECT_EQ(z.Im.Bytes(), Real().Bytes()) << "value " << r + 1;
        } else if (roots[r].Im < 0) {
            // s is 1-based, so s(r) is the entry stored just before z.
            const TComplex& upper = s(static_cast<int>(r));
            EXPECT_EQ(z.Re.Bytes(), upper.Re.Bytes()) << "value " << r + 1;
            EXPECT_EQ(static_cast<long double>(z.Im), -static_cast<long double>(upper.Im));
        }
    }
}

}  // namespace

// Vector(2) is set as an extra marker in a field that fdEigenvalue has no reason to touch. The
// expected fields are the snapshot with only Spectrum 1..n replaced. Spectrum beyond n must still
// hold Sentinel, and Matrix1 must keep its input. Every case has order 4 or more, so the results
// land in Spectrum.
TEST(EigenvaluesOfAnyOrder, KnownSpectraInTheirOrderAndNothingElseChanges)
{
    for (const auto& c : SpectrumCases()) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        k.Vector(2) = 4.0L;
        const TKelvorFields before = k;
        k.ExecProcedure(fdEigenvalue);
        const int n = static_cast<int>(c.Roots.size());
        for (int r = 1; r <= n; ++r) {
            EXPECT_NEAR(k.Spectrum(r).Re, c.Roots[r - 1].Re, c.Tolerance) << "value " << r;
            EXPECT_NEAR(k.Spectrum(r).Im, c.Roots[r - 1].Im, c.Tolerance) << "value " << r;
        }
        ExpectStoredShape(k.Spectrum, c.Roots);
        TKelvorFields expected = before;
        for (int r = 1; r <= n; ++r)
            expected.Spectrum(r) = k.Spectrum(r);
        ExpectSameFields(k, expected);
    }
}

// EXPECT_EQ allows no rounding at all. The values must come out exactly and in falling order.
TEST(EigenvaluesOfAnyOrder, TriangularGivesItsDiagonalExactly)
{
    TKelvor k(nullptr);
    Load(k, UpperTriangular());
    k.ExecProcedure(fdEigenvalue);
    const long double sorted[] = {10, 4, 1.5L, 0.125L, -0.5L, -3.25L};
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(static_cast<long double>(k.Spectrum(r).Re), sorted[r - 1]) << r;
}

// Non-square and non-positive shapes must leave every field as it was, MatError included, even
// though a 5 by 5 matrix sits in Matrix1.
TEST(EigenvaluesOfAnyOrder, OtherShapesGiveNothingAndNoError)
{
    struct Shape {
        Integer Rows, Cols;
    };
    const Shape shapes[] = {{4, 5}, {5, 6}, {0, 0}, {-1, -1}, {-32768, 4}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.Rows) + " x " + std::to_string(s.Cols));
        TKelvor k(nullptr);
        Load(k, SecondDifference(5));
        k.RowNr1 = s.Rows;
        k.ColNr1 = s.Cols;
        const TKelvorFields before = k;
        k.ExecProcedure(fdEigenvalue);
        ExpectSameFields(k, before);
    }
}

// Calls the free functions directly with budgets of 0 and 1. Both calls must report false and
// leave the spectrum, the copied vector matrix and count untouched, and count starts at 7 as a
// marker.
TEST(EigenvaluesOfAnyOrder, TooFewIterationsChangeNothing)
{
    // The budget is at least 10 iterations per value, more than order 6
    // needs; order 12 needs more than 12 in all.
    TKelvor k(nullptr);
    Load(k, SecondDifference(12));
    const TComplexVector before = k.Spectrum;
    TMatrix vectors = k.Matrix2;
    Integer count = 7;
    for (const Integer budget : {0, 1}) {
        EXPECT_FALSE(HessenbergEigenvalues(k.Matrix1, k.RowNr1, k.Spectrum, budget));
        EXPECT_FALSE(Eigensystem(k.Matrix1, k.RowNr1, k.Spectrum, vectors, count, budget));
    }
    // Byte comparison: even a rewrite with equal values would fail.
    EXPECT_EQ(std::memcmp(&before, &k.Spectrum, sizeof before), 0);
    // vectors was copied from Matrix2, and nothing else writes Matrix2 here, so any change made by
    // Eigensystem shows.
    EXPECT_TRUE(SameMatrix(vectors, k.Matrix2));
    EXPECT_EQ(count, 7);
    // A triangular matrix needs no iteration at all.
    Load(k, UpperTriangular());
    // With budget 0, success is possible only when no iteration is needed.
    EXPECT_TRUE(HessenbergEigenvalues(k.Matrix1, k.RowNr1, k.Spectrum, 0));
}

TEST(CubicSafeguard, LostCardanoTermFallsBackToTheIteration)
{
    // x^3 + 15x^2 + 75x + 173 = (x + 5)^3 + 48: p = 0, so U cancels to 0
    // and the closed form gives the real root three times.
    const Rows m = {{0, 3, -1}, {-7, -8, 0}, {-2, -6, -7}};
    // With c = cbrt(48), x + 5 = -c, or c/2 -+ i c sqrt(3)/2. The test expects the pair first,
    // then the real root -5 - c.
    TKelvor k(nullptr);
    Load(k, m);
    const TKelvorFields before = k;
    k.ExecProcedure(fdEigenvalue);
    const long double c = std::cbrt(48.0L);
    const Root expected[] = {
        {-5 + c / 2, c * std::sqrt(3.0L) / 2}, {-5 + c / 2, -c * std::sqrt(3.0L) / 2}, {-5 - c, 0}};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_NEAR(k.Eigen(r).Re, expected[r - 1].Re, 1e-9L) << r;
        EXPECT_NEAR(k.Eigen(r).Im, expected[r - 1].Im, 1e-9L) << r;
    }
    // The pair must be exact conjugates, and the real root's Im must equal a default Real bit for
    // bit.
    EXPECT_EQ(k.Eigen(1).Re.Bytes(), k.Eigen(2).Re.Bytes());
    EXPECT_EQ(static_cast<long double>(k.Eigen(1).Im), -static_cast<long double>(k.Eigen(2).Im));
    EXPECT_EQ(k.Eigen(3).Im.Bytes(), Real().Bytes());
    TKelvorFields unchanged = before;
    unchanged.Eigen = k.Eigen;
    ExpectSameFields(k, unchanged);  // Spectrum included: order 3 writes Eigen only
}

// When the closed form passes its check, the stored Eigen must equal, bit for bit, what CubicRoots
// gives for the coefficients from CharEquation. This covers distinct, repeated, triangular,
// permutation and general matrices.
TEST(CubicSafeguard, RootsThatReproduceTheCoefficientsStayBitForBit)
{
    const Rows matrices[] = {
        {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}},  {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}},
        {{4, 1, 2}, {0, 3, 1}, {0, 0, 1}},  {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}},
        {{0, 1, 0}, {0, 0, 1}, {-2, 3, 0}},
    };
    for (const Rows& m : matrices) {
        TKelvor k(nullptr);
        Load(k, m);
        k.ExecProcedure(fdEigenvalue);
        TVector c{};
        CharEquation(k.Matrix1, c, k.RowNr1);
        TCoefficients a{};
        // Only coefficients 1..3 are copied, so the monic leading term is taken as implied.
        for (int i = 1; i <= 3; ++i)
            a(i) = c(i);
        TComplex r[3];
        CubicRoots(a, r[0], r[1], r[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(k.Eigen(i + 1).Re.Bytes(), r[i].Re.Bytes());
            EXPECT_EQ(k.Eigen(i + 1).Im.Bytes(), r[i].Im.Bytes());
        }
    }
}


// a(1), a(2) and a(3) are the coefficients of x^2, x and 1: for example, (x - 1)(x - 2)(x - 3)
// gives -6, 11, -6. An absolute error of 1e-5 at scale 1 must fail, a relative error of 2^-30 on
// roots near 1e6 must pass, and roots near zero against zero coefficients must pass.
TEST(CubicSafeguard, VietaCheckScalesWithTheRoots)
{
    struct Case {
        const char* Name;
        long double A1, A2, A3;
        Root R1, R2, R3;
        bool Pass;
    };
    const long double c = std::cbrt(48.0L);
    const long double h = c * std::sqrt(3.0L) / 2;
    const Case cases[] = {
        {"one root three times", 15, 75, 173, {-5 - c, 0}, {-5 - c, 0}, {-5 - c, 0}, false},
        {"the true roots", 15, 75, 173, {-5 + c / 2, h}, {-5 + c / 2, -h}, {-5 - c, 0}, true},
        {"one root off by 1e-5", -6, 11, -6, {1 + 1e-5L, 0}, {2, 0}, {3, 0}, false},
        {"large roots, relative error 2^-30",
         -6e6L,
         11e12L,
         -6e18L,
         {1e6L * (1 + 0x1p-30L), 0},
         {2e6L, 0},
         {3e6L, 0},
         true},
        {"small roots: the absolute floor of 1", 0, 0, 0, {1e-7L, 0}, {0, 0}, {0, 0}, true},
    };
    for (const Case& t : cases) {
        TCoefficients a{};
        a(1) = t.A1;
        a(2) = t.A2;
        a(3) = t.A3;
        EXPECT_EQ(RootsReproduceCoefficients(a, {t.R1.Re, t.R1.Im}, {t.R2.Re, t.R2.Im}, {t.R3.Re, t.R3.Im}),
                  t.Pass)
            << t.Name;
    }
}

// --- Eigenvectors ----------------------------------------------------------

namespace {

// Checks the vectors of one fdEigenvector call against the matrix: unit
// length, largest component positive (the first on ties), small residual.
void ExpectEigenvectors(const TKelvor& k, const Rows& a)
{
    // The largest input element scales the residual bound. Only real eigenvalues have vectors,
    // stored in column order: the k-th real value in Spectrum owns column k. The strict > keeps
    // the first index on ties, and top starts at -1 so component 1 is always a candidate.
    const int n = static_cast<int>(a.size());
    long double largest = 0;
    for (const auto& row : a)
        for (long double x : row)
            largest = std::max(largest, std::fabs(x));
    int column = 0;
    for (int r = 1; r <= n; ++r) {
        if (static_cast<long double>(k.Spectrum(r).Im) != 0)
            continue;
        ++column;
        SCOPED_TRACE("eigenvalue " + std::to_string(r));
        const long double lambda = k.Spectrum(r).Re;
        long double norm = 0, top = -1;
        int topAt = 0;
        for (int i = 1; i <= n; ++i) {
            const long double v = k.Matrix2(i, column);
            norm += v * v;
            if (std::fabs(v) > top) {
                top = std::fabs(v);
                topAt = i;
            }
            // av starts at -lambda v_i, and the row of A times v is added to it, giving component
            // i of A v - lambda v.
            long double av = -lambda * v;
            for (int j = 1; j <= n; ++j)
                av += a[i - 1][j - 1] * static_cast<long double>(k.Matrix2(j, column));
            EXPECT_LE(std::fabs(av), 1e-9L * largest) << "row " << i;
        }
        EXPECT_NEAR(norm, 1.0L, 1e-11L);
        EXPECT_GT(static_cast<long double>(k.Matrix2(topAt, column)), 0);
    }
    // One column per real eigenvalue, each of length n.
    EXPECT_EQ(k.RowNr2, n);
    EXPECT_EQ(k.ColNr2, column);
}

}  // namespace

// The snapshot is taken after fdEigenvalue, so fdEigenvector must reproduce that Spectrum byte for
// byte. Apart from RowNr2, ColNr2 and the top-left RowNr2 by ColNr2 block of Matrix2, nothing may
// change.
TEST(Eigenvectors, UnitVectorsOfTheRealEigenvaluesWithTheSameSpectrum)
{
    for (const auto& c : SpectrumCases()) {
        if (c.Matrix.size() > WorkingOrder)
            continue;
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        k.ExecProcedure(fdEigenvalue);
        const TComplexVector spectrum = k.Spectrum;
        const TKelvorFields before = k;
        k.ExecProcedure(fdEigenvector);
        EXPECT_FALSE(k.MatError);
        EXPECT_EQ(std::memcmp(&spectrum, &k.Spectrum, sizeof spectrum), 0) << "the same route";
        ExpectEigenvectors(k, c.Matrix);
        // Matrix2 beyond the vectors, and every field apart from the
        // results, keep what they held.
        TKelvorFields expected = before;
        expected.RowNr2 = k.RowNr2;
        expected.ColNr2 = k.ColNr2;
        for (int i = 1; i <= k.RowNr2; ++i)
            for (int j = 1; j <= k.ColNr2; ++j)
                expected.Matrix2(i, j) = k.Matrix2(i, j);
        ExpectSameFields(k, expected);
    }
}

// The stored order 7, 5, 2, 2 puts the double eigenvalue in columns 3 and 4, so their dot product
// must vanish.
TEST(Eigenvectors, RepeatedEigenvalueOfASymmetricMatrixGetsTwoOrthogonalVectors)
{
    TKelvor k(nullptr);
    Load(k, RepeatedSymmetric());
    k.ExecProcedure(fdEigenvector);
    ASSERT_EQ(k.ColNr2, 4);
    long double dot = 0;
    for (int i = 1; i <= 4; ++i)
        dot += static_cast<long double>(k.Matrix2(i, 3)) * static_cast<long double>(k.Matrix2(i, 4));
    EXPECT_NEAR(dot, 0.0L, 1e-11L);
}

// A - 2I = [[0, 1, 0], [0, 0, 0], [0, 0, 3]] has e1 as its only null vector. With 5 stored first,
// columns 2 and 3 both belong to 2 and must both be +e1.
TEST(Eigenvectors, DefectiveMatrixRepeatsItsOneVector)
{
    // A Jordan block of 2 beside the eigenvalue 5: one vector for 2 only.
    const Rows a = {{2, 1, 0}, {0, 2, 0}, {0, 0, 5}};
    TKelvor k(nullptr);
    Load(k, a);
    k.ExecProcedure(fdEigenvector);
    ASSERT_EQ(k.ColNr2, 3);
    ExpectEigenvectors(k, a);
    for (int c = 2; c <= 3; ++c)
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(k.Matrix2(i, c), i == 1 ? 1.0L : 0.0L, 1e-15L) << c << i;
}

// Covers orders 1 and 2 and a rotation. In the tie case the vector of 3 has two components of
// equal size, so the first is made positive. A complex pair yields no columns. Eigen(1) must stay
// at Sentinel, because fdEigenvector does not write Eigen at these orders.
TEST(Eigenvectors, SmallOrdersTakeTheIterationAndItsSignRule)
{
    const long double half = std::sqrt(0.5L);
    struct Case {
        const char* Name;
        Rows Matrix;
        std::vector<Root> Values;
        Rows Vectors;  // one per real value
    };
    const Case cases[] = {
        {"order 1", {{7}}, {{7, 0}}, {{1}}},
        {"a tie: the first component positive",
         {{2, -1}, {-1, 2}},
         {{3, 0}, {1, 0}},
         {{half, -half}, {half, half}}},
        {"complex pair: no vector", {{0, -1}, {1, 0}}, {{0, 1}, {0, -1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        k.ExecProcedure(fdEigenvector);
        for (std::size_t r = 0; r < c.Values.size(); ++r) {
            EXPECT_NEAR(k.Spectrum(r + 1).Re, c.Values[r].Re, 1e-15L);
            EXPECT_NEAR(k.Spectrum(r + 1).Im, c.Values[r].Im, 1e-15L);
        }
        ASSERT_EQ(k.ColNr2, static_cast<Integer>(c.Vectors.size()));
        for (std::size_t v = 0; v < c.Vectors.size(); ++v)
            for (std::size_t i = 0; i < c.Matrix.size(); ++i)
                EXPECT_NEAR(k.Matrix2(i + 1, v + 1), c.Vectors[v][i], 1e-12L) << v << i;
        EXPECT_EQ(static_cast<long double>(k.Eigen(1).Re), Sentinel) << "orders 1..3 too";
    }
}

// A 16 by 16 matrix is loaded, so even the 16 and 30 shapes have data. In every case MatError must
// become true and every other field must stay the same.
TEST(Eigenvectors, OrdersOutsideOneToFifteenOrNotSquareSetTheErrorOnly)
{
    struct Shape {
        Integer Rows, Cols;
    };
    const Shape shapes[] = {{3, 4}, {4, 3}, {0, 0}, {-1, -1}, {16, 16}, {30, 30}, {-32768, -32768}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.Rows) + " x " + std::to_string(s.Cols));
        TKelvor k(nullptr);
        Load(k, SecondDifference(16));
        k.RowNr1 = s.Rows;
        k.ColNr1 = s.Cols;
        TKelvorFields expected = k;
        expected.MatError = true;
        k.ExecProcedure(fdEigenvector);
        ExpectSameFields(k, expected);
    }
}

// The block [[big, big], [big, big]] has eigenvalues 2 big and 0. Load is repeated on each pass,
// so both procedures start from the same fields.
TEST(Eigenvectors, ValuesBeyondTheRealRangeOverflowAndChangeNothing)
{
    // Eigenvalues 2 x 1.7e38 and 0: the larger cannot be stored.
    const long double big = 1.7e38L;
    TKelvor k(nullptr);
    for (const auto p : {fdEigenvector, fdEigenvalue}) {
        SCOPED_TRACE(ProcedureName(p));
        Load(k, {{big, big, 0, 0}, {big, big, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
        ExpectOverflowLeavesFields(k, p);
    }
}

// --- Hard inputs -----------------------------------------------------------

namespace {

// 4 x 4: a, b, c as in [[0, a, 0, b], [-c, 0, -b, 0], [0, -b, 0, c], [0, 0, -a, 0]].
Rows Skew(long double a, long double b, long double c)
{
    return {{0, a, 0, b}, {-c, 0, -b, 0}, {0, -b, 0, c}, {0, 0, -a, 0}};
}

// A well-conditioned 6 x 6, and D A D^-1 for D = diag(1, 1e3, ..., 1e15).
Rows WellConditioned()
{
    return {{4, -2, 1, 3, 0, 1}, {1, 5, -1, 0, 2, 1}, {2, 1, -3, 1, 1, 0},
            {0, 1, 2, 6, -1, 2}, {1, 0, 1, -2, 2, 1}, {3, 1, 0, 1, 1, -4}};
}

// g_ij = a_ij * 1e3^(i - j), that is D A D^-1, so the eigenvalues are those of a. The elements
// range from g[0][5] = 1e-15 to g[5][0] = 3e15.
Rows Graded(const Rows& a)
{
    Rows g = a;
    for (std::size_t i = 0; i < g.size(); ++i)
        for (std::size_t j = 0; j < g.size(); ++j)
            g[i][j] *=
                std::pow(1e3L, static_cast<long double>(i)) / std::pow(1e3L, static_cast<long double>(j));
    return g;
}

Rows Diagonal(const std::vector<long double>& d)
{
    Rows a(d.size(), std::vector<long double>(d.size(), 0.0L));
    for (std::size_t i = 0; i < d.size(); ++i)
        a[i][i] = d[i];
    return a;
}

// The eigenvalues that fdEigenvalue leaves: Eigen at order 3, Spectrum above.
TComplex Stored(const TKelvor& k, int r)
{
    // Follows the fields' own order, so the same loop reads both order-3 and larger results.
    return k.RowNr1 == 3 ? k.Eigen(r) : k.Spectrum(r);
}

}  // namespace

// Reference values to 50 digits: from the exact characteristic polynomial
// (rational arithmetic, roots refined in 80-digit decimals), or exact.
TEST(HardInputs, EigenvaluesMatchTheirReferences)
{
    // The four eigenvalues of Skew(90, 300, 4e9) are +-re +- i im, listed in the stored order.
    const long double re = 212.13203104140160893360899599882331166339982902069L;
    const long double im = 599999.99999999882812514648435096741151809610798971L;
    const std::vector<Root> wellConditioned = {{7.5664701970477658660315576976678623221693553245189L, 0},
                                               {4.7666522070443136152780753953174145074288453111736L,
                                                2.0201181002615487205692794209222725659030836216090L},
                                               {4.7666522070443136152780753953174145074288453111736L,
                                                -2.0201181002615487205692794209222725659030836216090L},
                                               {0.84375257713724192261832961329427159982098223698174L, 0},
                                               {-3.1950377729782860251581440445919969019217145565482L, 0},
                                               {-4.7484894152953489940478940570049660349263136272995L, 0}};
    // Twelve real roots 1, 1/2, ..., 2^-11, each exact in binary, giving a companion matrix of
    // order 12.
    std::vector<Root> halves;
    for (int k = 0; k <= 11; ++k)
        halves.push_back({std::ldexp(1.0L, -k), 0});
    struct Case {
        std::string Name;
        Rows Matrix;
        std::vector<Root> Roots;  // in the stored order
    };
    const Case cases[] = {
        {"scales 90 to 4e9 exhausted the budget",
         Skew(90, 300, 4e9L),
         {{re, im}, {re, -im}, {-re, im}, {-re, -im}}},
        {"graded by 1e3 per row lost every digit", Graded(WellConditioned()), wellConditioned},
        {"companion of (x - 1)(x - 1/2)...(x - 2^-11)", Companion(halves), halves},
        // Order 3: the closed form's roots fail the match and the iteration's stand.
        {"order 3: three small values",
         Diagonal({3e-5L, 0.01L, 0.004L}),
         {{0.01L, 0}, {0.004L, 0}, {3e-5L, 0}}},
        {"order 3: values 1e-7 apart",
         Diagonal({1, 1 + 1e-7L, 1 + 2e-7L}),
         {{1 + 2e-7L, 0}, {1 + 1e-7L, 0}, {1, 0}}},
        {"order 3: scales 1e8 to 1e-8", Diagonal({1e8L, 1, 1e-8L}), {{1e8L, 0}, {1, 0}, {1e-8L, 0}}},
        {"order 3: the closed form overflows",
         Diagonal({1e10L, 1, 1e-10L}),
         {{1e10L, 0}, {1, 0}, {1e-10L, 0}}},
        {"order 3: the closed form overflows, a double value",
         Diagonal({1e13L, 1, 1}),
         {{1e13L, 0}, {1, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        k.ExecProcedure(fdEigenvalue);
        EXPECT_FALSE(k.MatError);
        // The bound is 1e-11 times the root's modulus. The 2^-40 rounding of each element is about
        // 9.1e-13, well inside it.
        for (std::size_t r = 0; r < c.Roots.size(); ++r) {
            // Each element is stored with a relative rounding error of 2^-40.
            const long double size = std::hypot(c.Roots[r].Re, c.Roots[r].Im);
            const TComplex z = Stored(k, static_cast<int>(r) + 1);
            EXPECT_NEAR(z.Re, c.Roots[r].Re, 1e-11L * size) << "value " << r + 1;
            EXPECT_NEAR(z.Im, c.Roots[r].Im, 1e-11L * size) << "value " << r + 1;
        }
    }
}

// Only the sum and the product of the four values are checked, against the invariants of the
// stated polynomial. For example, a = 1, b = 1, c = 1e3 gives det = 1e3 * 1001 = 1001000.
TEST(HardInputs, TheScaledFamilyConvergesThroughout)
{
    // a, b up to 1e4 and c up to 1e12, where about one in four once ran out
    // of iterations. The characteristic polynomial is x^4 + (2ac - b^2) x^2 +
    // ac (ac + b^2): the values sum to 0 and their product is ac (ac + b^2).
    for (const long double a : {1.0L, 90.0L, 1e4L})
        for (const long double b : {1.0L, 300.0L, 1e4L})
            for (const long double c : {1e3L, 4e9L, 1e12L}) {
                SCOPED_TRACE(std::to_string(static_cast<double>(a)) + ", " +
                             std::to_string(static_cast<double>(b)) + ", " +
                             std::to_string(static_cast<double>(c)));
                TKelvor k(nullptr);
                Load(k, Skew(a, b, c));
                k.ExecProcedure(fdEigenvalue);
                ASSERT_FALSE(k.MatError);
                long double sum = 0, productRe = 1, productIm = 0;
                for (int r = 1; r <= 4; ++r) {
                    const long double zr = k.Spectrum(r).Re, zi = k.Spectrum(r).Im;
                    sum += zr;
                    // pr is held back because the update of productIm still needs the old
                    // productRe.
                    const long double pr = productRe * zr - productIm * zi;
                    productIm = productRe * zi + productIm * zr;
                    productRe = pr;
                }
                const long double det = a * c * (a * c + b * b);
                // The sum bound is scaled by sqrt(det), the size of the square of a typical
                // eigenvalue, so large families are not held to an absolute 1e-9.
                EXPECT_NEAR(sum, 0.0L, 1e-9L * std::sqrt(det));
                EXPECT_NEAR(productRe / det, 1.0L, 1e-9L);
            }
}

TEST(HardInputs, EigenvectorsOfTheRightEigenvalue)
{
    // Each once returned a vector of another eigenvalue as success.
    const long double half = std::sqrt(0.5L);
    struct Case {
        const char* Name;
        Rows Matrix;
        int Column;  // the vector of this real eigenvalue, in the stored order
        std::vector<long double> Vector;
    };
    // The first matrix has eigenvalues 1, 0 and -1 in stored order, so column 3 holds the vector
    // of -1, which is (1, 1, 0) / sqrt 2.
    const Case cases[] = {
        {"lambda = -1 got the vector of 0", {{0, -1, 0}, {-1, 0, 1}, {0, 0, 0}}, 3, {half, half, 0}},
        {"lambda = 1 beside a complex pair",
         {{0, 0, 1, 1}, {1, 1, -1, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}},
         2,
         {0, 1, 0, 0}},
        {"lambda = 0.25 beside a triple 0.625",
         {{0.625L, 0, 0, 0}, {-0.375L, 0.25L, 0.375L, 0}, {0, 0, 0.625L, 0}, {0, 0, 0, 0.625L}},
         4,
         {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        k.ExecProcedure(fdEigenvector);
        ASSERT_FALSE(k.MatError);
        ExpectEigenvectors(k, c.Matrix);
        for (std::size_t i = 0; i < c.Vector.size(); ++i)
            EXPECT_NEAR(k.Matrix2(static_cast<int>(i) + 1, c.Column), c.Vector[i], 1e-12L) << "row " << i + 1;
    }
}

namespace {

// The Gram matrix of columns first..last of Matrix2 is the identity within
// 1e-9: the vectors are orthonormal.
void ExpectOrthonormal(const TKelvor& k, int first, int last)
{
    // Checks each pair a <= b once: 1 on the diagonal and 0 off it.
    for (int a = first; a <= last; ++a)
        for (int b = a; b <= last; ++b) {
            long double dot = 0;
            for (int i = 1; i <= k.RowNr2; ++i)
                dot += static_cast<long double>(k.Matrix2(i, a)) * static_cast<long double>(k.Matrix2(i, b));
            EXPECT_NEAR(dot, a == b ? 1.0L : 0.0L, 1e-9L) << "columns " << a << ", " << b;
        }
}

}  // namespace

TEST(RepeatedEigenvalues, DiagonalMatricesOfEveryOrderGiveTheUnitVectors)
{
    // Diagonal entries from a fixed pattern: distinct, all equal (the
    // identity, a scalar matrix, zero), and pairs.
    struct Pattern {
        const char* Name;
        long double (*Entry)(int i);
    };
    // "distinct" gives (7i mod 16) - 7.5, with 7 coprime to 16: i = 1 gives -0.5 and i = 2 gives
    // 6.5. "pairs" uses integer division, giving 1, 1, 2, 2, 3, 3, ...
    const Pattern patterns[] = {
        {"distinct", [](int i) { return static_cast<long double>((i * 7) % 16) - 7.5L; }},
        {"identity", [](int) { return 1.0L; }},
        {"scalar", [](int) { return -2.5L; }},
        {"zero", [](int) { return 0.0L; }},
        {"pairs", [](int i) { return static_cast<long double>((i + 1) / 2); }},
    };
    for (const Pattern& p : patterns)
        for (int n = 1; n <= WorkingOrder; ++n) {
            SCOPED_TRACE(std::string(p.Name) + ", order " + std::to_string(n));
            std::vector<long double> d;
            for (int i = 1; i <= n; ++i)
                d.push_back(p.Entry(i));
            TKelvor k(nullptr);
            Load(k, Diagonal(d));
            k.ExecProcedure(fdEigenvector);
            ASSERT_FALSE(k.MatError);
            ASSERT_EQ(k.ColNr2, n);
            // Each column must be a unit vector e_at that no other column uses. Spectrum(c) must
            // equal d[at - 1] exactly, so each value sits with its own vector.
            std::vector<bool> taken(n + 1, false);
            for (int c = 1; c <= n; ++c) {
                // The column is e_i for an unused i whose entry is the value.
                int at = 0;
                for (int i = 1; i <= n; ++i)
                    if (std::fabs(static_cast<long double>(k.Matrix2(i, c)) - 1.0L) <= 1e-15L)
                        at = i;
                ASSERT_GT(at, 0) << "column " << c;
                EXPECT_FALSE(taken[at]) << "column " << c;
                taken[at] = true;
                EXPECT_EQ(static_cast<long double>(k.Spectrum(c).Re), d[at - 1]) << "column " << c;
                for (int i = 1; i <= n; ++i) {
                    if (i == at)
                        continue;
                    EXPECT_NEAR(k.Matrix2(i, c), 0.0L, 1e-15L) << "column " << c << ", row " << i;
                }
            }
        }
}

TEST(RepeatedEigenvalues, AnEigenspaceGetsAsManyOrthonormalVectorsAsItHasDimensions)
{
    struct Case {
        const char* Name;
        Rows Matrix;
        int First, Last;  // the columns of the eigenspace
    };
    const Case cases[] = {
        {"the eigenvalue 1 has five independent vectors, beside 2",
         {{1, 0, 1, 0, 0, 0},
          {0, 1, 0, 0, 0, 0},
          {0, 0, 2, 0, 0, 0},
          {0, 0, -1, 1, 0, 0},
          {0, 0, 0, 0, 1, 0},
          {0, 0, 0, 0, 0, 1}},
         2,
         6},
        // A Jordan block beside a further vector of the same eigenvalue: the
        // chain swamps every start vector of the iteration.
        {"a triple eigenvalue with two vectors", {{1, 1, 1}, {0, 1, 0}, {0, 0, 1}}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        k.ExecProcedure(fdEigenvector);
        ASSERT_EQ(k.ColNr2, static_cast<Integer>(c.Matrix.size()));
        ExpectEigenvectors(k, c.Matrix);
        ExpectOrthonormal(k, c.First, c.Last);
    }
}

TEST(RepeatedEigenvalues, SymmetricMatricesWithRepeatsGetOrthonormalVectors)
{
    // Q D Q^T for a random orthogonal Q (three reflections) and D with
    // repeated entries; rounding the elements splits the repeats by about
    // 1e-12, well inside what the engine takes as one eigenvalue.
    IntegerSource random(20);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = random.Next(2, WorkingOrder);
        const long double values[] = {-3, -1, 2, 2.5L, 4};
        std::vector<long double> d(n);
        for (long double& x : d)
            x = values[random.Next(0, 2 + trial % 3)];
        Rows q(n, std::vector<long double>(n, 0.0L));
        for (int i = 0; i < n; ++i)
            q[i][i] = 1;
        // Each pass replaces q by q H, with H = I - 2 v v^T / (v v). H is orthogonal, so q stays
        // orthogonal. An all-zero v is skipped, because H would divide by zero.
        for (int r = 0; r < 3; ++r) {
            std::vector<long double> v(n);
            long double vv = 0;
            for (long double& x : v) {
                x = random.Next(-9, 9);
                vv += x * x;
            }
            if (vv == 0)
                continue;
            for (auto& row : q) {
                long double dot = 0;
                for (int j = 0; j < n; ++j)
                    dot += row[j] * v[j];
                for (int j = 0; j < n; ++j)
                    row[j] -= 2 * dot / vv * v[j];
            }
        }
        Rows a(n, std::vector<long double>(n, 0.0L));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int l = 0; l < n; ++l)
                    a[i][j] += q[i][l] * d[l] * q[j][l];
        // Copies the upper triangle down, so rounding in the sums cannot leave a slightly
        // unsymmetric matrix.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j)
                a[i][j] = a[j][i];
        SCOPED_TRACE("trial " + std::to_string(trial) + ", order " + std::to_string(n));
        TKelvor k(nullptr);
        Load(k, a);
        k.ExecProcedure(fdEigenvector);
        ASSERT_FALSE(k.MatError);
        ASSERT_EQ(k.ColNr2, n);
        ExpectEigenvectors(k, a);
        // The columns of each value of D are adjacent after sorting.
        for (int first = 1; first <= n;) {
            int last = first;
            while (last < n && std::fabs(k.Spectrum(last + 1).Re - k.Spectrum(first).Re) < 1e-6L)
                ++last;
            ExpectOrthonormal(k, first, last);
            first = last + 1;
        }
    }
}
