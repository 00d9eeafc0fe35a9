// The six-byte real in which the engine stores every number, and the
// floating-point error that the engine raises.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <limits>

namespace Kelvor {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the engine computes in x86-64 80-bit extended precision");

// One error type for the three floating-point faults; Kind() tells them apart.
class EFloatingPointError : public std::exception {
public:
    enum class TKind : std::uint8_t { Overflow, ZeroDivide, InvalidOp };

    explicit EFloatingPointError(TKind kind) noexcept : FKind(kind) {}
    TKind Kind() const noexcept { return FKind; }
    const char* what() const noexcept override;

private:
    TKind FKind;
};

// Six bytes: byte 0 is the biased exponent (bias 129, 0 means zero), bytes
// 1..5 hold the 39-bit fraction from its low bits up, and bit 7 of byte 5 is
// the sign. Loading into long double is exact; storing rounds to 40
// significant bits, halfway cases away from zero.
class Real {
public:
    Real() noexcept : FBytes{} {}
    Real(long double value);  // NOLINT: every store into a Real place rounds
    operator long double() const noexcept;  // NOLINT: loads are exact

    std::array<std::uint8_t, 6> Bytes() const noexcept;
    static Real FromBytes(const std::array<std::uint8_t, 6>& bytes) noexcept;

    // Six-byte equality: a copy compares equal to its source.
    friend bool SameBytes(const Real& a, const Real& b) noexcept;

private:
    std::uint8_t FBytes[6];
};

static_assert(sizeof(Real) == 6);
static_assert(std::is_trivially_copyable_v<Real>);

}  // namespace Kelvor
