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
constexpr long double Sentinel = 99.0L;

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
    for (int r = 1; r <= 3; ++r)
        k.Eigen(r) = {Sentinel, Sentinel};
    k.EigenValue = Sentinel;
}

// 2 on the diagonal and -1 beside it: eigenvalues 2 - 2 cos(k pi / (n + 1)).
Rows SecondDifference(int n)
{
    Rows a(n, std::vector<long double>(n, 0.0L));
    for (int i = 0; i < n; ++i) {
        a[i][i] = 2;
        if (i > 0)
            a[i][i - 1] = a[i - 1][i] = -1;
    }
    return a;
}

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
    auto multiply = [&c](std::vector<long double> factor) {
        std::vector<long double> product(c.size() + factor.size() - 1, 0.0L);
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t j = 0; j < factor.size(); ++j)
                product[i + j] += c[i] * factor[j];
        c = product;
    };
    for (const Root& r : roots)
        if (r.Im == 0)
            multiply({1, -r.Re});
        else if (r.Im > 0)
            multiply({1, -2 * r.Re, r.Re * r.Re + r.Im * r.Im});
    const int n = static_cast<int>(c.size()) - 1;
    Rows a(n, std::vector<long double>(n, 0.0L));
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
    Rows a = {{5, 0, 0, 0, 0}, {0, 3, -4, 0, 0}, {0, 4, 3, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, -2}};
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

Rows UpperTriangular()
{
    return {{1.5L, 7, -2, 4, 1, 9},  {0, -3.25L, 5, 1, 8, 2}, {0, 0, 4, 6, -1, 3},
            {0, 0, 0, 0.125L, 2, 5}, {0, 0, 0, 0, 10, -7},    {0, 0, 0, 0, 0, -0.5L}};
}

struct SpectrumCase {
    std::string Name;
    Rows Matrix;
    std::vector<Root> Roots;  // in the stored order
    long double Tolerance;
};

std::vector<SpectrumCase> SpectrumCases()
{
    std::vector<SpectrumCase> cases;
    for (const int n : {4, 10, 15, 30})
        cases.push_back({"second difference, order " + std::to_string(n), SecondDifference(n),
                         SecondDifferenceSpectrum(n), 1e-10L * n});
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
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const TComplex& z = s(static_cast<int>(r) + 1);
        if (roots[r].Im == 0) {
            EXPECT_EQ(z.Im.Bytes(), Real().Bytes()) << "value " << r + 1;
        } else if (roots[r].Im < 0) {
            const TComplex& upper = s(static_cast<int>(r));
            EXPECT_EQ(z.Re.Bytes(), upper.Re.Bytes()) << "value " << r + 1;
            EXPECT_EQ(static_cast<long double>(z.Im), -static_cast<long double>(upper.Im));
        }
    }
}

}  // namespace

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

TEST(EigenvaluesOfAnyOrder, TriangularGivesItsDiagonalExactly)
{
    TKelvor k(nullptr);
    Load(k, UpperTriangular());
    k.ExecProcedure(fdEigenvalue);
    const long double sorted[] = {10, 4, 1.5L, 0.125L, -0.5L, -3.25L};
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(static_cast<long double>(k.Spectrum(r).Re), sorted[r - 1]) << r;
}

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
    EXPECT_EQ(std::memcmp(&before, &k.Spectrum, sizeof before), 0);
    EXPECT_TRUE(SameMatrix(vectors, k.Matrix2));
    EXPECT_EQ(count, 7);
    // A triangular matrix needs no iteration at all.
    Load(k, UpperTriangular());
    EXPECT_TRUE(HessenbergEigenvalues(k.Matrix1, k.RowNr1, k.Spectrum, 0));
}

TEST(CubicSafeguard, LostCardanoTermFallsBackToTheIteration)
{
    // x^3 + 15x^2 + 75x + 173 = (x + 5)^3 + 48: p = 0, so U cancels to 0
    // and the closed form gives the real root three times.
    const Rows m = {{0, 3, -1}, {-7, -8, 0}, {-2, -6, -7}};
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
    EXPECT_EQ(k.Eigen(1).Re.Bytes(), k.Eigen(2).Re.Bytes());
    EXPECT_EQ(static_cast<long double>(k.Eigen(1).Im), -static_cast<long double>(k.Eigen(2).Im));
    EXPECT_EQ(k.Eigen(3).Im.Bytes(), Real().Bytes());
    TKelvorFields unchanged = before;
    unchanged.Eigen = k.Eigen;
    ExpectSameFields(k, unchanged);  // Spectrum included: order 3 writes Eigen only
}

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

// --- Eigenvectors ----------------------------------------------------------

namespace {

// Checks the vectors of one fdEigenvector call against the matrix: unit
// length, largest component positive (the first on ties), small residual.
void ExpectEigenvectors(const TKelvor& k, const Rows& a)
{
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
            long double av = -lambda * v;
            for (int j = 1; j <= n; ++j)
                av += a[i - 1][j - 1] * static_cast<long double>(k.Matrix2(j, column));
            EXPECT_LE(std::fabs(av), 1e-9L * largest) << "row " << i;
        }
        EXPECT_NEAR(norm, 1.0L, 1e-11L);
        EXPECT_GT(static_cast<long double>(k.Matrix2(topAt, column)), 0);
    }
    EXPECT_EQ(k.RowNr2, n);
    EXPECT_EQ(k.ColNr2, column);
}

}  // namespace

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
