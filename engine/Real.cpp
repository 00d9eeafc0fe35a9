/*
 * Defines Real's out-of-line members: the fault messages, the raisers used when a store falls
 * outside the range, the rounding taken at the ends of the range, and conversion to and from the
 * six storage bytes.
 */
#include "Real.h"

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

// The significand is the 64-bit one of an 80-bit value; shifting out its top bit leaves zero only
// for an infinity.
void Real::RaiseStoreError(std::uint64_t significand)
{
    // Exponent all ones: an infinity overflowed earlier, anything else is a NaN.
    if ((significand << 1) == 0)
        RaiseOverflow();
    // Any other significand with an all-ones exponent is a NaN.
    throw EFloatingPointError(EFloatingPointError::TKind::InvalidOp);
}

long double Real::RoundedTheLongWay(long double x)
{
    const TRounded r = Round(x);
    const long double magnitude =
        static_cast<long double>(static_cast<std::int64_t>(r.Significand)) * RealScale[r.Exponent];
    return r.Negative ? -magnitude : magnitude;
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
    // Any six bytes form a Real, so none are checked.
    std::memcpy(r.FBytes, bytes.data(), sizeof r.FBytes);
    return r;
}

}  // namespace Kelvor
