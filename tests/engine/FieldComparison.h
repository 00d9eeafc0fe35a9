// Byte-for-byte comparison of engine fields, shared by the engine tests and
// the engine fuzz target (so it uses no test framework).
#pragma once

#include <cstring>

#include "Kelvor.h"

namespace Kelvor::Testing {

inline bool SameMatrix(const TMatrix& a, const TMatrix& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool SameVector(const TVector& a, const TVector& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field of the engine, matrices and reals by their bytes.
inline bool SameFields(const TKelvorFields& a, const TKelvorFields& b)
{
    return a.RowNr1 == b.RowNr1 && a.ColNr1 == b.ColNr1 && a.RowNr2 == b.RowNr2 && a.ColNr2 == b.ColNr2 &&
           a.MatrixAccuracy == b.MatrixAccuracy && a.MatFunc == b.MatFunc && a.MatProc == b.MatProc &&
           SameMatrix(a.Matrix1, b.Matrix1) && SameMatrix(a.Matrix2, b.Matrix2) &&
           SameVector(a.Vector, b.Vector) && std::memcmp(&a.Eigen, &b.Eigen, sizeof a.Eigen) == 0 &&
           a.MatError == b.MatError && a.MatPower == b.MatPower && a.MatOrder == b.MatOrder &&
           SameBytes(a.Scalar, b.Scalar) && SameBytes(a.EigenValue, b.EigenValue) &&
           std::memcmp(&a.Spectrum, &b.Spectrum, sizeof a.Spectrum) == 0;
}

// Every field but MatError as it was.
inline bool SameApartFromError(const TKelvorFields& a, TKelvorFields b)
{
    b.MatError = a.MatError;
    return SameFields(a, b);
}

}  // namespace Kelvor::Testing
