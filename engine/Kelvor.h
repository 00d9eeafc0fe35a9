/// @file
/// The matrix engine: containers, operations, the TKelvor component with its
/// two entry points, and the free-standing matrix routines. The one header a
/// host includes (`#include <kelvor/Kelvor.h>` when installed).
///
/// Conventions of every routine below: matrices and vectors are indexed from
/// 1 and always full size, the dimensions in use travel as separate Integer
/// counts, and a count below 1 means no rounds. Arithmetic runs in 80-bit
/// extended precision and every value stored into a Real place is rounded
/// (see Real). A routine that stores raises EFloatingPointError when a value
/// to store lies outside the range of Real: Overflow for a magnitude of 2^127
/// or more (an infinity, from a division by zero, included), InvalidOp for a
/// NaN; nothing else is raised but std::bad_alloc.
#pragma once

#include <cstdint>

#include "Component.h"
#include "KelvorExport.h"
#include "EliminationObserver.h"
#include "Real.h"

/// Everything the engine declares for hosts.
namespace KELVOR_EXPORT Kelvor {

/// The engine's integer: dimensions, exponents, orders and settings.
using Integer = std::int16_t;

/// The container size: rows and columns of a TMatrix, elements of a TVector.
/// Containers are full size and indexed from 1; the dimensions in use travel
/// separately.
constexpr int MaxDim = 30;
/// The largest order the engine works at: the entry points' scratch is
/// cleared to it, and inversion needs 2n of the MaxDim columns. Keeping the
/// dimension fields within 1..WorkingOrder is the host's duty.
constexpr int WorkingOrder = 15;

/// A 30 by 30 matrix of Real, indexed from 1, stored row by row: element
/// (2, 1) directly follows (1, 30). Only the leading block of the dimensions
/// in use is meaningful; the rest holds what earlier operations left there.
struct TMatrix {
    Real Cells[MaxDim * MaxDim];  ///< The elements, row by row.

    /// Element (i, j), 1 <= i, j <= MaxDim (not checked).
    Real& operator()(int i, int j) noexcept { return Cells[(i - 1) * MaxDim + (j - 1)]; }
    /// Element (i, j), 1 <= i, j <= MaxDim (not checked).
    const Real& operator()(int i, int j) const noexcept { return Cells[(i - 1) * MaxDim + (j - 1)]; }
};

/// A vector of 30 Real, indexed 1..30.
struct TVector {
    Real Elements[MaxDim];  ///< The elements; element k is Elements[k - 1].

    /// Element k, 1 <= k <= MaxDim (not checked).
    Real& operator()(int k) noexcept { return Elements[k - 1]; }
    /// Element k, 1 <= k <= MaxDim (not checked).
    const Real& operator()(int k) const noexcept { return Elements[k - 1]; }
};

/// A complex number of two Real parts.
struct TComplex {
    Real Re;  ///< Real part.
    Real Im;  ///< Imaginary part.
};

/// The eigenvalues of a matrix of any order, indexed 1..30.
struct TComplexVector {
    TComplex Elements[MaxDim];  ///< The values; value k is Elements[k - 1].

    /// Value k, 1 <= k <= MaxDim (not checked).
    TComplex& operator()(int k) noexcept { return Elements[k - 1]; }
    /// Value k, 1 <= k <= MaxDim (not checked).
    const TComplex& operator()(int k) const noexcept { return Elements[k - 1]; }
};

/// The eigenvalues of a matrix of order 2 or 3, indexed 1..3.
struct TEigenTriple {
    TComplex Roots[3];  ///< The values; value k is Roots[k - 1].

    /// Value k, 1 <= k <= 3 (not checked).
    TComplex& operator()(int k) noexcept { return Roots[k - 1]; }
    /// Value k, 1 <= k <= 3 (not checked).
    const TComplex& operator()(int k) const noexcept { return Roots[k - 1]; }
};

/// Coefficients a_1..a_4 of the monic polynomial x^n + a_1 x^(n-1) + ... + a_n,
/// for the root routines.
struct TCoefficients {
    Real A[4];  ///< The coefficients; a_k is A[k - 1].

