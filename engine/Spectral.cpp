// Spectral routines: characteristic equation, adjoint, eigenvalues.
// (Placeholder until built.)
#include <stdexcept>

#include "Entries.h"

namespace Kelvor {

void CharEquation(TMatrix&, TVector&, const Integer&) { throw std::logic_error("not built yet"); }
void AdjointMatrix(TMatrix&, const Integer&) { throw std::logic_error("not built yet"); }
void LinearRoot(const TCoefficients&, Real&) { throw std::logic_error("not built yet"); }
void QuadraticRoots(const TCoefficients&, TComplex&, TComplex&) { throw std::logic_error("not built yet"); }
void CubicRoots(const TCoefficients&, TComplex&, TComplex&, TComplex&) { throw std::logic_error("not built yet"); }
void ComplexMultiply(TComplex&, const TComplex&, const TComplex&) { throw std::logic_error("not built yet"); }

namespace Entries {
void CharEq(TKelvorFields&) { throw std::logic_error("not built yet"); }
void Adjoint(TKelvorFields&) { throw std::logic_error("not built yet"); }
void Eigenvalue(TKelvorFields&, TScratch&) { throw std::logic_error("not built yet"); }
}  // namespace Entries
}  // namespace Kelvor
