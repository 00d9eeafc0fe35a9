/*
 * Carries out the matrix routines on exact rationals and reports each outcome as a TStatus,
 * writing outputs only on Done. Each routine first checks its operands' dimensions against
 * 1..MaxDim and the shapes it needs. Most then call FLINT's rational or integer matrix routines
 * directly. The elimination-based routines use the hand-written eliminations whenever steps must
 * be reported, and the Gauss form and LU factors use them always. Results are built in local
 * values and moved into the outputs at the end, so an output may be one of the operands.
 */
#include "ExactRoutines.h"

#include <limits>

#include <flint/fmpz_mat.h>
#include <flint/fmpq_poly.h>

#include "ExactElimination.h"
#include "Kelvor.h"

namespace Exact {

namespace {

bool Fits(int n)
{
    // Sizes must run from 1 to MaxDim, so an empty matrix or vector is refused as Dimension.
    return n >= 1 && n <= Kelvor::MaxDim;
}

bool Fits(const TRationalMatrix& A)
{
    return Fits(A.Rows()) && Fits(A.Cols());
}

// The status of an operand that must be square.
TStatus SquareStatus(const TRationalMatrix& A)
{
    if (!Fits(A))
        return TStatus::Dimension;
    return A.Rows() == A.Cols() ? TStatus::Done : TStatus::NotSquare;
}

// A = Num / Den with an integer matrix Num, for FLINT's integer routines.
class TIntegerForm {
public:
    explicit TIntegerForm(const TRationalMatrix& A)
    {
        fmpz_mat_init(Num, A.Rows(), A.Cols());
        fmpz_init(Den);
        // Num gets A times one common denominator Den of all entries, so A = Num / Den exactly.
        fmpq_mat_get_fmpz_mat_matwise(Num, Den, A.Raw());
    }
    TIntegerForm(const TIntegerForm&) = delete;
    TIntegerForm& operator=(const TIntegerForm&) = delete;
    ~TIntegerForm()
    {
        fmpz_mat_clear(Num);
        fmpz_clear(Den);
    }