    /// Coefficient a_k, 1 <= k <= 4 (not checked).
    Real& operator()(int k) noexcept { return A[k - 1]; }
    /// Coefficient a_k, 1 <= k <= 4 (not checked).
    const Real& operator()(int k) const noexcept { return A[k - 1]; }
};

/// The scalar functions of TKelvor::ExecFunction, with their ordinals (one
/// byte). Each reads the operands named and returns its value as a Real;
/// none sets MatError. "The block" is rows 1..RowNr1 by columns 1..ColNr1 of
/// Matrix1.
enum TMatrixFunction : std::uint8_t {
    /// 0: the determinant of the block (closed forms for orders 1 and 2, else
    /// forward elimination taking the first non-zero pivot of each column).
    /// From order 3 up, leaves Matrix1 in that eliminated form, as GaussReduce.
    fdDeterminant,
    /// 1: the rank of the block (a pivot no larger than the rounding residue
    /// counts as zero). Leaves the block in its Hermite normal form, as
    /// MatrixRank.
    fdRank,
    /// 2: the trace, the sum of diagonal elements 1..RowNr1 of Matrix1.
    fdTrace,
    /// 3: the dot product of the vectors held in Matrix1 and Matrix2 (a
    /// one-row matrix gives its row, any other its first column), of length
    /// RowNr1 when ColNr1 is 1, else ColNr1.
    fdDotproduct,
    /// 4: the norm of the block, the square root of the sum of the squares of
    /// its elements.
    fdAbsvalue,
};

/// The procedures of TKelvor::ExecProcedure, with their ordinals (one byte).
/// Each reads the fields named and leaves its results in fields. "The block"
/// is rows 1..RowNr1 by columns 1..ColNr1 of Matrix1; n is RowNr1. Only the
/// procedures that say so set MatError, and they then change no other field.
enum TMatrixProcedure : std::uint8_t {
    /// 0: replaces the square block (order 1..15) by its inverse, by
    /// Gauss-Jordan elimination on the block augmented with the identity.
    /// MatError, Matrix1 unchanged, when the block is not square, its order is
    /// outside 1..15, its determinant is not above 1e-8 in magnitude, or the
    /// elimination's own pivot-product test fails.
    fdInverse,
    /// 1: replaces the block by its transpose and exchanges RowNr1 and ColNr1.
    fdTranspose,
    /// 2: replaces the block by its Gauss normal form (forward elimination,
    /// the first non-zero pivot of each column, see GaussReduce).
    fdGauss,
    /// 3: replaces the n by n block by its adjoint (adjugate), from the
    /// characteristic polynomial by the Cayley-Hamilton theorem.
    fdAdjoint,
    /// 4: Matrix1 becomes Matrix1 + Matrix2 on the block, and 0 in every
    /// other element.
    fdAddition,
    /// 5: Matrix1 becomes Matrix1 - Matrix2 on the block, and 0 in every
    /// other element.
    fdSubtraction,
    /// 6: Matrix1 becomes the product of the block and rows 1..ColNr1 by
    /// columns 1..ColNr2 of Matrix2 (RowNr1 by ColNr2), and 0 in every other
    /// element. The dimension fields stay as they were: set ColNr1 to ColNr2
    /// to go on with the product.
    fdMultiplication,
    /// 7: replaces the n by n block by its MatPower-th power (the identity
    /// for 0; nothing changes for a negative exponent).
    fdMatrixpower,
    /// 8: multiplies every element of the block by Scalar.
    fdScalarmult,
    /// 9: Vector(1..3) becomes the cross product of the 3-vectors held in
    /// Matrix1 and Matrix2 (a one-row matrix gives its row, any other its
    /// first column).
    fdCrossProduct,
    /// 10: Vector(1..n) becomes c_1..c_n of det(xI - A) = x^n + c_1 x^(n-1) +
    /// ... + c_n for the n by n block A (by Newton's identities from the
    /// traces of its powers), and Vector(n+1..30) becomes 0. Matrix1 is only
    /// read.
    fdCharEq,
    /// 11: replaces the block by its Hermite (reduced row echelon) normal
    /// form.
    fdHermite,
    /// 12: Doolittle factors of the n by n block: Matrix1 becomes L (unit
    /// lower triangular), Matrix2 U (upper triangular), both 0 outside their
    /// n by n blocks, and RowNr2 and ColNr2 become n. MatError, nothing else
    /// changed, when n is below 1, the determinant is not above 1e-8 in
    /// magnitude, or the elimination has to interchange rows.
    fdLUFactor,
    /// 13: QR factors of the block by Householder reflections (see
    /// QRFactorize): Matrix1 becomes Q (RowNr1 by RowNr1), Matrix2 R (RowNr1
    /// by ColNr1); RowNr2 becomes RowNr1, ColNr2 the old ColNr1, ColNr1
    /// becomes RowNr1. MatError, nothing else changed, for a dimension
    /// outside 1..30.
    fdQRFactor,
    /// 14: Matrix1 becomes the identity of order MatOrder, and RowNr1 and
    /// ColNr1 become MatOrder.
    fdIdentity,
    /// 15: Matrix1 becomes the Hilbert matrix of order MatOrder, element
    /// (i, j) = 1 / (i + j - 1), and RowNr1 and ColNr1 become MatOrder.
    fdHilbert,
    /// 16: Matrix1 becomes the Vandermonde matrix of order MatOrder on the
    /// nodes Vector(1..MatOrder), element (i, j) = RealPower(Vector(i), j - 1),
    /// and RowNr1 and ColNr1 become MatOrder.
    fdVandermonde,
    /// 17: the eigenvalues of the square block: order 1 into EigenValue,
    /// orders 2 and 3 into Eigen(1..n) by the closed forms (at order 3
    /// replaced by the QR iteration's values when the closed form's roots do
    /// not reproduce the characteristic polynomial), orders 4 to 30 into
    /// Spectrum(1..n) by the QR iteration (see HessenbergEigenvalues).
    /// MatError, nothing else changed, when the iteration does not converge.
    fdEigenvalue,
    // Beyond the original set; new operations are appended so that every
    // earlier ordinal keeps its value.
    /// 18: solves the linear system whose augmented matrix [A | b] is the
    /// block (RowNr1 equations, ColNr1 - 1 unknowns; see SolveSystem):
    /// Vector(1..ColNr1 - 1) becomes the solution, the rest of Vector 0, and
    /// MatOrder becomes ColNr1 - 1. MatError, nothing else changed, when the
    /// solution is not unique.
    fdSolve,
    /// 19: eigenvalues and eigenvectors of the square block, order 1..15 (see
    /// Eigensystem): Spectrum(1..n) becomes the eigenvalues, columns
    /// 1..ColNr2 of Matrix2 a unit eigenvector for each real one; RowNr2
    /// becomes n and ColNr2 the number of vectors. MatError, nothing else
    /// changed, for another shape or when the iteration does not converge.
    fdEigenvector,
};

/// The engine's fields, in declaration order: every operand, parameter and
/// result, held by value. A host writes the operands directly, calls an entry
/// point of TKelvor and reads the results; the first seven are also published
/// properties (TComponent::SetPropertyText). The values given are those after
/// construction.
struct TKelvorFields {
    Integer RowNr1 = 1;  ///< Rows of Matrix1 in use. Published.
    Integer ColNr1 = 1;  ///< Columns of Matrix1 in use. Published.
    Integer RowNr2 = 1;  ///< Rows of Matrix2 in use. Published.
    Integer ColNr2 = 1;  ///< Columns of Matrix2 in use. Published.
    /// Significant digits the host shows results with; the engine stores it
    /// and never reads it. Published.
    Integer MatrixAccuracy = 3;
    /// The host's selection of a function, to pass to TKelvor::ExecFunction
    /// (which does not read it). Published, as its name ("fdDeterminant").
    TMatrixFunction MatFunc = fdDeterminant;
    /// The host's selection of a procedure, to pass to TKelvor::ExecProcedure
    /// (which does not read it). Published, as its name ("fdInverse").
    TMatrixProcedure MatProc = fdInverse;
    TMatrix Matrix1{};  ///< First operand; result of most procedures; L and Q factors.
    TMatrix Matrix2{};  ///< Second operand; U and R factors; eigenvectors.
    /// Vandermonde nodes (input); characteristic-equation coefficients, cross
    /// product and solution of a linear system (output).
    TVector Vector{};
    TEigenTriple Eigen{};  ///< Eigenvalues of a matrix of order 2 or 3.
    /// Error flag of the last entry-point call: cleared by every call, set by
    /// the procedures that say so and for a dimension field above MaxDim.
    bool MatError = false;
    Integer MatPower = 1;  ///< Exponent for fdMatrixpower.
    /// Order for fdIdentity, fdHilbert and fdVandermonde; number of unknowns
    /// after fdSolve.
    Integer MatOrder = 1;
    Real Scalar = 1.0L;  ///< Factor for fdScalarmult.
    Real EigenValue{};   ///< Eigenvalue of a matrix of order 1.
    /// Eigenvalues of any order, from fdEigenvalue (order 4 up) and fdEigenvector.
    TComplexVector Spectrum{};
};

/// The per-call scratch storage of the entry points, taken from the heap for
/// one call and cleared. Hosts do not need it.
struct TScratch {
    TMatrix Scratch1;        ///< Work matrix of transposition, sums and differences.
    TMatrix Scratch2;        ///< Work matrix.
    TMatrix Scratch3;        ///< Work matrix.
    TVector ScratchVector1;  ///< First operand of the cross product; coefficients for the eigenvalues.
    TVector ScratchVector2;  ///< Second operand of the cross product.
};

/// The matrix engine: a component that holds its operands, parameters and
/// results as fields (TKelvorFields) and runs one operation on them per call
/// of an entry point. Not safe for concurrent calls; distinct engines are
/// independent.
class TKelvor : public TComponent, public TKelvorFields {
public:
    /// An engine owned by AOwner (which destroys it), or by no one when
    /// AOwner is null. Every field holds the value its declaration gives; the
    /// seven published properties are RowNr1, ColNr1, RowNr2, ColNr2,
    /// MatrixAccuracy, MatFunc and MatProc.
    explicit TKelvor(TComponent* AOwner);

