#include "Real.h"

#include <cstring>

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

namespace {

// The x87 extended format: a 64-bit significand with an explicit leading bit,
// then 15 exponent bits (bias 16383) and the sign bit.
constexpr int ExtendedBias = 16383;
constexpr int RealBias = 129;
constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 39) - 1;

struct TExtendedBits {
    std::uint64_t Significand;
    std::uint16_t SignExponent;
};

TExtendedBits BitsOf(long double value) noexcept
{
    TExtendedBits bits{};
    std::memcpy(&bits.Significand, &value, sizeof bits.Significand);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
                sizeof bits.SignExponent);
    return bits;
}

}  // namespace

Real::Real(long double value) : FBytes{}
{
    const TExtendedBits bits = BitsOf(value);
    const int biased = bits.SignExponent & 0x7FFF;
    const bool negative = (bits.SignExponent & 0x8000) != 0;
    if (biased == 0x7FFF) {
        // Infinity overflowed earlier; anything else there is a NaN.
        if ((bits.Significand << 1) == 0)
            throw EFloatingPointError(EFloatingPointError::TKind::Overflow);
        throw EFloatingPointError(EFloatingPointError::TKind::InvalidOp);
    }
    if (bits.Significand == 0)
        return;  // +0 and -0 both store as six zero bytes
    // Extended denormals lie far below 2^-128, so they too become zero.
    int exponent = biased - ExtendedBias;
    if (biased == 0 || exponent < -128)
        return;
    std::uint64_t kept = bits.Significand >> 24;  // the leading one and 39 fraction bits
    kept += (bits.Significand >> 23) & 1;         // first discarded bit
    if (kept >> 40) {                             // carry out of the significand
        kept >>= 1;
        ++exponent;
    }
    const int stored = exponent + RealBias;
    if (stored > 255)
        throw EFloatingPointError(EFloatingPointError::TKind::Overflow);
    const std::uint64_t fraction = kept & FractionMask;
    FBytes[0] = static_cast<std::uint8_t>(stored);
    FBytes[1] = static_cast<std::uint8_t>(fraction);
    FBytes[2] = static_cast<std::uint8_t>(fraction >> 8);
    FBytes[3] = static_cast<std::uint8_t>(fraction >> 16);
    FBytes[4] = static_cast<std::uint8_t>(fraction >> 24);
    FBytes[5] = static_cast<std::uint8_t>(((fraction >> 32) & 0x7F) | (negative ? 0x80 : 0));
}

Real::operator long double() const noexcept
{
    if (FBytes[0] == 0)
        return 0.0L;
    const std::uint64_t fraction = std::uint64_t{FBytes[1]} | std::uint64_t{FBytes[2]} << 8 |
                                   std::uint64_t{FBytes[3]} << 16 | std::uint64_t{FBytes[4]} << 24 |
                                   std::uint64_t{FBytes[5] & 0x7Fu} << 32;
    TExtendedBits bits{};
    bits.Significand = (std::uint64_t{1} << 63) | (fraction << 24);
    bits.SignExponent = static_cast<std::uint16_t>((FBytes[0] - RealBias + ExtendedBias) |
                                                   ((FBytes[5] & 0x80) ? 0x8000 : 0));
    long double value = 0.0L;
    std::memcpy(&value, &bits.Significand, sizeof bits.Significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &bits.SignExponent,
                sizeof bits.SignExponent);
    return value;
}

std::array<std::uint8_t, 6> Real::Bytes() const noexcept
{
    return {FBytes[0], FBytes[1], FBytes[2], FBytes[3], FBytes[4], FBytes[5]};
}

Real Real::FromBytes(const std::array<std::uint8_t, 6>& bytes) noexcept
{
    Real r;
    std::memcpy(r.FBytes, bytes.data(), 6);
    return r;
}

bool SameBytes(const Real& a, const Real& b) noexcept
{
    return std::memcmp(a.FBytes, b.FBytes, 6) == 0;
}

}  // namespace Kelvor
