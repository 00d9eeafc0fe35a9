/*
 * Converts between exact rationals and the floating types. A long double becomes its exact
 * rational. A rational rounds either to the application's Real, keeping 40 significant bits with
 * halves away from zero, or to long double, at its own precision with halves to even. Both
 * roundings find the leading bit with FloorLog2, round |x| to a multiple of the last kept place's
 * power of two with RoundedMultiple, and rebuild the value with Scaled. Results beyond each type's
 * range come back as empty optionals, and the matrix functions apply the same conversions entry by
 * entry.
 */
#include "ExactRounding.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Exact {

namespace {

// floor(log2 |x|) for x not zero.
long FloorLog2(const fmpq* x)
{
    const fmpz* p = fmpq_numref(x);
    const fmpz* q = fmpq_denref(x);
    long e = static_cast<long>(fmpz_bits(p)) - static_cast<long>(fmpz_bits(q));
    // 2^e <= |p| / q < 2^(e+2) after this guess's shift: compare |p| with q 2^e.
    fmpz_t a, b;
    fmpz_init(a);
    fmpz_init(b);
    fmpz_abs(a, p);
    fmpz_set(b, q);
    // Whichever side needs it is shifted, so the comparison stays in integers: for negative e, |p|
    // 2^-e is compared with q.
    if (e >= 0)
        fmpz_mul_2exp(b, b, static_cast<ulong>(e));
    else
        fmpz_mul_2exp(a, a, static_cast<ulong>(-e));
    // Example: 1/3 gives the guess 1 - 2 = -1. Then 2 is below 3, so e becomes -2, and 1/3 lies in
    // [1/4, 1/2).
    if (fmpz_cmp(a, b) < 0)
        --e;
    fmpz_clear(a);
    fmpz_clear(b);
    return e;
}

enum class TTie { AwayFromZero, ToEven };

// |x| / 2^quantum rounded to an integer into k.
void RoundedMultiple(fmpz_t k, const fmpq* x, long quantum, TTie tie)
{
    fmpz_t num, den, r;
    fmpz_init(num);
    fmpz_init(den);
    fmpz_init(r);
    fmpz_abs(num, fmpq_numref(x));
    fmpz_set(den, fmpq_denref(x));
    if (quantum >= 0)
        fmpz_mul_2exp(den, den, static_cast<ulong>(quantum));
    else
        fmpz_mul_2exp(num, num, static_cast<ulong>(-quantum));
    // Floor division of the non-negative num by den; the doubled remainder against den decides the
    // rounding. Example: 5/2 with quantum 0 gives k = 2 and remainder 1. Doubled, that is 2, equal
    // to den: a tie, so AwayFromZero makes 3 and ToEven keeps 2.
    fmpz_fdiv_qr(k, r, num, den);
    fmpz_mul_2exp(r, r, 1);
    const int half = fmpz_cmp(r, den);  // the remainder against half the divisor
    if (half > 0 || (half == 0 && (tie == TTie::AwayFromZero || fmpz_is_odd(k))))
        fmpz_add_ui(k, k, 1);
    fmpz_clear(num);
    fmpz_clear(den);
    fmpz_clear(r);
}

// k 2^exponent with the sign of negative; k below 2^64.
long double Scaled(const fmpz_t k, long exponent, bool negative)
{
    // fmpz_get_ui reads k as one unsigned word, hence the bound on k; ldexp then applies the power
    // of two.
    const long double magnitude =
        std::ldexp(static_cast<long double>(fmpz_get_ui(k)), static_cast<int>(exponent));
    return negative ? -magnitude : magnitude;
}

}  // namespace

TRational ExactValue(long double x)
{
    if (!std::isfinite(x))
        throw std::domain_error("no exact value of an infinity or NaN");
    TRational r;
    if (x == 0.0L)
        return r;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(x), &exponent);  // in [1/2, 1)
    // The 64-bit significand as an integer: exact.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    fmpz_set_ui(fmpq_numref(r.Raw()), significand);
    // Example: 0.75 has fraction 0.75 and exponent 0, so the significand is 3 2^62 and the shift
    // is -64, giving r = 3 2^62 / 2^64 = 3/4.
    const long shift = static_cast<long>(exponent) - 64;
    if (shift >= 0)
        fmpq_mul_2exp(r.Raw(), r.Raw(), static_cast<ulong>(shift));
    else
        fmpq_div_2exp(r.Raw(), r.Raw(), static_cast<ulong>(-shift));
    return x < 0 ? -r : r;
}

