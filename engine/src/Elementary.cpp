// Elementary matrix operations and the entry cases that run them. Every sum
// that lives in a Real place is rounded after every term; products of two
// elements are formed in extended precision and not rounded.
#include <cmath>
#include <memory>

#include "Entries.h"

namespace Kelvor {

void CopyMatrix(const TMatrix& Source, TMatrix& Dest, const Integer& Rows, const Integer& Cols)
{
    const int rows = Bounded(Rows);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= Bounded(Cols); ++j)
            Dest(i, j) = Source(i, j);
}

void ZeroMatrix(TMatrix& M, const Integer& Rows, const Integer& Cols)
{
    const int rows = Bounded(Rows);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= Bounded(Cols); ++j)
            M(i, j) = Real();
}

void IdentityMatrix(TMatrix& M, const Integer& Order)
{
    const int order = Bounded(Order);
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= Bounded(Order); ++j)
            M(i, j) = i == j ? Real(1.0L) : Real();
}

void ScalarMultiply(TMatrix& M, const Integer& Rows, const Integer& Cols, const Real& Factor)
{
    const int rows = Bounded(Rows);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= Bounded(Cols); ++j)
            M(i, j) = static_cast<long double>(M(i, j)) * static_cast<long double>(Factor);
}

void AddMatrices(TMatrix& Result, const TMatrix& A, const TMatrix& B, const Integer& Rows,
                 const Integer& Cols)
{
    const int rows = Bounded(Rows);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= Bounded(Cols); ++j)
            Result(i, j) = static_cast<long double>(A(i, j)) + static_cast<long double>(B(i, j));
}

void SubtractMatrices(TMatrix& Result, const TMatrix& A, const TMatrix& B, const Integer& Rows,
                      const Integer& Cols)
{
    const int rows = Bounded(Rows);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= Bounded(Cols); ++j)
            Result(i, j) = static_cast<long double>(A(i, j)) - static_cast<long double>(B(i, j));
}

void MultiplyMatrices(TMatrix& Result, const TMatrix& Left, const TMatrix& Right, const Integer& M,
                      const Integer& N, const Integer& P, Integer& ResultRows, Integer& ResultCols)
{
    const Integer resultRows = M;
    const Integer resultCols = P;
    const int m = Bounded(M);
    const int n = Bounded(N);
    const int p = Bounded(P);
    // Row by row, with the k loop outside the j loop: the sums of a row's
    // elements advance side by side, each still in k order and rounded after
    // every term. Independent sums keep the processor busy where one long
    // chain of roundings would stall it. Sums and the right factor are held
    // as doubles (every Real is one exactly), which load far more cheaply
    // than six-byte values.
    double right[MaxDim][MaxDim];
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= p; ++j)
            right[k - 1][j - 1] = static_cast<double>(static_cast<long double>(Right(k, j)));
    double sums[MaxDim];
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= p; ++j)
            sums[j - 1] = static_cast<double>(static_cast<long double>(Result(i, j)));
        for (int k = 1; k <= n; ++k) {
            const long double left = Left(i, k);
            const double* row = right[k - 1];
            for (int j = 0; j < p; ++j)
                sums[j] = static_cast<double>(Real::Rounded(sums[j] + left * row[j]));
        }
        for (int j = 1; j <= p; ++j)
            Result(i, j) = sums[j - 1];
    }
    ResultRows = resultRows;
    ResultCols = resultCols;
}

void MatrixPower(TMatrix& R, TMatrix& W, const Integer& Exponent, const Integer& Order)
{
    const Integer n = static_cast<Integer>(Bounded(Order));
    const int e = Exponent;
    ZeroMatrix(W, n, n);
    if (e == 0) {
        IdentityMatrix(R, n);
        return;
    }
    if (e == 1) {
        W = R;
        return;
    }
    // The power is built as (previous power) x base, the base kept in T.
    auto base = std::make_unique<TMatrix>();
    CopyMatrix(R, *base, n, n);
    Integer rows = n;
    Integer cols = n;
    for (int k = 1; k <= e - 1; ++k) {
        MultiplyMatrices(W, R, *base, n, n, n, rows, cols);
        R = W;
        ZeroMatrix(W, n, n);
    }
}

void TransposeMatrix(TMatrix& Dest, const TMatrix& Source, Integer& Rows, Integer& Cols)
{
    const Integer rows = Rows;
    const Integer cols = Cols;
    for (int i = 1; i <= Bounded(rows); ++i)
        for (int j = 1; j <= Bounded(cols); ++j)
            Dest(j, i) = Source(i, j);
    Rows = cols;
    Cols = rows;
}

