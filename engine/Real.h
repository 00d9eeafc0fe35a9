/// @file
/// The six-byte real in which the engine stores every number, and the
/// floating-point error that the engine raises.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>

#include "KelvorExport.h"

namespace KELVOR_EXPORT Kelvor {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the engine computes in x86-64 80-bit extended precision");

/// One error type for the three floating-point faults; Kind() tells them apart.
/// Raised by a store into a Real of a value outside its range; it leaves the
/// engine's entry points with every field as it was before the call.
class EFloatingPointError : public std::exception {
public:
    /// The fault, with its ordinal.
    enum class TKind : std::uint8_t {
        Overflow,    ///< 0: a magnitude of 2^127 or more, or an infinity: "Floating point overflow".
        ZeroDivide,  ///< 1: a division by zero: "Floating point division by zero".
        InvalidOp,   ///< 2: a NaN: "Invalid floating point operation".
    };

    /// The error of the given kind.
    explicit EFloatingPointError(TKind kind) noexcept : FKind(kind) {}
    /// Which fault this is.
    TKind Kind() const noexcept { return FKind; }
    /// The fault's message, as quoted for each TKind.
    const char* what() const noexcept override;

private:
    TKind FKind;
};

/// Six bytes: byte 0 is the biased exponent (bias 129, 0 means zero), bytes
/// 1..5 hold the 39-bit fraction from its low bits up, and bit 7 of byte 5 is
/// the sign. Loading into long double is exact; storing rounds to 40
/// significant bits, halfway cases away from zero.
///
/// The range is 2^-128 (about 2.9e-39) to (2 - 2^-39) x 2^126 (about 1.7e38)
/// in magnitude; a value below 2^-128 is stored as zero, and there are no
/// infinities, NaNs, denormals or negative zero.
class Real {
public:
    /// Zero (six zero bytes).
    Real() noexcept : FBytes{} {}
    /// Stores value, rounded to 40 significant bits, halfway cases away from
    /// zero. Raises EFloatingPointError: Overflow when the magnitude, before
    /// or after rounding, needs an exponent above the range (an infinity
    /// included), InvalidOp for a NaN.
    Real(long double value);  // NOLINT: every store into a Real place rounds
    /// Loads the value, exactly.
    operator long double() const noexcept;  // NOLINT: loads are exact

    /// The value that storing x would keep: Real(x) loaded back. Raises as
    /// the constructor does.
    static long double Rounded(long double x);

    /// The value as a double, which holds every Real exactly.
    // Every Real is exactly a double: the value as one, and back. FromExact
    // packs without rounding, so it takes only values that are Reals already
    // (loaded ones, or what Rounded returned); working copies use the two to
    // move elements without a trip through extended precision.
    double AsDouble() const noexcept;
    /// Packs a value that is a Real already (a loaded one, or what Rounded
    /// returned) without rounding; any other value loses its lowest bits.
    static Real FromExact(double value) noexcept;

    /// The six bytes in storage order.
    std::array<std::uint8_t, 6> Bytes() const noexcept;
    /// The Real of six bytes in storage order; an exponent byte of 0 loads as
    /// zero whatever the other bytes hold.
    static Real FromBytes(const std::array<std::uint8_t, 6>& bytes) noexcept;

    /// Six-byte equality: a copy compares equal to its source.
    friend bool SameBytes(const Real& a, const Real& b) noexcept
    {
        return std::memcmp(a.FBytes, b.FBytes, sizeof a.FBytes) == 0;
    }

private:
    // The six bytes read as the low 48 bits of a little-endian word:
    // exponent in bits 0..7, fraction in bits 8..46, sign in bit 47.
    static constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 39) - 1;
    static constexpr int RealBias = 129;

    // The rounding rule applied to the bits of the 80-bit value, taken at
    // the ends of the range, for NaNs and infinities.
    static long double RoundedTheLongWay(long double x);

    [[noreturn]] static void RaiseStoreError(std::uint64_t significand);
    [[noreturn]] static void RaiseOverflow();

    std::uint8_t FBytes[6];
};

inline Real Real::FromExact(double value) noexcept
{
    // The double's bits give the six bytes.
    Real r;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t exponent = (bits >> 52) & 0x7FF;
    if (exponent == 0)
        return r;  // zero, whatever its sign
    const std::uint64_t raw =
        (exponent - 1023 + RealBias) | ((bits >> 13) & FractionMask) << 8 | (bits >> 63) << 47;
    std::memcpy(r.FBytes, &raw, sizeof r.FBytes);
    return r;
}

inline Real::Real(long double value) : Real(FromExact(static_cast<double>(Rounded(value)))) {}

// Rounding without the trip of the 80-bit value through memory, which
// stalls the processor on every store and every term of a running sum.
// Every Real is exactly a double, so x is first narrowed to double: of its
// 53 bits the 13 below a Real's last place decide the 40-bit rounding
// (halfway away from zero).
// Only an exact halfway pattern there needs x itself, to see on which side
// its remaining bits lie; that and the ends of the range go the long way.
inline long double Real::Rounded(long double x)
{
    constexpr std::uint64_t BelowReal = (std::uint64_t{1} << 13) - 1;
    constexpr std::uint64_t Halfway = std::uint64_t{1} << 12;
    const double nearest = static_cast<double>(x);
    std::uint64_t bits;
    std::memcpy(&bits, &nearest, sizeof bits);
    // Exponents -127..125 round without reaching either end of the range.
    const std::uint64_t exponent = (bits >> 52) & 0x7FF;
    if (exponent - (1023 - 127) > 125 + 127) [[unlikely]] {
        if ((bits << 1) == 0)
            return 0.0L;
        return RoundedTheLongWay(x);
    }
    if ((bits & BelowReal) == Halfway) [[unlikely]] {
        // The double may have rounded onto the halfway point; x tells.
        const long double rest = x - static_cast<long double>(nearest);
        const bool up = rest == 0.0L || (rest > 0.0L) == (x > 0.0L);
        bits = up ? bits + Halfway : bits - Halfway;
    } else {
        // Adding half a Real's last place to the magnitude rounds halfway
        // and above up, away from zero; the sign bit is never reached, since
        // a carry moves at most into the exponent.
        bits = (bits + Halfway) & ~BelowReal;
    }
    double rounded;
    std::memcpy(&rounded, &bits, sizeof rounded);
    return rounded;
}

inline double Real::AsDouble() const noexcept
{
    // Rebuild the double's bits: exponent rebiased, fraction moved up by 13
    // bits. The six bytes are read as four and two, which the processor
    // joins in registers; one eight-byte read of a six-byte copy on the
    // stack would wait for both partial stores.
    std::uint32_t low;
    std::uint16_t high;
    std::memcpy(&low, FBytes, sizeof low);
    std::memcpy(&high, FBytes + sizeof low, sizeof high);
    const std::uint64_t raw = low | std::uint64_t{high} << 32;
    const std::uint64_t exponent = raw & 0xFF;
    const std::uint64_t bits = (raw >> 47) << 63 | (exponent + (1023 - RealBias)) << 52 |
                               ((raw >> 8) & FractionMask) << 13;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return exponent == 0 ? 0.0 : value;
}

inline Real::operator long double() const noexcept
{
    return AsDouble();
}

static_assert(sizeof(Real) == 6);
static_assert(std::is_trivially_copyable_v<Real>);

}  // namespace Kelvor
