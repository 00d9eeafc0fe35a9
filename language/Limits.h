// The bounds that keep any line, however hostile, to bounded time and memory.
#pragma once

#include <cstddef>

#include "Kelvor.h"

namespace Language {

// Characters of one line (a literal that a script continues over several
// lines counts as one line): a 30 x 30 literal of long numbers fits.
constexpr std::size_t MaxLineLength = 16384;
// Tokens of one line: every element of a 30 x 30 literal with its sign and
// separator.
constexpr std::size_t MaxTokens = 8192;
// Parentheses, brackets, signs and exponents nested in one another.
constexpr int MaxNesting = 64;
// Operators chained in one expression tree ("a+b+c" is two deep), which the
// evaluator walks recursively.
constexpr int MaxExpressionDepth = 256;
// Rows and columns of every value: the engine's container.
constexpr int MaxDimension = Kelvor::MaxDim;
// Characters of a name.
constexpr std::size_t MaxNameLength = 63;
// Names the workspace holds.
constexpr std::size_t MaxNames = 1000;
// The largest exponent of a matrix power, which costs one product a step.
constexpr int MaxMatrixExponent = 1000;
// Multiply-adds (n^3 for an order-n product, a power's steps each one) that
// the engine calls of one line may cost together: a fraction of a second.
constexpr double MaxWorkPerLine = 5e7;

}  // namespace Language
