// Spectral routines: the characteristic polynomial from traces of powers by
// Newton's identities, the adjoint by the Cayley-Hamilton theorem, and the
// closed-form roots that give eigenvalues of orders 1 to 3.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "Entries.h"

namespace Kelvor {

namespace {

// The powers A^1..A^n of the leading n by n block of a matrix as doubles
// (every Real is exactly one), each kept once formed. Each is the previous
// power times A with the Real sums of MultiplyMatrices into a cleared
// matrix, as MatrixPower forms it, so carrying the power over gives the
// same values as forming it afresh, with one product per power.
class TPowers {
public:
    TPowers(const TMatrix& A, int n)
        : FOrder(n), FCells(std::make_unique_for_overwrite<double[]>(std::max(n, 1) * MaxDim * MaxDim))
    {
        LoadRows(Power(1), A, n, n);
    }

    // Forms the next power; at most n powers are kept.
    void Advance()
    {
        double(*next)[MaxDim] = Power(FHighest + 1);
        const double(*previous)[MaxDim] = Power(FHighest);
        for (int i = 0; i < FOrder; ++i) {
            std::fill(next[i], next[i] + FOrder, 0.0);
            AccumulateRow(next[i], previous[i], Power(1), FOrder, FOrder);
        }
        ++FHighest;
    }

