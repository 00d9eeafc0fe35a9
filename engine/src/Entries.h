// The cases of the two entry points, one per operation, grouped by routine
// family. Each works on the engine's fields and the call's scratch storage;
// the dispatch in Kelvor.cpp provides the frame around them.
#pragma once

#include <algorithm>
#include <exception>

#include "Kelvor.h"

namespace Kelvor {

// A loop bound as the routines use it: a host may pass any count, but no
// loop runs past the containers, and a count below 1 means no rounds.
inline int Bounded(int count) noexcept
{
    return std::clamp(count, 0, MaxDim);
}

// The products on doubles (every Real is exactly one) that MultiplyMatrices,
// MatrixPower and the characteristic polynomial share; rows hold MaxDim.
// sums[j] += left[k] x right[k][j] for j < p, k < n, each sum a Real sum.
void AccumulateRow(double* sums, const double* left, const double (*right)[MaxDim], int n, int p);
// Rows 1..rows, columns 1..cols of A as doubles.
void LoadRows(double (*w)[MaxDim], const TMatrix& A, int rows, int cols);
// The n x n block in power raised to exponent (at least 2) by exponent - 1
// products (previous power) x base.
void PowerOf(double (*power)[MaxDim], int n, int exponent);

}  // namespace Kelvor

namespace Kelvor::Entries {

// Elementary operations
Real Trace(TKelvorFields& K);
Real Dotproduct(TKelvorFields& K);
Real Absvalue(TKelvorFields& K);
void Transpose(TKelvorFields& K, TScratch& S);
void Addition(TKelvorFields& K, TScratch& S);
void Subtraction(TKelvorFields& K, TScratch& S);
void Multiplication(TKelvorFields& K);
void Matrixpower(TKelvorFields& K);
void Scalarmult(TKelvorFields& K);
void CrossProduct(TKelvorFields& K, TScratch& S);
void Identity(TKelvorFields& K);

// Special matrices
void Hilbert(TKelvorFields& K);
void Vandermonde(TKelvorFields& K);

// Elimination; each reports its row operations to Observer when it is set.
Real Determinant(TKelvorFields& K, TEliminationObserver* Observer);
Real Rank(TKelvorFields& K, TEliminationObserver* Observer);
void Gauss(TKelvorFields& K, TEliminationObserver* Observer);
void Inverse(TKelvorFields& K, TEliminationObserver* Observer);
void Hermite(TKelvorFields& K, TEliminationObserver* Observer);
void LUFactor(TKelvorFields& K, TEliminationObserver* Observer);

// Spectral routines
void CharEq(TKelvorFields& K);
void Adjoint(TKelvorFields& K);
void Eigenvalue(TKelvorFields& K, TScratch& S);

// Orthogonal factorization and linear systems
void QRFactor(TKelvorFields& K);
void Solve(TKelvorFields& K, TEliminationObserver* Observer);

// Eigensystem
// Eigenvalues of a square Matrix1 of order 4..30 into Spectrum (MatError
// when the iteration does not converge); false, with nothing done, for
// every other shape.
bool EigenvaluesOfAnyOrder(TKelvorFields& K);
// Eigen(1..3) receives the closed-form Roots when each lies within 1e-9 |A|
// (the largest absolute row sum) of a different eigenvalue from the
// iteration and together they reproduce the coefficients A, else the
// iteration's values; Failure holds the error that the
// closed form raised instead, if it did (rethrown when the iteration fails
// too).
void GuardCubicRoots(TKelvorFields& K, const TCoefficients& A, const TComplex (&Roots)[3],
                     const std::exception_ptr& Failure);
void Eigenvector(TKelvorFields& K);

}  // namespace Kelvor::Entries
