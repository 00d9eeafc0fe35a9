// The reference path of the equivalence tests (ReferenceEngine.cpp): the
// routines that the engine runs on working copies, as straightforward loops
// on six-byte elements, and the entries built on them.
#pragma once

#include "Kelvor.h"

namespace Kelvor::Reference {

void MultiplyMatrices(TMatrix& Result, const TMatrix& Left, const TMatrix& Right, const Integer& M,
                      const Integer& N, const Integer& P, Integer& ResultRows, Integer& ResultCols);
void MatrixPower(TMatrix& R, TMatrix& W, const Integer& Exponent, const Integer& Order);
void GaussReduce(TMatrix& A, const Integer& Rows, const Integer& Cols);
Real Determinant(TMatrix& A, const Integer& Rows, const Integer& Cols);
bool InvertMatrix(TMatrix& A, const Integer& Rows, const Integer& Cols);
void HermiteReduce(TMatrix& A, const Integer& Rows, const Integer& Cols);
Integer MatrixRank(TMatrix& A, const Integer& Rows, const Integer& Cols);
bool LUFactorize(const TMatrix& A, TMatrix& L, TMatrix& U, const Integer& N);
void CharEquation(TMatrix& A, TVector& C, const Integer& N);
void AdjointMatrix(TMatrix& A, const Integer& N);

// The entries of the reference routines in the frame that snapshots every
// field; the procedures outside those routines do nothing here.
Real ExecFunction(TKelvorFields& K, TMatrixFunction f);
void ExecProcedure(TKelvorFields& K, TMatrixProcedure p);

}  // namespace Kelvor::Reference
