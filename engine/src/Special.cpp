// Special matrices: Hilbert and Vandermonde, and the power routine on which
// the Vandermonde elements rest.
#include <cmath>

#include "Entries.h"

namespace Kelvor {

namespace {

// A base below this magnitude counts as zero; a power at or above the
// ceiling is replaced by 1.
constexpr long double PowerZeroBase = 1e-8L;
constexpr long double PowerCeiling = 1e25L;

}  // namespace

void HilbertMatrix(TMatrix& M, const Integer& Order)
{
    const int order = Bounded(Order);
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= Bounded(Order); ++j)
            M(i, j) = 1.0L / static_cast<long double>(i + j - 1);
}

void VandermondeMatrix(TMatrix& M, const TVector& Nodes, const Integer& Order)
{
    const int order = Bounded(Order);
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= Bounded(Order); ++j)
            M(i, j) = RealPower(Nodes(i), static_cast<Integer>(j - 1));
}

// Always through the logarithm and the exponential, never by repeated
// multiplication, so even integer powers carry their extended rounding.
Real RealPower(const Real& Base, const Integer& Exponent)
{
    const long double x = Base;
    const int k = Exponent;
    if (std::fabs(x) < PowerZeroBase)
        return k == 0 ? Real(1.0L) : Real();
    if (k == 0)
        return Real(1.0L);
    const long double y = std::exp(static_cast<long double>(k) * std::log(std::fabs(x)));
    if (!(y < PowerCeiling))
        return Real(1.0L);
    // The lowest bit decides oddness, so negative exponents count too.
    const bool negate = x < 0.0L && (k & 1) != 0;
    return Real(negate ? -y : y);
}

namespace Entries {

void Hilbert(TKelvorFields& K)
{
    HilbertMatrix(K.Matrix1, K.MatOrder);
    K.RowNr1 = K.MatOrder;
    K.ColNr1 = K.MatOrder;
}

void Vandermonde(TKelvorFields& K)
{
    VandermondeMatrix(K.Matrix1, K.Vector, K.MatOrder);
    K.RowNr1 = K.MatOrder;
    K.ColNr1 = K.MatOrder;
}

}  // namespace Entries
}  // namespace Kelvor