Real MatrixTrace(const TMatrix& M, const Integer& Order)
{
    long double s = 0.0L;  // a Real sum: rounded after every term
    const int order = Bounded(Order);
    for (int k = 1; k <= order; ++k)
        s = Real::Rounded(s + static_cast<long double>(M(k, k)));
    return s;
}

Real DotProduct(const TVector& U, const TVector& V, const Integer& Length)
{
    long double s = 0.0L;  // a Real sum: rounded after every term
    const int length = Bounded(Length);
    for (int k = 1; k <= length; ++k)
        s = Real::Rounded(s + static_cast<long double>(U(k)) * static_cast<long double>(V(k)));
    return s;
}

Real AbsValue(const TMatrix& M, const Integer& Rows, const Integer& Cols)
{
    long double s = 0.0L;  // a Real sum: rounded after every term
    const int rows = Bounded(Rows);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= Bounded(Cols); ++j) {
            const long double x = M(i, j);
            s = Real::Rounded(s + x * x);
        }
    return std::sqrt(s);
}

void CrossProduct(const TVector& U, const TVector& V, TVector& W)
{
    auto term = [](const Real& a, const Real& b, const Real& c, const Real& d) -> long double {
        return static_cast<long double>(a) * static_cast<long double>(b) -
               static_cast<long double>(c) * static_cast<long double>(d);
    };
    W(1) = term(U(2), V(3), U(3), V(2));
    W(2) = term(U(3), V(1), U(1), V(3));
    W(3) = term(U(1), V(2), U(2), V(1));
}

namespace Entries {

namespace {

// A vector operand: its one row when it has one row, otherwise its first
// column, `count` elements of it.
void ReadVector(const TMatrix& M, Integer rows, int count, TVector& V)
{
    for (int k = 1; k <= count; ++k)
        V(k) = rows == 1 ? M(1, k) : M(k, 1);
}

}  // namespace

Real Trace(TKelvorFields& K)
{
    return MatrixTrace(K.Matrix1, K.RowNr1);
}

Real Dotproduct(TKelvorFields& K, TScratch& S)
{
    ReadVector(K.Matrix1, K.RowNr1, K.RowNr1 == 1 ? K.ColNr1 : K.RowNr1, S.ScratchVector1);
    ReadVector(K.Matrix2, K.RowNr2, K.RowNr2 == 1 ? K.ColNr2 : K.RowNr2, S.ScratchVector2);
    const Integer length = K.ColNr1 == 1 ? K.RowNr1 : K.ColNr1;
    return DotProduct(S.ScratchVector1, S.ScratchVector2, length);
}

Real Absvalue(TKelvorFields& K)
{
    return AbsValue(K.Matrix1, K.RowNr1, K.ColNr1);
}

void Transpose(TKelvorFields& K, TScratch& S)
{
    CopyMatrix(K.Matrix1, S.Scratch1, K.RowNr1, K.ColNr1);
    TransposeMatrix(K.Matrix1, S.Scratch1, K.RowNr1, K.ColNr1);
}

void Addition(TKelvorFields& K, TScratch& S)
{
    AddMatrices(S.Scratch1, K.Matrix1, K.Matrix2, K.RowNr1, K.ColNr1);
    K.Matrix1 = S.Scratch1;
}

void Subtraction(TKelvorFields& K, TScratch& S)
{
    SubtractMatrices(S.Scratch1, K.Matrix1, K.Matrix2, K.RowNr1, K.ColNr1);
    K.Matrix1 = S.Scratch1;
}

void Multiplication(TKelvorFields& K, TScratch& S)
{
    MultiplyMatrices(S.Scratch1, K.Matrix1, K.Matrix2, K.RowNr1, K.ColNr1, K.ColNr2, K.RowNr1,
                     K.ColNr2);
    K.Matrix1 = S.Scratch1;
}

void Matrixpower(TKelvorFields& K, TScratch& S)
{
    CopyMatrix(K.Matrix1, S.Scratch1, K.RowNr1, K.ColNr1);
    MatrixPower(K.Matrix1, S.Scratch1, K.MatPower, K.RowNr1);
}

void Scalarmult(TKelvorFields& K)
{
    ScalarMultiply(K.Matrix1, K.RowNr1, K.ColNr1, K.Scalar);
}

void CrossProduct(TKelvorFields& K, TScratch& S)
{
    ReadVector(K.Matrix1, K.RowNr1, 3, S.ScratchVector1);
    ReadVector(K.Matrix2, K.RowNr2, 3, S.ScratchVector2);
    Kelvor::CrossProduct(S.ScratchVector1, S.ScratchVector2, K.Vector);
}

void Identity(TKelvorFields& K)
{
    IdentityMatrix(K.Matrix1, K.MatOrder);
    K.RowNr1 = K.MatOrder;
    K.ColNr1 = K.MatOrder;
}

}  // namespace Entries
}  // namespace Kelvor
