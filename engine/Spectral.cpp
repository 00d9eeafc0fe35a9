// Spectral routines: the characteristic polynomial from traces of powers by
// Newton's identities, the adjoint by the Cayley-Hamilton theorem, and the
// closed-form roots that give eigenvalues of orders 1 to 3.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Entries.h"

namespace Kelvor {

namespace {

// The power loops below run about n^4 terms a call, each of the form
// sum := round(sum + left x right) with the sum rounded to Real after every
// term. Every Real value is exactly a double (a 40-bit significand and an
// exponent well inside the double range), so the powers and the running sums
// are held as doubles. The term itself is formed in extended precision as
// everywhere in the engine; converting it to double keeps 53 bits, and the
// 13 bits below a Real's last place tell the 40-bit rounding (halfway away
// from zero). Only an exact halfway pattern there needs the extended sum
// again, to see on which side its remaining bits lie. That case and the ends
// of the Real range (zero, overflow) are rare and go out of line: a branch
// that the processor mispredicts costs more here than the arithmetic.

[[gnu::noinline]] double RoundedViaReal(double sum, long double left, double right)
{
    return static_cast<long double>(Real(sum + left * static_cast<long double>(right)));
}

[[gnu::noinline]] bool HalfwayRoundsUp(double sum, long double left, double right, double nearest)
{
    const long double exact = sum + left * static_cast<long double>(right);
    const long double rest = exact - static_cast<long double>(nearest);
    return rest == 0.0L || (rest > 0.0L) == (exact > 0.0L);  // a true halfway rounds away
}

inline double RoundedProductSum(double sum, long double left, double right)
{
    constexpr std::uint64_t SignBit = std::uint64_t{1} << 63;
    constexpr std::uint64_t BelowReal = (std::uint64_t{1} << 13) - 1;  // 53 - 40 bits
    constexpr std::uint64_t Halfway = std::uint64_t{1} << 12;
    const double nearest = static_cast<double>(sum + left * static_cast<long double>(right));
    const auto bits = std::bit_cast<std::uint64_t>(nearest);
    const std::uint64_t sign = bits & SignBit;
    std::uint64_t magnitude = bits ^ sign;
    // Exponents -127..125 round to a Real without reaching either end of its
    // range (2^-128 is the smallest, just below 2^127 the largest magnitude).
    const int exponent = static_cast<int>(magnitude >> 52) - 1023;
    if (exponent < -127 || exponent > 125) [[unlikely]] {
        if (magnitude == 0)
            return 0.0;  // sparse matrices make many exact zeros
        return RoundedViaReal(sum, left, right);
    }
    const std::uint64_t below = magnitude & BelowReal;
    magnitude -= below;
    bool up = below > Halfway;
    if (below == Halfway) [[unlikely]]
        up = HalfwayRoundsUp(sum, left, right, nearest);
    magnitude += static_cast<std::uint64_t>(up) << 13;  // a carry moves into the exponent
    return std::bit_cast<double>(magnitude | sign);
}

// The powers A^1, A^2, ... of the leading n by n block of a matrix, each kept
// once formed. Each is the previous power times A, every element summed as
// MultiplyMatrices sums it into a cleared result: k ascending, rounded to
// Real after every term. MatrixPower forms each power in just this way, so
// carrying the power over gives the same values as forming it afresh, with
// one product per power instead of k - 1.
class TPowers {
public:
    using TBlock = double[MaxDim][MaxDim];

    void Start(const TMatrix& A, int n)
    {
        FOrder = n;
        FHighest = 1;
        for (int i = 0; i < FOrder; ++i)
            for (int j = 0; j < FOrder; ++j)
                FPowers[0][i][j] = static_cast<double>(static_cast<long double>(A(i + 1, j + 1)));
    }

    // Forms the next power; at most MaxDim powers are kept.
    void Advance()
    {
        const TBlock& power = FPowers[FHighest - 1];
        const TBlock& base = FPowers[0];
        TBlock& next = FPowers[FHighest];
        // Row by row; within a row the k loop runs outermost, so the sums of
        // the row's elements advance side by side, each still in k order.
        for (int i = 0; i < FOrder; ++i) {
            double* sums = next[i];
            for (int j = 0; j < FOrder; ++j)
                sums[j] = 0.0;
            for (int k = 0; k < FOrder; ++k) {
                const long double left = power[i][k];
                for (int j = 0; j < FOrder; ++j)
                    sums[j] = RoundedProductSum(sums[j], left, base[k][j]);
            }
        }
        ++FHighest;
    }

    // The trace of the highest power, summed as MatrixTrace sums it.
    Real Trace() const
    {
        const TBlock& power = FPowers[FHighest - 1];
        Real s;
        for (int k = 0; k < FOrder; ++k)
            s = static_cast<long double>(s) + static_cast<long double>(power[k][k]);
        return s;
    }

