// The matrix engine: containers, operations, the TKelvor component with its
// two entry points, and the free-standing matrix routines.
#pragma once

#include <cstdint>

#include "Component.h"
#include "EliminationObserver.h"
#include "Real.h"

namespace Kelvor {

using Integer = std::int16_t;

// Containers are full size and indexed from 1; the dimensions in use travel
// separately. MaxDim is the container size, WorkingOrder the largest order the
// engine works at (scratch is cleared to it, and inversion needs 2n columns).
constexpr int MaxDim = 30;
constexpr int WorkingOrder = 15;

struct TMatrix {
    Real Cells[MaxDim * MaxDim];  // row by row

    Real& operator()(int i, int j) noexcept { return Cells[(i - 1) * MaxDim + (j - 1)]; }
    const Real& operator()(int i, int j) const noexcept { return Cells[(i - 1) * MaxDim + (j - 1)]; }
};

struct TVector {
    Real Elements[MaxDim];

    Real& operator()(int k) noexcept { return Elements[k - 1]; }
    const Real& operator()(int k) const noexcept { return Elements[k - 1]; }
};

struct TComplex {
    Real Re;
    Real Im;
};

// The eigenvalues of a matrix of any order, indexed from 1.
struct TComplexVector {
    TComplex Elements[MaxDim];

    TComplex& operator()(int k) noexcept { return Elements[k - 1]; }
    const TComplex& operator()(int k) const noexcept { return Elements[k - 1]; }
};

struct TEigenTriple {
    TComplex Roots[3];

    TComplex& operator()(int k) noexcept { return Roots[k - 1]; }
    const TComplex& operator()(int k) const noexcept { return Roots[k - 1]; }
};

// Coefficients a_1..a_4 of a monic polynomial, for the root routines.
struct TCoefficients {
    Real A[4];

    Real& operator()(int k) noexcept { return A[k - 1]; }
    const Real& operator()(int k) const noexcept { return A[k - 1]; }
};

enum TMatrixFunction : std::uint8_t {
    fdDeterminant,
    fdRank,
    fdTrace,
    fdDotproduct,
    fdAbsvalue,
};

enum TMatrixProcedure : std::uint8_t {
    fdInverse,
    fdTranspose,
    fdGauss,
    fdAdjoint,
    fdAddition,
    fdSubtraction,
    fdMultiplication,
    fdMatrixpower,
    fdScalarmult,
    fdCrossProduct,
    fdCharEq,
    fdHermite,
    fdLUFactor,
    fdQRFactor,
    fdIdentity,
    fdHilbert,
    fdVandermonde,
    fdEigenvalue,
    // Beyond the original set; new operations are appended so that every
    // earlier ordinal keeps its value.
    fdSolve,
    fdEigenvector,
};

// The engine's fields, in declaration order; the first seven are published.
struct TKelvorFields {
    Integer RowNr1 = 1;
    Integer ColNr1 = 1;
    Integer RowNr2 = 1;
    Integer ColNr2 = 1;
    Integer MatrixAccuracy = 3;
    TMatrixFunction MatFunc = fdDeterminant;
    TMatrixProcedure MatProc = fdInverse;
    TMatrix Matrix1{};
    TMatrix Matrix2{};
    TVector Vector{};
    TEigenTriple Eigen{};
    bool MatError = false;
    Integer MatPower = 1;
    Integer MatOrder = 1;
    Real Scalar = 1.0L;
    Real EigenValue{};
    TComplexVector Spectrum{};  // eigenvalues of any order, from fdEigenvalue (order 4 up) and fdEigenvector
};

// The per-call scratch storage of the entry points.
struct TScratch {
    TMatrix Scratch1;
    TMatrix Scratch2;
    TMatrix Scratch3;
    TVector ScratchVector1;
    TVector ScratchVector2;
};

class TKelvor : public TComponent, public TKelvorFields {
public:
    explicit TKelvor(TComponent* AOwner);

    // Both entry points are all-or-nothing: when an error leaves them, every
    // field holds what it held before the call. A dimension field above the
    // container size changes nothing but MatError, which becomes true.
    Real ExecFunction(TMatrixFunction AFunction);
    void ExecProcedure(TMatrixProcedure AProcedure);

    // Reports the row operations of the elimination entries to Observer
    // (EliminationObserver.h); null, the default, reports nothing. The
    // engine does not own it.
    void SetEliminationObserver(TEliminationObserver* Observer) noexcept { FObserver = Observer; }
    TEliminationObserver* EliminationObserver() const noexcept { return FObserver; }

private:
    TEliminationObserver* FObserver = nullptr;