    fmpz_mat_t Num;
    fmpz_t Den;
};

bool IsSingular(const TRationalMatrix& A)
{
    TRational det;
    fmpq_mat_det(det.Raw(), A.Raw());
    return det.IsZero();
}

// A^e, e >= 0, through the integer form: (Num / Den)^e = Num^e / Den^e.
TRationalMatrix NaturalPower(const TRationalMatrix& A, unsigned e)
{
    TIntegerForm form(A);
    fmpz_mat_t power;
    fmpz_mat_init(power, A.Rows(), A.Cols());
    // Example: A = [[1/2]] gives Num = [[1]] and Den = 2; e = 3 then gives 1/8, and e = 0 gives
    // the identity over 1.
    fmpz_mat_pow(power, form.Num, e);
    fmpz_pow_ui(form.Den, form.Den, e);
    TRationalMatrix result(A.Rows(), A.Cols());
    fmpq_mat_set_fmpz_mat_div_fmpz(result.Raw(), power, form.Den);
    fmpz_mat_clear(power);
    return result;
}

// Columns first..last of M.
TRationalMatrix Columns(const TRationalMatrix& M, int first, int last)
{
    // Expects 1 <= first <= last <= M.Cols(); every row is kept.
    TRationalMatrix r(M.Rows(), last - first + 1);
    for (int i = 1; i <= M.Rows(); ++i)
        for (int j = first; j <= last; ++j)
            fmpq_set(r.Entry(i, j - first + 1), M.Entry(i, j));
    return r;
}

// [A | B] for matrices with the same rows.
TRationalMatrix Beside(const TRationalMatrix& A, const TRationalMatrix& B)
{
    TRationalMatrix r(A.Rows(), A.Cols() + B.Cols());
    for (int i = 1; i <= A.Rows(); ++i) {
        for (int j = 1; j <= A.Cols(); ++j)
            fmpq_set(r.Entry(i, j), A.Entry(i, j));
        for (int j = 1; j <= B.Cols(); ++j)
            fmpq_set(r.Entry(i, A.Cols() + j), B.Entry(i, j));
    }
    return r;
}

TRationalVector ColumnVector(const TRationalMatrix& M, int column)
{
    TRationalVector v;
    for (int i = 1; i <= M.Rows(); ++i)
        v.push_back(M.Get(i, column));
    return v;
}

}  // namespace

const char* StatusText(TStatus status)
{
    switch (status) {
    case TStatus::Done: return "done";
    case TStatus::Dimension: return "a dimension is outside the matrix size";
    case TStatus::Mismatch: return "the dimensions do not match";
    case TStatus::NotSquare: return "the matrix is not square";
    case TStatus::Singular: return "the matrix is singular";
    case TStatus::Interchange: return "the elimination interchanges rows";
    case TStatus::NotUnique: return "the system has no unique solution";
    case TStatus::Exponent: return "the exponent is out of range";
    }
    // Reached only for a value outside the listed statuses.
    return "unknown status";
}

TStatus Sum(const TRationalMatrix& A, const TRationalMatrix& B, TRationalMatrix& Result)
{
    if (!Fits(A) || !Fits(B))
        return TStatus::Dimension;
    if (A.Rows() != B.Rows() || A.Cols() != B.Cols())
        return TStatus::Mismatch;
    TRationalMatrix r(A.Rows(), A.Cols());
    fmpq_mat_add(r.Raw(), A.Raw(), B.Raw());
    Result = std::move(r);
    return TStatus::Done;
}

TStatus Difference(const TRationalMatrix& A, const TRationalMatrix& B, TRationalMatrix& Result)
{
    if (!Fits(A) || !Fits(B))
        return TStatus::Dimension;
    if (A.Rows() != B.Rows() || A.Cols() != B.Cols())
        return TStatus::Mismatch;
    TRationalMatrix r(A.Rows(), A.Cols());
    fmpq_mat_sub(r.Raw(), A.Raw(), B.Raw());
    Result = std::move(r);
    return TStatus::Done;
}

TStatus Product(const TRationalMatrix& A, const TRationalMatrix& B, TRationalMatrix& Result)
{
    if (!Fits(A) || !Fits(B))
        return TStatus::Dimension;
    if (A.Cols() != B.Rows())
        return TStatus::Mismatch;
    TRationalMatrix r(A.Rows(), B.Cols());
    fmpq_mat_mul(r.Raw(), A.Raw(), B.Raw());
    Result = std::move(r);
    return TStatus::Done;
}

TStatus ScalarMultiple(const TRationalMatrix& A, const TRational& Factor, TRationalMatrix& Result)
{
    if (!Fits(A))
        return TStatus::Dimension;
    TRationalMatrix r(A.Rows(), A.Cols());
    fmpq_mat_scalar_mul_fmpq(r.Raw(), A.Raw(), Factor.Raw());
    Result = std::move(r);
    return TStatus::Done;
}

TStatus Power(const TRationalMatrix& A, int Exponent, TRationalMatrix& Result)
{
    if (const TStatus s = SquareStatus(A); s != TStatus::Done)
        return s;
    using TLimits = std::numeric_limits<Kelvor::Integer>;
    // Exponents outside the range of Kelvor::Integer are refused before any work is done.
    if (Exponent < TLimits::min() || Exponent > TLimits::max())
        return TStatus::Exponent;
    const auto magnitude = static_cast<unsigned>(Exponent < 0 ? -Exponent : Exponent);
    // A zero exponent gives the identity even for a singular A, since only negative exponents
    // invert.
    if (Exponent >= 0) {
        Result = NaturalPower(A, magnitude);
        return TStatus::Done;
    }
    // Example: Exponent -2 inverts A once and squares the inverse; a singular A stops here as
    // Singular.
    TRationalMatrix inverse(A.Rows(), A.Cols());
    if (!fmpq_mat_inv(inverse.Raw(), A.Raw()))
        return TStatus::Singular;
    Result = NaturalPower(inverse, magnitude);
    return TStatus::Done;
}

TStatus Transpose(const TRationalMatrix& A, TRationalMatrix& Result)
{
    if (!Fits(A))
        return TStatus::Dimension;
    TRationalMatrix r(A.Cols(), A.Rows());
    fmpq_mat_transpose(r.Raw(), A.Raw());
    Result = std::move(r);
    return TStatus::Done;
}

TStatus Trace(const TRationalMatrix& A, TRational& Result)
{
    if (const TStatus s = SquareStatus(A); s != TStatus::Done)
        return s;
    fmpq_mat_trace(Result.Raw(), A.Raw());
    return TStatus::Done;
}

TStatus Dot(const TRationalVector& U, const TRationalVector& V, TRational& Result)
{
    if (!Fits(static_cast<int>(U.size())) || !Fits(static_cast<int>(V.size())))
        return TStatus::Dimension;
    if (U.size() != V.size())
        return TStatus::Mismatch;
    TRational sum;
    for (std::size_t k = 0; k < U.size(); ++k)
        fmpq_addmul(sum.Raw(), U[k].Raw(), V[k].Raw());
    Result = std::move(sum);
    return TStatus::Done;
}

TStatus Cross(const TRationalVector& U, const TRationalVector& V, TRationalVector& Result)
{
    if (!Fits(static_cast<int>(U.size())) || !Fits(static_cast<int>(V.size())))
        return TStatus::Dimension;
    if (U.size() != 3 || V.size() != 3)
        return TStatus::Mismatch;
    // The components are computed from U and V before Result is assigned, so Result may be U or V.
    Result = {U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
    return TStatus::Done;
}

TStatus GaussForm(const TRationalMatrix& A, TRationalMatrix& Result, TEliminationObserver* Steps)
{
    if (!Fits(A))
        return TStatus::Dimension;
    TRationalMatrix work(A);
    // The interchange count is dropped, and only the eliminated matrix is returned.
    ForwardEliminate(work, Steps);
    Result = std::move(work);
    return TStatus::Done;
}

TStatus Determinant(const TRationalMatrix& A, TRational& Result, TEliminationObserver* Steps,
                    TPivotProduct* Pivots)
{
    if (const TStatus s = SquareStatus(A); s != TStatus::Done)
        return s;
    // With no steps to report and no pivots to return, FLINT's determinant is used directly.
    if (!Steps && !Pivots) {
        fmpq_mat_det(Result.Raw(), A.Raw());
        return TStatus::Done;
    }
    TRationalMatrix work(A);
    const TForwardOutcome outcome = ForwardEliminate(work, Steps);
    TPivotProduct product;
    // Each interchange flips the sign, so an odd count negates the product of the diagonal.
    product.Negated = outcome.Interchanges % 2 != 0;
    TRational det = product.Negated ? -1 : 1;
    // After forward elimination the matrix is upper triangular, so the determinant is the product
    // of its diagonal. A column without a pivot leaves a zero there and makes the result 0.
    // Example: [[0, 1], [1, 0]] takes one interchange and leaves pivots 1 and 1, giving -1.
    for (int i = 1; i <= work.Rows(); ++i) {
        product.Pivots.push_back(work.Get(i, i));
        det *= product.Pivots.back();
    }
    Result = std::move(det);
    if (Pivots)
        *Pivots = std::move(product);
    return TStatus::Done;
}

TStatus Rank(const TRationalMatrix& A, int& Result, TEliminationObserver* Steps)
{
    if (!Fits(A))
        return TStatus::Dimension;
    if (Steps) {
        TRationalMatrix work(A);
        // The number of pivots the reduction places is the rank.
        Result = ReduceToEchelon(work, work.Cols(), Steps).Rank;
        return TStatus::Done;
    }
    // Scaling each row to integers keeps the rank.
    fmpz_mat_t num;
    fmpz_mat_init(num, A.Rows(), A.Cols());
    // The per-row denominators are not needed, so none are returned.
    fmpq_mat_get_fmpz_mat_rowwise(num, nullptr, A.Raw());
    Result = static_cast<int>(fmpz_mat_rank(num));
    fmpz_mat_clear(num);
    return TStatus::Done;
}

TStatus HermiteForm(const TRationalMatrix& A, TRationalMatrix& Result, TEliminationObserver* Steps)
{
    if (!Fits(A))
        return TStatus::Dimension;
    TRationalMatrix work(A);
    if (Steps)
        ReduceToEchelon(work, work.Cols(), Steps);
    else
        fmpq_mat_rref(work.Raw(), A.Raw());
    Result = std::move(work);
    return TStatus::Done;
}

TStatus Inverse(const TRationalMatrix& A, TRationalMatrix& Result, TEliminationObserver* Steps)
{
    if (const TStatus s = SquareStatus(A); s != TStatus::Done)
        return s;
    const int n = A.Rows();
    if (Steps) {
        TRationalMatrix work = Beside(A, IdentityMatrix(n));
        // The reduction stops at the first column without a pivot, which reports the singular case
        // without finishing.
        if (!ReduceToEchelon(work, n, Steps, true).Complete)
            return TStatus::Singular;
        Result = Columns(work, n + 1, 2 * n);
        return TStatus::Done;
    }
    TRationalMatrix inverse(n, n);
    if (!fmpq_mat_inv(inverse.Raw(), A.Raw()))
        return TStatus::Singular;
    Result = std::move(inverse);
    return TStatus::Done;
}

TStatus Adjoint(const TRationalMatrix& A, TRationalMatrix& Result)
{
    // Cayley-Hamilton: with det(xI - A) = x^n + c1 x^(n-1) + ... + cn,
    // A (A^(n-1) + c1 A^(n-2) + ... + c(n-1) I) = -cn I = (-1)^(n+1) det(A) I,
    // an identity of polynomials in the entries, so it gives the adjoint of
    // singular matrices as well: adj(A) = (-1)^(n-1) (that sum), by Horner.
    TRationalVector c;
    // Also checks the dimensions and that A is square.
    if (const TStatus s = CharacteristicPolynomial(A, c); s != TStatus::Done)
        return s;
    const int n = A.Rows();
    TRationalMatrix sum = IdentityMatrix(n);
    TRationalMatrix next(n, n);
    // Horner's step is sum <- sum A + c_k I, so after n - 1 steps sum = A^(n-1) + c1 A^(n-2) + ...
    // + c(n-1) I.
    for (int k = 1; k <= n - 1; ++k) {
        fmpq_mat_mul(next.Raw(), sum.Raw(), A.Raw());
        for (int i = 1; i <= n; ++i)
            fmpq_add(next.Entry(i, i), next.Entry(i, i), c[k - 1].Raw());
        std::swap(sum, next);
    }
    // The sign (-1)^(n-1) is negative for even n. Example: A = [[a, b], [c, d]] has c1 = -(a + d),
    // so sum = [[-d, b], [c, -a]] and the adjoint is [[d, -b], [-c, a]]; for n = 1 the adjoint is
    // [1].
    if (n % 2 == 0)
        fmpq_mat_neg(sum.Raw(), sum.Raw());
    Result = std::move(sum);
    return TStatus::Done;
}

TStatus LUFactors(const TRationalMatrix& A, TRationalMatrix& L, TRationalMatrix& U,
                  TEliminationObserver* Steps)
{
    if (const TStatus s = SquareStatus(A); s != TStatus::Done)
        return s;
    // Singular matrices are refused before any elimination.
    if (IsSingular(A))
        return TStatus::Singular;
    // Without an interchange the multipliers are exactly Doolittle's L.
    TRationalMatrix lower = IdentityMatrix(A.Rows());
    TRationalMatrix upper(A);
    // On the first interchange the elimination stops and neither L nor U is written, though the
    // observer has already seen that interchange.
    if (ForwardEliminate(upper, Steps, &lower, true).Stopped)
        return TStatus::Interchange;
    L = std::move(lower);
    U = std::move(upper);
    return TStatus::Done;
}

TStatus CharacteristicPolynomial(const TRationalMatrix& A, TRationalVector& Result)
{
    if (const TStatus s = SquareStatus(A); s != TStatus::Done)
        return s;
    const int n = A.Rows();
    fmpq_poly_t p;
    fmpq_poly_init(p);
    fmpq_mat_charpoly(p, A.Raw());
    TRationalVector c(static_cast<std::size_t>(n));
    // The leading coefficient 1 is left out, and c[k - 1] is the coefficient of x^(n-k). Example:
    // [[1, 2], [3, 4]] has x^2 - 5x - 2, giving c = {-5, -2}.
    for (int k = 1; k <= n; ++k)
        fmpq_poly_get_coeff_fmpq(c[static_cast<std::size_t>(k - 1)].Raw(), p, n - k);
    fmpq_poly_clear(p);
    Result = std::move(c);
    return TStatus::Done;
}

TStatus SolveSystem(const TRationalMatrix& Augmented, TRationalVector& Result, TEliminationObserver* Steps)
{
    if (!Fits(Augmented))
        return TStatus::Dimension;
    const int rows = Augmented.Rows();
    const int n = Augmented.Cols() - 1;
    // There are n = Cols - 1 unknowns. A matrix with only the last column, or with fewer equations
    // than unknowns, cannot have a unique solution.
    if (n < 1 || rows < n)
        return TStatus::NotUnique;
    // Only a square system with an observer uses the hand-written reduction; an overdetermined
    // system reports no steps.
    if (rows == n && Steps) {
        TRationalMatrix work(Augmented);
        if (!ReduceToEchelon(work, n, Steps, true).Complete)
            return TStatus::NotUnique;
        // With pivots in all n columns the left block is I, so the last column holds the solution.
        Result = ColumnVector(work, n + 1);
        return TStatus::Done;
    }
    TRationalMatrix a = Columns(Augmented, 1, n);
    TRationalMatrix b = Columns(Augmented, n + 1, n + 1);
    if (rows > n) {
        // The normal equations A^T A x = A^T b.
        TRationalMatrix at(n, rows);
        fmpq_mat_transpose(at.Raw(), a.Raw());
        TRationalMatrix ata(n, n);
        TRationalMatrix atb(n, 1);
        fmpq_mat_mul(ata.Raw(), at.Raw(), a.Raw());
        fmpq_mat_mul(atb.Raw(), at.Raw(), b.Raw());
        a = std::move(ata);
        b = std::move(atb);
    }
    TRationalMatrix x(n, 1);
    // fmpq_mat_solve returns 0 for a singular coefficient matrix, which is reported as NotUnique.
    if (!fmpq_mat_solve(x.Raw(), a.Raw(), b.Raw()))
        return TStatus::NotUnique;
    Result = ColumnVector(x, 1);
    return TStatus::Done;
}

}  // namespace Exact