    // Both entry points are all-or-nothing: when an error leaves them, every
    // field holds what it held before the call. A dimension field above the
    // container size changes nothing but MatError, which becomes true.

    /// Evaluates one scalar function (TMatrixFunction) on the fields and
    /// returns its value. Clears MatError first; a dimension field (RowNr1,
    /// ColNr1, RowNr2, ColNr2, MatOrder) above MaxDim sets MatError and
    /// returns 0 with nothing else changed. Raises EFloatingPointError when a
    /// value leaves the range of Real, and then every field holds what it held
    /// before the call. An argument outside the enumeration returns 0.
    Real ExecFunction(TMatrixFunction AFunction);
    /// Runs one procedure (TMatrixProcedure) on the fields, leaving its
    /// results in them. Clears MatError first; a dimension field (RowNr1,
    /// ColNr1, RowNr2, ColNr2, MatOrder) above MaxDim sets MatError with
    /// nothing else changed. Raises EFloatingPointError when a value leaves
    /// the range of Real, and then every field holds what it held before the
    /// call. An argument outside the enumeration changes nothing but MatError.
    void ExecProcedure(TMatrixProcedure AProcedure);

    /// Reports the row operations of the elimination entries to Observer
    /// (EliminationObserver.h); null, the default, reports nothing. The
    /// engine does not own it.
    void SetEliminationObserver(TEliminationObserver* Observer) noexcept { FObserver = Observer; }
    /// The observer attached, or null.
    TEliminationObserver* EliminationObserver() const noexcept { return FObserver; }

private:
    TEliminationObserver* FObserver = nullptr;