    bool DimensionsFit() const noexcept;
    void PublishProperties();
};

// Text names of the operations, as the property table reads and writes them.
const char* FunctionName(TMatrixFunction f) noexcept;
const char* ProcedureName(TMatrixProcedure p) noexcept;

// --- Elementary operations -------------------------------------------------
void CopyMatrix(const TMatrix& Source, TMatrix& Dest, const Integer& Rows, const Integer& Cols);
void ZeroMatrix(TMatrix& M, const Integer& Rows, const Integer& Cols);
void IdentityMatrix(TMatrix& M, const Integer& Order);
void ScalarMultiply(TMatrix& M, const Integer& Rows, const Integer& Cols, const Real& Factor);
void AddMatrices(TMatrix& Result, const TMatrix& A, const TMatrix& B, const Integer& Rows,
                 const Integer& Cols);
void SubtractMatrices(TMatrix& Result, const TMatrix& A, const TMatrix& B, const Integer& Rows,
                      const Integer& Cols);
// Adds Left x Right (M x N times N x P) into Result, each element's sum a
// Real sum that starts from what Result holds: clear Result first for the
// plain product.
void MultiplyMatrices(TMatrix& Result, const TMatrix& Left, const TMatrix& Right, const Integer& M,
                      const Integer& N, const Integer& P, Integer& ResultRows, Integer& ResultCols);
void MatrixPower(TMatrix& R, TMatrix& W, const Integer& Exponent, const Integer& Order);
void TransposeMatrix(TMatrix& Dest, const TMatrix& Source, Integer& Rows, Integer& Cols);
Real MatrixTrace(const TMatrix& M, const Integer& Order);
Real DotProduct(const TVector& U, const TVector& V, const Integer& Length);
Real AbsValue(const TMatrix& M, const Integer& Rows, const Integer& Cols);
void CrossProduct(const TVector& U, const TVector& V, TVector& W);

// --- Special matrices ------------------------------------------------------
void HilbertMatrix(TMatrix& M, const Integer& Order);
void VandermondeMatrix(TMatrix& M, const TVector& Nodes, const Integer& Order);
Real RealPower(const Real& Base, const Integer& Exponent);

// --- Elimination -----------------------------------------------------------
void SwapRows(TMatrix& A, TMatrix& W, const Integer& R1, const Integer& R2, const Integer& Rows,
              const Integer& Cols);
void GaussReduce(TMatrix& A, const Integer& Rows, const Integer& Cols);
Real Determinant(TMatrix& A, const Integer& Rows, const Integer& Cols);
// Returns false when its own pivot-product test fails; A is then left
// augmented and half reduced, so callers invert a copy.
bool InvertMatrix(TMatrix& A, const Integer& Rows, const Integer& Cols);
void ExtractRightHalf(const TMatrix& S, TMatrix& D, const Integer& Rows, const Integer& Half);
void HermiteReduce(TMatrix& A, const Integer& Rows, const Integer& Cols);
Integer MatrixRank(TMatrix& A, const Integer& Rows, const Integer& Cols);
// Returns false when the elimination interchanged rows (for a zero pivot, one
// no larger than a rounding residue, or one below 2^-10 of its column's
// largest entry): Doolittle factors without pivoting do not exist then or
// rest on a residue or a tiny pivot, and L and U are not the factors.
bool LUFactorize(const TMatrix& A, TMatrix& L, TMatrix& U, const Integer& N);

// --- Spectral routines -----------------------------------------------------
void CharEquation(TMatrix& A, TVector& C, const Integer& N);
void AdjointMatrix(TMatrix& A, const Integer& N);
void LinearRoot(const TCoefficients& A, Real& Root);
void QuadraticRoots(const TCoefficients& A, TComplex& Root1, TComplex& Root2);
void CubicRoots(const TCoefficients& A, TComplex& Root1, TComplex& Root2, TComplex& Root3);
void ComplexMultiply(TComplex& P, const TComplex& X, const TComplex& Y);
// Whether three roots reproduce the coefficients of x^3 + a_1 x^2 + a_2 x +
// a_3 (Vieta, relative tolerance 2^-20): the check on the closed form.
bool RootsReproduceCoefficients(const TCoefficients& A, const TComplex& Root1, const TComplex& Root2,
                                const TComplex& Root3);

// --- Eigensystem -----------------------------------------------------------
// The eigenvalues of the leading N by N block (N up to 30) by Householder
// reduction to Hessenberg form and the double-shift QR iteration, into
// Values(1..N): real part descending, then imaginary part descending, a
// complex pair as exact conjugates. Returns false, Values unchanged, when
// IterationsPerValue x N iterations do not suffice.
bool HessenbergEigenvalues(const TMatrix& A, const Integer& N, TComplexVector& Values,
                           const Integer& IterationsPerValue = 30);
// The same eigenvalues, and for each real one (imaginary part stored as
// zero) in their order a unit eigenvector by inverse iteration, its largest
// component positive (the first on ties), in columns 1..VectorCount of
// Vectors, rows 1..N. Returns false, every output unchanged, when the
// iteration does not converge.
bool Eigensystem(const TMatrix& A, const Integer& N, TComplexVector& Values, TMatrix& Vectors,
                 Integer& VectorCount, const Integer& IterationsPerValue = 30);

// --- Orthogonal factorization and linear systems ---------------------------
// Factors the Rows x Cols matrix A by Householder reflections: Q (Rows x Rows,
// orthogonal) and R (Rows x Cols, upper triangular, diagonal not negative,
// exact zeros below it), both 0 outside their blocks; Q or R may be A itself.
// Returns false, storing nothing, when a dimension is outside 1..MaxDim; an
// overflow raises before Q or R is written.
bool QRFactorize(const TMatrix& A, TMatrix& Q, TMatrix& R, const Integer& Rows, const Integer& Cols);
// Solves the system whose augmented matrix [A | b] has Rows equations and
// Cols - 1 unknowns: square by elimination with partial pivoting, more
// equations than unknowns by least squares through Q R. X(1..n) receives the
// solution and the rest of X is 0. Returns false, storing nothing, when the
// solution is not unique: a pivot (or R's diagonal entry) not above
// 2^-32 x max(Rows, Cols - 1) x the largest magnitude in A, fewer than one
// unknown, fewer equations than unknowns, or a dimension outside 1..MaxDim.
bool SolveSystem(const TMatrix& Augmented, TVector& X, const Integer& Rows, const Integer& Cols);

}  // namespace Kelvor