    // A^e for e from 1 up to the highest power formed.
    double (*Power(int e) const)[MaxDim]
    {
        return reinterpret_cast<double(*)[MaxDim]>(FCells.get() + (e - 1) * MaxDim * MaxDim);
    }
    int Highest() const { return FHighest; }

private:
    int FOrder;
    int FHighest = 1;
    std::unique_ptr<double[]> FCells;
};

// The trace of the n by n block, a Real sum rounded after every term.
long double Trace(const double (*M)[MaxDim], int n)
{
    long double s = 0.0L;
    for (int k = 0; k < n; ++k)
        s = Real::Rounded(s + M[k][k]);
    return s;
}

// The characteristic coefficients c_1..c_n of A into c[1..n], as stored
// values, from the power sums by Newton's identities; the powers end up
// holding A^1..A^n.
void Coefficients(int n, double* c, TPowers& Powers)
{
    double s[MaxDim + 1];
    s[1] = static_cast<double>(Trace(Powers.Power(1), n));
    c[1] = static_cast<double>(Real::Rounded(-static_cast<long double>(s[1])));
    for (int k = 2; k <= n; ++k) {
        Powers.Advance();
        s[k] = static_cast<double>(Trace(Powers.Power(k), n));
    }

    // k c_k = -(s_k + c_1 s_(k-1) + ... + c_(k-1) s_1); the sum is a Real.
    for (int k = 2; k <= n; ++k) {
        long double sum = 0.0L;
        for (int i = 1; i <= k - 1; ++i)
            sum = Real::Rounded(static_cast<long double>(c[i]) * s[k - i] + sum);
        const long double reciprocal = -(1.0L / static_cast<long double>(k));
        c[k] = static_cast<double>(Real::Rounded((sum + s[k]) * reciprocal));
    }
}

// The adjoint of order 2 in closed form; the negations are products with -1,
// which are exact and leave a zero as six zero bytes.
void AdjointOfOrderTwo(TMatrix& A)
{
    const Real a = A(1, 1);
    const Real b = A(1, 2);
    const Real c = A(2, 1);
    const Real d = A(2, 2);
    A(1, 1) = d;
    A(1, 2) = static_cast<long double>(b) * -1.0L;
    A(2, 1) = static_cast<long double>(c) * -1.0L;
    A(2, 2) = a;
}

// Cardano's method works with these constants. The right angle is the Real
// nearest to pi/2; the two turn angles are held in extended precision.
constexpr long double RootTolerance = 1e-8L;
constexpr long double OneThird = 1.0L / 3.0L;
constexpr long double TwoOver27 = 2.0L / 27.0L;
constexpr long double TwoPiOver3 = 2.094395102393195492308428922186335256131L;
constexpr long double FourPiOver3 = 4.188790204786390984616857844372670512263L;

Real RightAngle()
{
    return Real::FromBytes({129, 33, 162, 218, 15, 73});
}

// A complex term in polar form with a signed radius: the angle lies in
// (-pi/2, pi/2] and a term with a negative real part gets a negative radius.
struct TPolar {
    Real Radius;
    Real Angle;
};

TPolar PolarForm(const TComplex& U)
{
    const long double re = U.Re;
    const long double im = U.Im;
    TPolar polar;
    polar.Radius = std::sqrt(im * im + re * re);
    bool negative;
    if (std::fabs(re) <= RootTolerance) {
        polar.Angle = RightAngle();
        negative = im < 0.0L;
    } else {
        polar.Angle = std::atan(im / re);
        negative = re < 0.0L;
    }
    if (negative)
        polar.Radius = -static_cast<long double>(polar.Radius);
    return polar;
}

// The three cube roots of a term in polar form, the real cube root of the
// signed radius turned by 0, 2pi/3 and 4pi/3.
void CubeRoots(const TPolar& polar, TComplex (&roots)[3])
{
    const long double rho = polar.Radius;
    Real r;
    if (std::fabs(rho) > RootTolerance) {
        const long double magnitude = std::exp(std::log(std::fabs(rho)) * OneThird);
        r = rho < 0.0L ? -magnitude : magnitude;
    }
    const long double turns[3] = {0.0L, TwoPiOver3, FourPiOver3};
    for (int k = 0; k < 3; ++k) {
        const long double angle = static_cast<long double>(polar.Angle) / 3.0L + turns[k];
        roots[k].Re = static_cast<long double>(r) * std::cos(angle);
        roots[k].Im = static_cast<long double>(r) * std::sin(angle);
    }
}

// The pair whose product is nearest to -p/3, for when rounding has pushed
// every product out of the absolute band (as it does for ordinary
// coefficients once -p/3 is large): the first of the smallest distances
// |Re - c| + |Im|.
int NearestPairing(const TComplex (&products)[3], long double c)
{
    int nearest = 0;
    long double smallest = 0.0L;
    for (int k = 0; k < 3; ++k) {
        const long double distance = std::fabs(static_cast<long double>(products[k].Re) - c) +
                                     std::fabs(static_cast<long double>(products[k].Im));
        if (k == 0 || distance < smallest) {
            nearest = k;
            smallest = distance;
        }
    }
    return nearest;
}

}  // namespace

void CharEquation(TMatrix& A, TVector& C, const Integer& N)
{
    // A is only read: the powers are formed in work storage of their own,
    // and C changes once every coefficient is formed.
    const int n = Bounded(N);
    TPowers powers(A, n);
    double c[MaxDim + 1];
    Coefficients(n, c, powers);
    for (int k = 1; k <= MaxDim; ++k)
        C(k) = k == 1 || k <= n ? Real(c[k]) : Real();
}

void AdjointMatrix(TMatrix& A, const Integer& N)
{
    const int n = Bounded(N);
    if (n <= 1)
        return;  // order 1: the matrix itself; below 1: nothing to do
    if (n == 2) {
        AdjointOfOrderTwo(A);
        return;
    }
    TPowers powers(A, n);
    double c[MaxDim + 1];
    Coefficients(n, c, powers);

    // B = c_(n-1) I + c_(n-2) A + ... + c_1 A^(n-2) + A^(n-1), in this order,
    // each term a scaled matrix of stored elements and each sum stored.
    double B[MaxDim][MaxDim];
    for (int i = 0; i < n; ++i)
        std::fill(B[i], B[i] + n, 0.0);
    for (int p = 1; p <= n - 1; ++p) {
        const long double factor = c[n - p];
        const double(*power)[MaxDim] = p == 1 ? nullptr : powers.Power(p - 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const long double term = power ? power[i][j] : i == j ? 1.0 : 0.0;
                const long double scaled = Real::Rounded(term * factor);
                B[i][j] = static_cast<double>(Real::Rounded(B[i][j] + scaled));
            }
    }
    const double(*highest)[MaxDim] = powers.Power(n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            B[i][j] = static_cast<double>(Real::Rounded(B[i][j] + static_cast<long double>(highest[i][j])));

    // By Cayley-Hamilton the adjoint is (-1)^(n-1) B, whatever the
    // determinant; the negation is exact, and a zero stays six zero bytes.
    const long double sign = n % 2 == 0 ? -1.0L : 1.0L;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            A(i, j) = n % 2 == 0 ? static_cast<long double>(B[i - 1][j - 1]) * sign
                                 : static_cast<long double>(B[i - 1][j - 1]);
}

void LinearRoot(const TCoefficients& A, Real& Root)
{
    Root = -static_cast<long double>(A(1));
}

void QuadraticRoots(const TCoefficients& A, TComplex& Root1, TComplex& Root2)
{
    const long double a1 = A(1);
    const long double a2 = A(2);
    const Real d = a1 * a1 - a2 * 4.0L;
    const long double discriminant = d;
    if (discriminant < 0.0L) {
        const long double halfRoot = std::sqrt(std::fabs(discriminant)) / 2.0L;
        Root1 = {-a1 / 2.0L, halfRoot};
        Root2 = {-a1 / 2.0L, -halfRoot};
    } else {
        const long double halfRoot = std::sqrt(discriminant) / 2.0L;
        Root1 = {halfRoot + (-a1 / 2.0L), Real()};
        Root2 = {(-a1 / 2.0L) - halfRoot, Real()};
    }
}

void CubicRoots(const TCoefficients& A, TComplex& Root1, TComplex& Root2, TComplex& Root3)
{
    const long double a1 = A(1);
    const long double a2 = A(2);
    const long double a3 = A(3);

    // x = t - a_1/3 reduces the cubic to t^3 + p t + q.
    const Real p = (a2 * 3.0L - a1 * a1) * OneThird;
    const Real q = a3 + (a1 * (a1 * (a1 * TwoOver27)) - a2 * (a1 * OneThird));
    const long double pe = p;
    const long double qe = q;
    const Real d = pe * (pe * pe) / 27.0L + qe * qe / 4.0L;
    const long double de = d;

    TComplex u;
    TComplex v;
    if (de < 0.0L) {
        const long double root = std::sqrt(std::fabs(de));
        u = {-qe / 2.0L, root};
        v = {-qe / 2.0L, -root};
    } else {
        const long double root = std::sqrt(de);
        u = {root + (-qe / 2.0L), Real()};
        v = {(-qe / 2.0L) - root, Real()};
    }

    TComplex w[3];
    TComplex z[3];
    CubeRoots(PolarForm(u), w);
    CubeRoots(PolarForm(v), z);

    // Cube roots pair when their product is -p/3; the band allows for rounding.
    const long double pairing = -pe / 3.0L;
    const Real hi = pairing + RootTolerance;
    const Real lo = pairing - RootTolerance;
    TComplex roots[3];
    for (int j = 0; j < 3; ++j) {
        TComplex products[3];
        for (int k = 0; k < 3; ++k)
            ComplexMultiply(products[k], w[j], z[k]);
        int pick = -1;
        for (int k = 0; k < 2; ++k) {
            const long double re = products[k].Re;
            if (std::fabs(static_cast<long double>(products[k].Im)) < RootTolerance &&
                static_cast<long double>(lo) < re && re < static_cast<long double>(hi)) {
                pick = k;
                break;
            }
        }
        if (pick < 0)
            pick = NearestPairing(products, pairing);
        roots[j].Re = static_cast<long double>(z[pick].Re) + static_cast<long double>(w[j].Re);
        roots[j].Im = static_cast<long double>(z[pick].Im) + static_cast<long double>(w[j].Im);
    }

    for (TComplex& root : roots)
        root.Re = static_cast<long double>(root.Re) - a1 / 3.0L;
    Root1 = roots[0];
    Root2 = roots[1];
    Root3 = roots[2];
}

void ComplexMultiply(TComplex& P, const TComplex& X, const TComplex& Y)
{
    const long double xr = X.Re;
    const long double xi = X.Im;
    const long double yr = Y.Re;
    const long double yi = Y.Im;
    // Both parts are formed before either is stored, so P may be X or Y.
    const long double re = yr * xr - yi * xi;
    const long double im = yr * xi + yi * xr;
    P.Re = re;
    P.Im = im;
}

namespace Entries {

void CharEq(TKelvorFields& K)
{
    CharEquation(K.Matrix1, K.Vector, K.RowNr1);
}

void Adjoint(TKelvorFields& K)
{
    AdjointMatrix(K.Matrix1, K.RowNr1);
}

void Eigenvalue(TKelvorFields& K, TScratch& S)
{
    if (EigenvaluesOfAnyOrder(K))
        return;
    if (K.RowNr1 == 3) {
        // The closed form overflows in its intermediate values where the
        // eigenvalues themselves are plain numbers; the iteration then answers.
        TComplex roots[3];
        TCoefficients a{};
        std::exception_ptr failure;
        try {
            CharEquation(K.Matrix1, S.ScratchVector1, K.RowNr1);
            for (int k = 1; k <= 4; ++k)
                a(k) = S.ScratchVector1(k);
            CubicRoots(a, roots[0], roots[1], roots[2]);
        } catch (const EFloatingPointError& e) {
            if (e.Kind() == EFloatingPointError::TKind::ZeroDivide)
                throw;
            failure = std::current_exception();
        }
        GuardCubicRoots(K, a, roots, failure);
        return;
    }
    CharEquation(K.Matrix1, S.ScratchVector1, K.RowNr1);
    TCoefficients a;
    for (int k = 1; k <= 4; ++k)
        a(k) = S.ScratchVector1(k);
    switch (K.RowNr1) {
    case 1: LinearRoot(a, K.EigenValue); break;
    case 2: QuadraticRoots(a, K.Eigen(1), K.Eigen(2)); break;
    default: break;  // other orders have no root routine
    }
}

}  // namespace Entries
}  // namespace Kelvor