    // Sum := Sum + Factor x A^e over the block, for e from 0 (the identity)
    // up to the highest power formed. The product is rounded to Real and
    // then the sum, as ScalarMultiply and AddMatrices round them.
    void AddMultiple(TBlock& Sum, int e, long double Factor) const
    {
        for (int i = 0; i < FOrder; ++i)
            for (int j = 0; j < FOrder; ++j) {
                const double element = e > 0 ? FPowers[e - 1][i][j] : i == j ? 1.0 : 0.0;
                const double scaled = RoundedProductSum(0.0, Factor, element);
                Sum[i][j] = RoundedProductSum(Sum[i][j], 1.0L, scaled);
            }
    }

private:
    int FOrder = 0;
    int FHighest = 0;
    TBlock FPowers[MaxDim];  // FPowers[e - 1] holds A^e; only formed ones are read
};

// Work storage of the characteristic coefficients and the adjoint. It is
// large and every part is written before it is read, so it is not cleared.
struct TSpectralWork {
    TPowers Powers;
    TVector S;          // power sums s_k = trace(A^k)
    TVector C;          // coefficients, for the adjoint
    TPowers::TBlock B;  // the adjoint up to its sign
};

// The characteristic coefficients c_1..c_n of A into C, elements n + 1..30
// zero, from the power sums by Newton's identities; the work's powers end up
// holding A^1..A^n.
void Coefficients(const TMatrix& A, Integer n, TVector& C, TSpectralWork& Work)
{
    TVector& S = Work.S;
    for (int k = 1; k <= MaxDim; ++k) {
        S(k) = Real();
        C(k) = Real();
    }
    S(1) = MatrixTrace(A, n);
    C(1) = -static_cast<long double>(S(1));
    Work.Powers.Start(A, n);
    for (int k = 2; k <= n; ++k) {
        Work.Powers.Advance();
        S(k) = Work.Powers.Trace();
    }

    // k c_k = -(s_k + c_1 s_(k-1) + ... + c_(k-1) s_1); the sum is a Real.
    for (int k = 2; k <= n; ++k) {
        Real sum;
        for (int i = 1; i <= k - 1; ++i)
            sum = static_cast<long double>(C(i)) * static_cast<long double>(S(k - i)) +
                  static_cast<long double>(sum);
        const long double reciprocal = -(1.0L / static_cast<long double>(k));
        C(k) = (static_cast<long double>(sum) + static_cast<long double>(S(k))) * reciprocal;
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

}  // namespace

void CharEquation(TMatrix& A, TVector& C, const Integer& N)
{
    // A is only read: the powers are formed in work storage of their own.
    auto work = std::make_unique_for_overwrite<TSpectralWork>();
    Coefficients(A, static_cast<Integer>(Bounded(N)), C, *work);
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
    auto work = std::make_unique_for_overwrite<TSpectralWork>();
    Coefficients(A, static_cast<Integer>(n), work->C, *work);

    // B = c_(n-1) I + c_(n-2) A + ... + c_1 A^(n-2) + A^(n-1), in this order.
    TPowers::TBlock& B = work->B;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            B[i][j] = 0.0;
    for (int i = 1; i <= n - 1; ++i)
        work->Powers.AddMultiple(B, i - 1, static_cast<long double>(work->C(n - i)));
    work->Powers.AddMultiple(B, n - 1, 1.0L);

    // By Cayley-Hamilton the adjoint is (-1)^(n-1) B, whatever the
    // determinant; the negation is exact, and a zero stays six zero bytes.
    const bool negate = n % 2 == 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            A(i + 1, j + 1) = negate ? -static_cast<long double>(B[i][j]) : B[i][j];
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
    const Real hi = -pe / 3.0L + RootTolerance;
    const Real lo = -pe / 3.0L - RootTolerance;
    TComplex roots[3];
    for (int j = 0; j < 3; ++j) {
        TComplex products[3];
        for (int k = 0; k < 3; ++k)
            ComplexMultiply(products[k], w[j], z[k]);
        int pick = 2;  // taken untested when neither of the first two pairs
        for (int k = 0; k < 2; ++k) {
            const long double re = products[k].Re;
            if (std::fabs(static_cast<long double>(products[k].Im)) < RootTolerance &&
                static_cast<long double>(lo) < re && re < static_cast<long double>(hi)) {
                pick = k;
                break;
            }
        }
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
    CharEquation(K.Matrix1, S.ScratchVector1, K.RowNr1);
    TCoefficients a;
    for (int k = 1; k <= 4; ++k)
        a(k) = S.ScratchVector1(k);
    switch (K.RowNr1) {
    case 1: LinearRoot(a, K.EigenValue); break;
    case 2: QuadraticRoots(a, K.Eigen(1), K.Eigen(2)); break;
    case 3: CubicRoots(a, K.Eigen(1), K.Eigen(2), K.Eigen(3)); break;
    default: break;  // other orders have no root routine
    }
}

}  // namespace Entries
}  // namespace Kelvor
