// Special matrices: Hilbert and Vandermonde. (Placeholder until built.)
#include <stdexcept>

#include "Entries.h"

namespace Kelvor {

// Each of these throws std::logic_error naming the routine, so a caller gets an exception and its
// arguments stay untouched.
void HilbertMatrix(TMatrix&, const Integer&) { throw std::logic_error("HilbertMatrix not built yet"); }
void VandermondeMatrix(TMatrix&, const TVector&, const Integer&) { throw std::logic_error("VandermondeMatrix not built yet"); }
Real RealPower(const Real&, const Integer&) { throw std::logic_error("RealPower not built yet"); }

namespace Entries {
// The field entries throw the same way, naming the fd-prefixed entry.
void Hilbert(TKelvorFields&) { throw std::logic_error("fdHilbert not built yet"); }
void Vandermonde(TKelvorFields&) { throw std::logic_error("fdVandermonde not built yet"); }
}  // namespace Entries
}  // namespace Kelvor
