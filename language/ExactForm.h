// The exact rational form that a value may carry beside its six-byte
// elements (see TValue::Exact).
#pragma once

#include "ExactRational.h"

namespace Language {

struct TExactForm {
    Exact::TRationalMatrix Matrix;
    // Every element has a six-byte form, and the value's elements are those
    // forms. When one has none, the value's elements are meaningless: a
    // decimal computation on it reports the overflow the engine would.
    bool InRange = true;
};

}  // namespace Language
