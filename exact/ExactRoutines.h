// The exact matrix commands on rationals. Each returns a status; on any
// status but Done its outputs are left as they were. Every operand must
// have dimensions within 1..Kelvor::MaxDim (the engine's container),
// vectors lengths within the same range.
//
// The plain results come from FLINT's fraction-free and multimodular
// routines. The eliminations whose steps a host may show are written out
// here: the Gauss form with the engine's pivot search, the LU factors that
// refuse an interchange, and, when an observer is attached, the reduced
// echelon form that gives the Hermite form, the rank, the inverse on
// [A | I] and the square system on [A | b]. A result computed with an
// observer equals the plain one exactly.
#pragma once

#include "ExactRational.h"
#include "ExactSteps.h"

namespace Exact {

enum class TStatus : std::uint8_t {
    Done,
    Dimension,    // an operand outside 1..MaxDim
    Mismatch,     // operands whose dimensions do not fit together
    NotSquare,    // the command needs a square matrix
    Singular,     // determinant exactly zero (inverse, negative power, LU)
    Interchange,  // LU factors without pivoting do not exist: the elimination interchanged rows
    NotUnique,    // the linear system has no unique (least-squares) solution
    Exponent,     // a power's exponent outside the engine's Integer range
};

// A short English description of a status ("the matrix is singular").
const char* StatusText(TStatus status);

// --- Elementary --------------------------------------------------------------
TStatus Sum(const TRationalMatrix& A, const TRationalMatrix& B, TRationalMatrix& Result);
TStatus Difference(const TRationalMatrix& A, const TRationalMatrix& B, TRationalMatrix& Result);
TStatus Product(const TRationalMatrix& A, const TRationalMatrix& B, TRationalMatrix& Result);
TStatus ScalarMultiple(const TRationalMatrix& A, const TRational& Factor, TRationalMatrix& Result);
// A^Exponent of a square A; A^0 is the identity, a negative exponent is
// that power of the inverse (Singular when there is none). The exponent is
// an Integer of the engine (-32768..32767): the entries' length grows with
// it.
TStatus Power(const TRationalMatrix& A, int Exponent, TRationalMatrix& Result);
TStatus Transpose(const TRationalMatrix& A, TRationalMatrix& Result);
TStatus Trace(const TRationalMatrix& A, TRational& Result);
// Vectors of equal length; the cross product needs length 3.
TStatus Dot(const TRationalVector& U, const TRationalVector& V, TRational& Result);
TStatus Cross(const TRationalVector& U, const TRationalVector& V, TRationalVector& Result);

// --- Elimination ---------------------------------------------------------------
// The Gauss normal form by the engine's forward elimination, exactly: for
// each position i up to the row count minus one (and the column count), the
// pivot is the first non-zero entry of column i at or below row i; when the
// column holds none there, rows i and the last row are interchanged all the
// same and the column has no pivot; every row below a pivot has the pivot
// row's multiple subtracted. Rows are never scaled.
TStatus GaussForm(const TRationalMatrix& A, TRationalMatrix& Result, TEliminationObserver* Steps = nullptr);

// The pivots of the Gauss form's elimination: det = (-1 if Negated) x the
// product of Pivots.
struct TPivotProduct {
    TRationalVector Pivots;
    bool Negated = false;
};

// The determinant of a square A. With Steps or Pivots, it comes from the
// Gauss form's elimination, whose operations Steps receives and whose
// pivots Pivots receives.
TStatus Determinant(const TRationalMatrix& A, TRational& Result, TEliminationObserver* Steps = nullptr,
                    TPivotProduct* Pivots = nullptr);

// The mathematical rank (the number of pivots of the reduced echelon form).
TStatus Rank(const TRationalMatrix& A, int& Result, TEliminationObserver* Steps = nullptr);

// The Hermite normal form: the reduced row echelon form. Its elimination,
// column by column: the first non-zero entry at or below the next pivot row
// is interchanged up, its row scaled to make the pivot 1, and every other
// row cleared in that column; a column without such an entry has no pivot.
TStatus HermiteForm(const TRationalMatrix& A, TRationalMatrix& Result, TEliminationObserver* Steps = nullptr);

// The inverse of a square A of any order up to MaxDim; Singular when the
// determinant is exactly zero. Steps see the Hermite elimination of
// [A | I], which stops at the first column without a pivot.
TStatus Inverse(const TRationalMatrix& A, TRationalMatrix& Result, TEliminationObserver* Steps = nullptr);

// The adjoint (transposed cofactor matrix) of a square A, singular or not;
// the adjoint of an order-1 matrix is [1].
TStatus Adjoint(const TRationalMatrix& A, TRationalMatrix& Result);

// Doolittle factors A = L U of a square A: U is the Gauss form, L the unit
// lower triangle of the multipliers. Singular when the determinant is zero,
// Interchange when the elimination interchanged rows (Steps have then seen
// the operations up to that interchange).
TStatus LUFactors(const TRationalMatrix& A, TRationalMatrix& L, TRationalMatrix& U,
                  TEliminationObserver* Steps = nullptr);

// The characteristic polynomial det(xI - A) = x^n + c1 x^(n-1) + ... + cn
// of a square A: Result holds c1..cn.
TStatus CharacteristicPolynomial(const TRationalMatrix& A, TRationalVector& Result);

// The system whose augmented matrix [A | b] has n = Cols - 1 unknowns:
// square (Rows = n) exactly, more equations than unknowns by least squares
// through the normal equations A^T A x = A^T b; NotUnique when the matrix
// (A, or A^T A) is singular or Rows < n. Steps, for square systems only,
// see the Hermite elimination of [A | b], which stops at the first column
// without a pivot.
TStatus SolveSystem(const TRationalMatrix& Augmented, TRationalVector& Result,
                    TEliminationObserver* Steps = nullptr);

}  // namespace Exact
