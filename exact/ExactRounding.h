// Between exact values and the engine's numbers: the exact value of a
// six-byte Real or an extended value (every one is a dyadic rational), and
// one correct rounding of a rational to either format.
#pragma once

#include <optional>

#include "Kelvor.h"
#include "ExactRational.h"

namespace Exact {

// The value of a finite x exactly; NaNs and infinities throw
// std::domain_error.
TRational ExactValue(long double x);
TRational ExactValue(const Kelvor::Real& x);

// x rounded once by the six-byte store's own rule: 40 significant bits,
// halfway cases away from zero; a magnitude below 2^-128 becomes 0 as the
// store makes it. Empty when the rounded magnitude is beyond the largest
// Real (x has no six-byte form).
std::optional<Kelvor::Real> ToReal(const TRational& x);

// x rounded to nearest, ties to even, with subnormals; empty when it rounds
// beyond the largest finite extended value.
std::optional<long double> ToLongDouble(const TRational& x);

// The rows x cols block of m, read exactly (1 <= rows, cols <= MaxDim).
TRationalMatrix ExactMatrix(const Kelvor::TMatrix& m, int rows, int cols);

// Every element of m rounded by ToReal into the same block of dest. Returns
// false, dest unchanged, when an element has no six-byte form or m does not
// fit the container.
bool ToRealMatrix(const TRationalMatrix& m, Kelvor::TMatrix& dest);

}  // namespace Exact
