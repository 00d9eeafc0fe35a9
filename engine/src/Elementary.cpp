// Elementary matrix operations and the entry cases that run them. Every sum
// that lives in a Real place is rounded after every term; products of two
// elements are formed in extended precision and not rounded.
#include <algorithm>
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

// sums[j] += left[k] x right[k][j] for j < p, k < n: row by row with the k
// loop outside the j loop, the sums of a row's elements advance side by
// side, each still in k order and rounded after every term as a Real sum.
// Independent sums keep the processor busy where one long chain of
// roundings would stall it; the values are held as doubles (every Real is
// one exactly), which load far more cheaply than six-byte values.
void AccumulateRow(double* sums, const double* left, const double (*right)[MaxDim], int n, int p)
{
    for (int k = 0; k < n; ++k) {
        const long double x = left[k];
        const double* row = right[k];
        for (int j = 0; j < p; ++j)
            sums[j] = static_cast<double>(Real::Rounded(sums[j] + x * row[j]));
    }
}

void LoadRows(double (*w)[MaxDim], const TMatrix& A, int rows, int cols)
{
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            w[i - 1][j - 1] = A(i, j).AsDouble();
}

void MultiplyMatrices(TMatrix& Result, const TMatrix& Left, const TMatrix& Right, const Integer& M,
                      const Integer& N, const Integer& P, Integer& ResultRows, Integer& ResultCols)
{
    const Integer resultRows = M;
    const Integer resultCols = P;
    const int m = Bounded(M);
    const int n = Bounded(N);
    const int p = Bounded(P);
    double right[MaxDim][MaxDim];
    LoadRows(right, Right, n, p);
    double left[1][MaxDim];
    double sums[1][MaxDim];
    for (int i = 1; i <= m; ++i) {
        for (int k = 1; k <= n; ++k)
            left[0][k - 1] = Left(i, k).AsDouble();
        for (int j = 1; j <= p; ++j)
            sums[0][j - 1] = Result(i, j).AsDouble();
        AccumulateRow(sums[0], left[0], right, n, p);
        for (int j = 1; j <= p; ++j)
            Result(i, j) = Real::FromExact(sums[0][j - 1]);
    }
    ResultRows = resultRows;
    ResultCols = resultCols;
}

void PowerOf(double (*power)[MaxDim], int n, int exponent)
{
    double base[MaxDim][MaxDim];
    double next[MaxDim];
    for (int i = 0; i < n; ++i)
        std::copy(power[i], power[i] + n, base[i]);
    // The power is built as (previous power) x base, row by row: a row of
    // the product needs only the same row of the previous power.
    for (int i = 0; i < n; ++i) {
        for (int k = 1; k <= exponent - 1; ++k) {
            std::fill(next, next + n, 0.0);
            AccumulateRow(next, power[i], base, n, n);
            std::copy(next, next + n, power[i]);
        }
    }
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
    if (e < 1)
        return;
    double power[MaxDim][MaxDim];
    LoadRows(power, R, n, n);
    PowerOf(power, n, e);
    // R ends as the last product's matrix, which is W outside the block;
    // W's block is cleared after every product.
    R = W;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            R(i, j) = Real::FromExact(power[i - 1][j - 1]);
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

Real Dotproduct(TKelvorFields& K)
{
    // Cleared vectors: the length may reach past the elements read.
    TVector u{};
    TVector v{};
    ReadVector(K.Matrix1, K.RowNr1, K.RowNr1 == 1 ? K.ColNr1 : K.RowNr1, u);
    ReadVector(K.Matrix2, K.RowNr2, K.RowNr2 == 1 ? K.ColNr2 : K.RowNr2, v);
    const Integer length = K.ColNr1 == 1 ? K.RowNr1 : K.ColNr1;
    return DotProduct(u, v, length);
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

void Multiplication(TKelvorFields& K)
{
    // The product of the row by column blocks replaces Matrix1, 0 outside
    // them; it is formed whole before Matrix1 changes.
    const int m = Bounded(K.RowNr1);
    const int n = Bounded(K.ColNr1);
    const int p = Bounded(K.ColNr2);
    double right[MaxDim][MaxDim];
    double left[MaxDim][MaxDim];
    double product[MaxDim][MaxDim];
    LoadRows(right, K.Matrix2, n, p);
    LoadRows(left, K.Matrix1, m, n);
    for (int i = 0; i < m; ++i) {
        std::fill(product[i], product[i] + p, 0.0);
        AccumulateRow(product[i], left[i], right, n, p);
    }
    K.Matrix1 = TMatrix{};
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= p; ++j)
            K.Matrix1(i, j) = product[i - 1][j - 1];
}

void Matrixpower(TKelvorFields& K)
{
    // The work matrix holds the operand's block and 0 elsewhere.
    auto work = std::make_unique<TMatrix>();
    CopyMatrix(K.Matrix1, *work, K.RowNr1, K.ColNr1);
    MatrixPower(K.Matrix1, *work, K.MatPower, K.RowNr1);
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
