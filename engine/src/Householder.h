// Householder reflections on extended working values, and the work matrix that
// holds them, for the routines that reduce a matrix by orthogonal
// transformations. A reflection is
// H = I - Beta v vᵀ; the vectors are strided so that one routine serves
// columns (stride = row width) and rows (stride 1) of a row-major array.
//
// Nothing here rounds to the six-byte format: the callers keep their working
// values in extended precision and round where they store results. Squares
// of six-byte magnitudes (below 3e76, above 8e-78) and their sums over a
// container's length stay far inside the extended range, so the norm needs
// no scaling.
#pragma once

#include <cmath>

#include "Kelvor.h"

namespace Kelvor {

// Extended working values, indexed from 1 like a TMatrix and laid out the same
// way, so a column is a run with stride MaxDim. The orthogonal factorization
// and the eigenvalue routines both work on it.
struct TExtendedWork {
    long double Cells[MaxDim * MaxDim];  // only what the routines write is read

    long double& operator()(int i, int j) noexcept { return Cells[(i - 1) * MaxDim + (j - 1)]; }
    const long double& operator()(int i, int j) const noexcept { return Cells[(i - 1) * MaxDim + (j - 1)]; }
};

// Indexed 1..MaxDim; element 0 is unused.
using TWorkVector = long double[MaxDim + 1];

}  // namespace Kelvor

namespace Kelvor::Householder {

struct TReflection {
    long double Beta = 0.0L;   // 0: the reflection is the identity
    long double Alpha = 0.0L;  // the image of x is Alpha e1
};

// Turns x (Length elements, Stride apart) into the vector v of the reflection
// that maps x onto Alpha e1 with |Alpha| = ||x||. Alpha takes the sign opposite
// to x's head, so that v's head x[0] - Alpha adds magnitudes and cancels
// nothing. When x has nothing but zeros below its head the reflection is the
// identity (Beta = 0, Alpha = x[0]) and x stays as it is; otherwise |Alpha|
// and |v[0]| are both at least ||x|| > 0, so Beta's divisor is not zero.
inline TReflection MakeReflection(long double* x, int Length, int Stride) noexcept
{
    if (Length < 1)
        return {};
    long double tail = 0.0L;
    for (int k = 1; k < Length; ++k)
        tail += x[k * Stride] * x[k * Stride];
    if (tail == 0.0L)
        return {0.0L, x[0]};
    const long double norm = std::sqrt(x[0] * x[0] + tail);
    const long double alpha = x[0] < 0.0L ? norm : -norm;
    x[0] -= alpha;
    // vᵀv = 2 Alpha (Alpha - x[0]) = -2 Alpha v[0], so Beta = 2 / vᵀv:
    return {1.0L / (-alpha * x[0]), alpha};
}

// y := H y for the vector y (Length elements, YStride apart), H given by v
// (VStride apart) and Beta.
inline void Reflect(const long double* v, int VStride, long double Beta, long double* y, int YStride,
                    int Length) noexcept
{
    if (Beta == 0.0L)
        return;
    long double dot = 0.0L;
    for (int k = 0; k < Length; ++k)
        dot += v[k * VStride] * y[k * YStride];
    const long double scale = Beta * dot;
    for (int k = 0; k < Length; ++k)
        y[k * YStride] -= scale * v[k * VStride];
}

}  // namespace Kelvor::Householder
