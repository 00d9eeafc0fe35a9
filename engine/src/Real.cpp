#include "Real.h"

#include <cmath>

namespace Kelvor {

const char* EFloatingPointError::what() const noexcept
{
    switch (FKind) {
    case TKind::Overflow: return "Floating point overflow";
    case TKind::ZeroDivide: return "Floating point division by zero";
    case TKind::InvalidOp: break;
    }
    return "Invalid floating point operation";
}

void Real::RaiseStoreError(std::uint64_t significand)
{
    // Exponent all ones: an infinity overflowed earlier, anything else is a NaN.
    if ((significand << 1) == 0)
        RaiseOverflow();
    throw EFloatingPointError(EFloatingPointError::TKind::InvalidOp);
}

// The store rule on the bits of the 80-bit value: a 64-bit significand with
// an explicit leading one, then 15 exponent bits (bias 16383) and the sign.
// Keeps the 40 most significant bits and adds one unit when the first
// discarded bit is 1; below 2^-128 (before rounding) the value is zero.
long double Real::RoundedTheLongWay(long double x)
{
    constexpr int ExtendedBias = 16383;
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof signExponent);
    const int biased = signExponent & 0x7FFF;
    if (biased == 0x7FFF)
        RaiseStoreError(significand);
    int exponent = biased - ExtendedBias;  // of the leading bit
    if (significand == 0 || exponent < -128)
        return 0.0L;  // zero, -0, extended denormals and all below 2^-128
    std::uint64_t kept = (significand >> 24) + ((significand >> 23) & 1);
    if (kept >> 40) {  // the rounding carried out of the significand
        kept >>= 1;
        ++exponent;
    }
    if (exponent + RealBias > 255)
        RaiseOverflow();
    const long double magnitude =
        std::ldexp(static_cast<long double>(static_cast<std::int64_t>(kept)), exponent - 39);
    return (signExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

void Real::RaiseOverflow()
{
    throw EFloatingPointError(EFloatingPointError::TKind::Overflow);
}

std::array<std::uint8_t, 6> Real::Bytes() const noexcept
{
    return {FBytes[0], FBytes[1], FBytes[2], FBytes[3], FBytes[4], FBytes[5]};
}

Real Real::FromBytes(const std::array<std::uint8_t, 6>& bytes) noexcept
{
    Real r;
    std::memcpy(r.FBytes, bytes.data(), sizeof r.FBytes);
    return r;
}

}  // namespace Kelvor