TRational ExactValue(const Kelvor::Real& x)
{
    return ExactValue(static_cast<long double>(x));
}

std::optional<Kelvor::Real> ToReal(const TRational& x)
{
    constexpr long Smallest = -128;  // leading-bit exponent of the smallest Real
    constexpr long Largest = 126;    // and of the largest
    if (x.IsZero())
        return Kelvor::Real{};
    // Values whose leading bit falls below Smallest give the same result as zero, while those
    // above Largest are refused.
    long e = FloorLog2(x.Raw());
    if (e < Smallest)
        return Kelvor::Real{};
    if (e > Largest)
        return std::nullopt;
    fmpz_t k;
    fmpz_init(k);
    // A quantum of 2^(e-39) keeps 40 bits: after rounding, 2^39 <= k <= 2^40.
    RoundedMultiple(k, x.Raw(), e - 39, TTie::AwayFromZero);
    if (fmpz_bits(k) > 40) {  // rounded up to 2^40: one more binary place
        fmpz_fdiv_q_2exp(k, k, 1);
        ++e;
    }
    const long double value = Scaled(k, e - 39, x.Sign() < 0);
    fmpz_clear(k);
    // The carry can lift the leading bit past Largest, so the range is checked again after
    // rounding.
    if (e > Largest)
        return std::nullopt;
    return Kelvor::Real::FromExact(static_cast<double>(value));
}

std::optional<long double> ToLongDouble(const TRational& x)
{
    constexpr long Digits = std::numeric_limits<long double>::digits;                       // 64
    constexpr long LeastQuantum = std::numeric_limits<long double>::min_exponent - Digits;  // -16445
    constexpr long Largest = std::numeric_limits<long double>::max_exponent - 1;            // 16383
    if (x.IsZero())
        return 0.0L;
    long e = FloorLog2(x.Raw());
    if (e > Largest)
        return std::nullopt;
    // Below the normal range the quantum stays at the smallest subnormal.
    long quantum = std::max(e - (Digits - 1), LeastQuantum);
    fmpz_t k;
    fmpz_init(k);
    // For subnormals k has fewer than 64 bits, and a value at or below half the smallest subnormal
    // rounds to k = 0.
    RoundedMultiple(k, x.Raw(), quantum, TTie::ToEven);
    // As in ToReal, a carry to 2^64 leaves a single bit, so halving k is exact and the quantum
    // grows by one.
    if (fmpz_bits(k) > Digits) {
        fmpz_fdiv_q_2exp(k, k, 1);
        ++quantum;
    }
    // quantum + Digits - 1 is the leading bit's exponent after any carry; beyond Largest there is
    // no long double value.
    const bool beyond = quantum + Digits - 1 > Largest;
    const long double value = beyond ? 0.0L : Scaled(k, quantum, x.Sign() < 0);
    fmpz_clear(k);
    if (beyond)
        return std::nullopt;
    return value;
}

TRationalMatrix ExactMatrix(const Kelvor::TMatrix& m, int rows, int cols)
{
    TRationalMatrix r(rows, cols);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            r.Set(i, j, ExactValue(m(i, j)));
    return r;
}

bool ToRealMatrix(const TRationalMatrix& m, Kelvor::TMatrix& dest)
{
    // A matrix larger than MaxDim in either direction has no Real form.
    if (m.Rows() > Kelvor::MaxDim || m.Cols() > Kelvor::MaxDim)
        return false;
    // Entries are rounded into a copy of dest, so dest changes only when every entry fits; its
    // entries outside m's rows and columns keep their values.
    auto rounded = std::make_unique<Kelvor::TMatrix>(dest);
    for (int i = 1; i <= m.Rows(); ++i)
        for (int j = 1; j <= m.Cols(); ++j) {
            const auto value = ToReal(m.Get(i, j));
            if (!value)
                return false;
            (*rounded)(i, j) = *value;
        }
    dest = *rounded;
    return true;
}

}  // namespace Exact