    bool DimensionsFit() const noexcept;
    void PublishProperties();
};

// Text names of the operations, as the property table reads and writes them.
/// The name of function f ("fdDeterminant"), or "" for a value outside the
/// enumeration; the text the MatFunc property reads and writes.
const char* FunctionName(TMatrixFunction f) noexcept;
/// The name of procedure p ("fdInverse"), or "" for a value outside the
/// enumeration; the text the MatProc property reads and writes.
const char* ProcedureName(TMatrixProcedure p) noexcept;

// --- Elementary operations -------------------------------------------------
// Each works on rows 1..Rows by columns 1..Cols (or the Order by Order block)
// and changes no other element.

/// Copies the Rows by Cols block of Source into Dest, six bytes unchanged.
void CopyMatrix(const TMatrix& Source, TMatrix& Dest, const Integer& Rows, const Integer& Cols);
/// Sets the Rows by Cols block of M to 0.
void ZeroMatrix(TMatrix& M, const Integer& Rows, const Integer& Cols);
/// Sets the Order by Order block of M to the identity.
void IdentityMatrix(TMatrix& M, const Integer& Order);
/// Multiplies each element of the Rows by Cols block of M by Factor.
void ScalarMultiply(TMatrix& M, const Integer& Rows, const Integer& Cols, const Real& Factor);
/// Result = A + B on the Rows by Cols block; Result may be A or B.
void AddMatrices(TMatrix& Result, const TMatrix& A, const TMatrix& B, const Integer& Rows,
                 const Integer& Cols);
/// Result = A - B on the Rows by Cols block; Result may be A or B.
void SubtractMatrices(TMatrix& Result, const TMatrix& A, const TMatrix& B, const Integer& Rows,
                      const Integer& Cols);
/// Adds Left x Right (M x N times N x P) into Result, each element's sum a
/// Real sum that starts from what Result holds: clear Result first for the
/// plain product. Sets ResultRows to M and ResultCols to P.
void MultiplyMatrices(TMatrix& Result, const TMatrix& Left, const TMatrix& Right, const Integer& M,
                      const Integer& N, const Integer& P, Integer& ResultRows, Integer& ResultCols);
/// Raises the Order by Order block of R to the power Exponent in place (the
/// identity for 0; unchanged for 1 or a negative exponent), using W as work
/// matrix: W's block is cleared, and outside the block R ends as W was.
void MatrixPower(TMatrix& R, TMatrix& W, const Integer& Exponent, const Integer& Order);
/// Writes the transpose of the Rows by Cols block of Source into Dest (Cols
/// by Rows) and exchanges Rows and Cols.
void TransposeMatrix(TMatrix& Dest, const TMatrix& Source, Integer& Rows, Integer& Cols);
/// The sum of the diagonal elements 1..Order of M, rounded after every term.
Real MatrixTrace(const TMatrix& M, const Integer& Order);
/// The sum of U(k) x V(k) for k = 1..Length, rounded after every term.
Real DotProduct(const TVector& U, const TVector& V, const Integer& Length);
/// The square root of the sum of the squares of the Rows by Cols block of M,
/// the sum rounded after every term.
Real AbsValue(const TMatrix& M, const Integer& Rows, const Integer& Cols);
/// W(1..3) = U x V, the cross product of U(1..3) and V(1..3).
void CrossProduct(const TVector& U, const TVector& V, TVector& W);

// --- Special matrices ------------------------------------------------------
/// Sets the Order by Order block of M to the Hilbert matrix, element (i, j) =
/// 1 / (i + j - 1).
void HilbertMatrix(TMatrix& M, const Integer& Order);
/// Sets the Order by Order block of M to the Vandermonde matrix on Nodes,
/// element (i, j) = RealPower(Nodes(i), j - 1).
void VandermondeMatrix(TMatrix& M, const TVector& Nodes, const Integer& Order);
/// Base to the power Exponent, always as exp(Exponent x ln |Base|) with the
/// sign of an odd power of a negative base: 1 for Exponent 0; 0 for a base
/// below 1e-8 in magnitude; 1 in place of a power at or above 1e25.
Real RealPower(const Real& Base, const Integer& Exponent);

// --- Elimination -----------------------------------------------------------
// The forward elimination that these share takes the first non-zero entry of
// each column at or below the diagonal as its pivot.

/// Copies the Rows by Cols block of A into W, then exchanges rows R1 and R2
/// of A in columns 1..Cols (nothing when either is outside 1..MaxDim).
void SwapRows(TMatrix& A, TMatrix& W, const Integer& R1, const Integer& R2, const Integer& Rows,
              const Integer& Cols);
/// Replaces the Rows by Cols block of A by its Gauss normal form, the result
/// of the forward elimination.
void GaussReduce(TMatrix& A, const Integer& Rows, const Integer& Cols);
/// The determinant of the square block of order Rows: closed forms for
/// orders 1 and 2, else the pivot product of the forward elimination with
/// the sign of its interchanges, which leaves A in its eliminated form.
Real Determinant(TMatrix& A, const Integer& Rows, const Integer& Cols);
/// Replaces the Rows by Cols block of A (an order of 1..15) by its inverse,
/// by Gauss-Jordan elimination on A augmented with the identity in columns
/// Cols + 1..2 Cols. Returns false, A untouched, for an order outside
/// 1..15.
/// Returns false when its own pivot-product test fails; A is then left
/// augmented and half reduced, so callers invert a copy.
bool InvertMatrix(TMatrix& A, const Integer& Rows, const Integer& Cols);
/// Copies columns Half + 1..2 Half of rows 1..Rows of S into columns 1..Half
/// of D: the inverse out of an augmented matrix.
void ExtractRightHalf(const TMatrix& S, TMatrix& D, const Integer& Rows, const Integer& Half);
/// Replaces the Rows by Cols block of A by its Hermite normal form: reduced
/// row echelon form, each pivot 1 and the only non-zero entry of its column.
void HermiteReduce(TMatrix& A, const Integer& Rows, const Integer& Cols);
/// The rank of the Rows by Cols block of A as it is on entry (a pivot no
/// larger than the rounding residue counts as zero); leaves A in its Hermite
/// normal form.
Integer MatrixRank(TMatrix& A, const Integer& Rows, const Integer& Cols);
/// Returns false when the elimination interchanged rows (for a zero pivot, one
/// no larger than a rounding residue, or one below 2^-10 of its column's
/// largest entry): Doolittle factors without pivoting do not exist then or
/// rest on a residue or a tiny pivot, and L and U are not the factors.
bool LUFactorize(const TMatrix& A, TMatrix& L, TMatrix& U, const Integer& N);

// --- Spectral routines -----------------------------------------------------
/// C(1..N) = c_1..c_N of det(xI - A) = x^N + c_1 x^(N-1) + ... + c_N for the N
/// by N block of A, by Newton's identities from the traces of its powers;
/// C(N+1..30) = 0. A is only read.
void CharEquation(TMatrix& A, TVector& C, const Integer& N);
/// Replaces the N by N block of A by its adjoint (adjugate) by the
/// Cayley-Hamilton theorem, whatever the determinant; order 1 stays as it is.
void AdjointMatrix(TMatrix& A, const Integer& N);
/// Root = -a_1, the root of x + a_1.
void LinearRoot(const TCoefficients& A, Real& Root);
/// The two roots of x^2 + a_1 x + a_2 by the quadratic formula, a complex
/// pair as conjugates.
void QuadraticRoots(const TCoefficients& A, TComplex& Root1, TComplex& Root2);
/// The three roots of x^3 + a_1 x^2 + a_2 x + a_3 by Cardano's method in
/// complex arithmetic.
void CubicRoots(const TCoefficients& A, TComplex& Root1, TComplex& Root2, TComplex& Root3);
/// P = X x Y; P may be X or Y.
void ComplexMultiply(TComplex& P, const TComplex& X, const TComplex& Y);
/// Whether three roots reproduce the coefficients of x^3 + a_1 x^2 + a_2 x +
/// a_3 (Vieta, relative tolerance 2^-20): one of the two checks on the closed
/// form, the other being agreement with the iteration's eigenvalues.
bool RootsReproduceCoefficients(const TCoefficients& A, const TComplex& Root1, const TComplex& Root2,
                                const TComplex& Root3);

// --- Eigensystem -----------------------------------------------------------
/// The eigenvalues of the leading N by N block (N up to 30) by Householder
/// reduction to Hessenberg form and the double-shift QR iteration, into
/// Values(1..N): real part descending, then imaginary part descending, a
/// complex pair as exact conjugates. The matrix is balanced first by exact
/// powers of two. Returns false, Values unchanged, when IterationsPerValue x
/// max(10, N) iterations do not suffice.
bool HessenbergEigenvalues(const TMatrix& A, const Integer& N, TComplexVector& Values,
                           const Integer& IterationsPerValue = 30);
/// The same eigenvalues, and for each real one (imaginary part stored as
/// zero) in their order a unit eigenvector by inverse iteration, its largest
/// component positive (the first on ties), in columns 1..VectorCount of
/// Vectors, rows 1..N; each is within a few unit roundoffs of an eigenvector
/// (its residual, relative to the matrix), a repeated eigenvalue gets
/// orthonormal vectors as far as its eigenspace has room, and a defective one
/// repeats its last. Returns false, every output unchanged, when the iteration
/// does not converge or no start vector gives such a vector.
bool Eigensystem(const TMatrix& A, const Integer& N, TComplexVector& Values, TMatrix& Vectors,
                 Integer& VectorCount, const Integer& IterationsPerValue = 30);

// --- Orthogonal factorization and linear systems ---------------------------
/// Factors the Rows x Cols matrix A by Householder reflections: Q (Rows x Rows,
/// orthogonal) and R (Rows x Cols, upper triangular, diagonal not negative,
/// exact zeros below it), both 0 outside their blocks; Q or R may be A itself.
/// Returns false, storing nothing, when a dimension is outside 1..MaxDim; an
/// overflow raises before Q or R is written.
bool QRFactorize(const TMatrix& A, TMatrix& Q, TMatrix& R, const Integer& Rows, const Integer& Cols);
/// Solves the system whose augmented matrix [A | b] has Rows equations and
/// Cols - 1 unknowns: square by elimination with partial pivoting, more
/// equations than unknowns by least squares through Q R. X(1..n) receives the
/// solution and the rest of X is 0. Returns false, storing nothing, when the
/// solution is not unique: a pivot (or R's diagonal entry) not above
/// 2^-32 x max(Rows, Cols - 1) x the largest magnitude in A, fewer than one
/// unknown, fewer equations than unknowns, or a dimension outside 1..MaxDim.
bool SolveSystem(const TMatrix& Augmented, TVector& X, const Integer& Rows, const Integer& Cols);

}  // namespace Kelvor
