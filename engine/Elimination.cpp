// Elimination: Gauss normal form, determinant, inverse, Hermite form, rank, LU.
// (Placeholder until built.)
#include <stdexcept>

#include "Entries.h"

namespace Kelvor {

void SwapRows(TMatrix&, TMatrix&, const Integer&, const Integer&, const Integer&, const Integer&) { throw std::logic_error("not built yet"); }
void GaussReduce(TMatrix&, const Integer&, const Integer&) { throw std::logic_error("not built yet"); }
Real Determinant(TMatrix&, const Integer&, const Integer&) { throw std::logic_error("not built yet"); }
bool InvertMatrix(TMatrix&, const Integer&, const Integer&) { throw std::logic_error("not built yet"); }
void ExtractRightHalf(const TMatrix&, TMatrix&, const Integer&, const Integer&) { throw std::logic_error("not built yet"); }
void HermiteReduce(TMatrix&, const Integer&, const Integer&) { throw std::logic_error("not built yet"); }
Integer MatrixRank(TMatrix&, const Integer&, const Integer&) { throw std::logic_error("not built yet"); }
bool LUFactorize(const TMatrix&, TMatrix&, TMatrix&, const Integer&) { throw std::logic_error("not built yet"); }

namespace Entries {
Real Determinant(TKelvorFields&) { throw std::logic_error("not built yet"); }
Real Rank(TKelvorFields&) { throw std::logic_error("not built yet"); }
void Gauss(TKelvorFields&) { throw std::logic_error("not built yet"); }
void Inverse(TKelvorFields&, TScratch&) { throw std::logic_error("not built yet"); }
void Hermite(TKelvorFields&) { throw std::logic_error("not built yet"); }
void LUFactor(TKelvorFields&, TScratch&) { throw std::logic_error("not built yet"); }
}  // namespace Entries
}  // namespace Kelvor
