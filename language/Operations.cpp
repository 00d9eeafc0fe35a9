/*
 * Carries out each operator and function on the engine's shared fields. Every method first charges
 * an estimated count of multiply-adds to FWork, so a line over MaxWorkPerLine throws before the
 * engine is touched. It then loads its operands into Matrix1/Matrix2 and their dimension fields,
 * runs the engine's procedure or function through Run, and reads the result back from Matrix1,
 * Matrix2, Vector, Eigen or Spectrum. Those fields are overwritten by the next call, so each
 * result is copied out before the method returns. FWork only grows, so the bound covers every call
 * made through one object.
 */
#include "Operations.h"

#include <string>

#include "Error.h"
#include "Limits.h"

using namespace Kelvor;

namespace Language {

namespace {

// Computes in double so that a cost such as Cube(n) times an exponent or n cannot overflow int.
double Cube(int n)
{
    return static_cast<double>(n) * n * n;
}

}  // namespace

void TOperations::Charge(double Work)
{
    // The charge is added before the comparison, so the call that crosses the bound throws and
    // leaves FWork above it; every later charge throws too.
    FWork += Work;
    if (FWork > MaxWorkPerLine)
        throw ELanguageError("the line needs too much computing (more than " +
                             std::to_string(static_cast<long long>(MaxWorkPerLine)) + " multiply-adds)");
}

void TOperations::Load1(const TValue& A)
{
    // The matrix and its row and column counts go into the engine together, because the entry
    // points read the counts to know the shape.
    A.StoreInto(K.Matrix1);
    K.RowNr1 = static_cast<Integer>(A.Rows());
    K.ColNr1 = static_cast<Integer>(A.Cols());
}

void TOperations::Load2(const TValue& B)
{
    B.StoreInto(K.Matrix2);
    K.RowNr2 = static_cast<Integer>(B.Rows());
    K.ColNr2 = static_cast<Integer>(B.Cols());
}

// The entry points refuse any dimension field beyond the containers, even
// one the operation does not read: those it does not read are set to 1.
void TOperations::Run(TMatrixProcedure Procedure)
{
    // Fields already in range keep whatever the previous call left there; only values outside
    // 1..MaxDim are reset.
    for (Integer* d : {&K.RowNr2, &K.ColNr2, &K.MatOrder})
        if (*d < 1 || *d > MaxDim)
            *d = 1;
    K.MatProc = Procedure;
    K.ExecProcedure(K.MatProc);
}

long double TOperations::Run(TMatrixFunction Function)
{
    for (Integer* d : {&K.RowNr2, &K.ColNr2, &K.MatOrder})
        if (*d < 1 || *d > MaxDim)
            *d = 1;
    K.MatFunc = Function;
    return K.ExecFunction(K.MatFunc);
}

TValue TOperations::Result1() const
{
    return TValue::FromMatrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

TValue TOperations::Add(const TValue& A, const TValue& B)
{
    // One addition per element of A; the caller has made B the same shape.
    Charge(A.Count());
    Load1(A);
    Load2(B);
    Run(fdAddition);
    return Result1();
}

TValue TOperations::Subtract(const TValue& A, const TValue& B)
{
    Charge(A.Count());
    Load1(A);
    Load2(B);
    Run(fdSubtraction);
    return Result1();
}

TValue TOperations::Multiply(const TValue& A, const TValue& B)
{
    // An m x n by n x p product costs m*n*p: for 2 x 3 by 3 x 4, 6 * 4 = 24.
    Charge(static_cast<double>(A.Count()) * B.Cols());
    Load1(A);
    Load2(B);
    Run(fdMultiplication);
    // The product has ColNr2 columns; ColNr1 keeps the left factor's.
    return TValue::FromMatrix(K.Matrix1, K.RowNr1, K.ColNr2);
}

TValue TOperations::ScalarMultiply(long double Factor, const TValue& A)
{
    Charge(A.Count());
    Load1(A);
    // The engine reads the factor from Scalar, which the procedure applies to Matrix1.
    K.Scalar = Factor;
    Run(fdScalarmult);
    return Result1();
}

TValue TOperations::Power(const TValue& A, int Exponent)
{
    // Each step of the power is one n^3 product: a 30 x 30 matrix to the power 1000 charges 27000
    // * 1000 = 2.7e7, so two of them in one line exceed the 5e7 bound. Exponent 0 charges nothing.
    Charge(Cube(A.Rows()) * Exponent);
    Load1(A);
    K.MatPower = static_cast<Integer>(Exponent);
    Run(fdMatrixpower);
    return Result1();
}

TValue TOperations::Transpose(const TValue& A)
{
    Charge(A.Count());
    Load1(A);
    Run(fdTranspose);
    return Result1();
}

TValue TOperations::Inverse(const TValue& A)
{
    Charge(2 * Cube(A.Rows()));
    Load1(A);
    Run(fdInverse);
    // MatError is read only after the run, since the engine sets it during the procedure.
    if (K.MatError)
        throw ELanguageError("the matrix is singular");
    return Result1();
}

TValue TOperations::Gauss(const TValue& A)
{
    Charge(Cube(std::max(A.Rows(), A.Cols())));
    Load1(A);
    Run(fdGauss);
    return Result1();
}

TValue TOperations::Hermite(const TValue& A)
{
    Charge(Cube(std::max(A.Rows(), A.Cols())));
    Load1(A);
    Run(fdHermite);
    return Result1();
}

TValue TOperations::Adjoint(const TValue& A)
{
    // Charged n^4, one n^3 step for each of the n rows.
    Charge(Cube(A.Rows()) * A.Rows());
    Load1(A);
    Run(fdAdjoint);
    return Result1();
}

long double TOperations::Determinant(const TValue& A)
{
    Charge(Cube(A.Rows()));
    Load1(A);
    // The determinant is the engine function's own return value, with nothing read back from a
    // matrix field.
    return Run(fdDeterminant);
}

long double TOperations::Rank(const TValue& A)
{
    Charge(Cube(std::max(A.Rows(), A.Cols())));
    Load1(A);
    return Run(fdRank);
}

long double TOperations::Trace(const TValue& A)
{
    // Only the n diagonal elements are summed, so the charge is n.
    Charge(A.Rows());
    Load1(A);
    return Run(fdTrace);
}

long double TOperations::Norm(const TValue& A)
{
    Charge(A.Count());
    Load1(A);
    return Run(fdAbsvalue);
}

long double TOperations::Dot(const TValue& U, const TValue& V)
{
    Charge(U.Count());
    Load1(U);
    Load2(V);
    return Run(fdDotproduct);
}

std::vector<long double> TOperations::Cross(const TValue& U, const TValue& V)
{
    // A cross product of 3-vectors has a fixed cost; the engine leaves it in Vector(1..3), indexed
    // from 1.
    Charge(9);
    Load1(U);
    Load2(V);
    Run(fdCrossProduct);
    return {K.Vector(1), K.Vector(2), K.Vector(3)};
}

std::pair<TValue, TValue> TOperations::LU(const TValue& A)
{
    Charge(2 * Cube(A.Rows()));
    Load1(A);
    Run(fdLUFactor);
    if (K.MatError)
        throw ELanguageError("the matrix is singular, not LU factorizable");
    // The second factor is read from Matrix2 with its own dimension fields, which the procedure
    // set.
    return {Result1(), TValue::FromMatrix(K.Matrix2, K.RowNr2, K.ColNr2)};
}

std::pair<TValue, TValue> TOperations::QR(const TValue& A)
{
    Charge(2 * Cube(std::max(A.Rows(), A.Cols())));
    Load1(A);
    Run(fdQRFactor);
    if (K.MatError)
        throw ELanguageError("the matrix cannot be factored");  // only sizes the caller refuses
    return {Result1(), TValue::FromMatrix(K.Matrix2, K.RowNr2, K.ColNr2)};
}

std::vector<long double> TOperations::Solve(const TValue& Augmented)
{
    Charge(2 * Cube(Augmented.Rows()));
    Load1(Augmented);
    Run(fdSolve);
    if (K.MatError)
        throw ELanguageError("the system has no unique solution");
    std::vector<long double> x;
    // An n x (n+1) augmented matrix yields n unknowns, read from Vector(1..n): a 3 x 4 system
    // gives three values.
    for (int k = 1; k <= Augmented.Cols() - 1; ++k)
        x.push_back(K.Vector(k));
    return x;
}

std::vector<long double> TOperations::CharacteristicCoefficients(const TValue& A)
{
    Charge(Cube(A.Rows()) * A.Rows());
    Load1(A);
    Run(fdCharEq);
    std::vector<long double> c;
    // The coefficients c_1..c_n are read from Vector(1..n); the leading 1 is not stored.
    for (int k = 1; k <= A.Rows(); ++k)
        c.push_back(K.Vector(k));
    return c;
}

// Order 1 leaves its root in EigenValue, orders 2 and 3 in Eigen, every
// higher order in Spectrum.
std::vector<TComplex> TOperations::Eigenvalues(const TValue& A)
{
    const int n = A.Rows();
    Charge(10 * Cube(n));
    Load1(A);
    Run(fdEigenvalue);
    // MatError is tested only from order 4 upward, so orders 1 to 3 never throw here.
    if (n >= 4 && K.MatError)
        throw ELanguageError("the eigenvalues could not be computed (no convergence)");
    std::vector<TComplex> roots;
    for (int k = 1; k <= n; ++k) {
        if (n == 1)
            roots.push_back(TComplex{K.EigenValue, Real()});
        else
            roots.push_back(n <= 3 ? K.Eigen(k) : K.Spectrum(k));
    }
    return roots;
}

TValue TOperations::Eigenvectors(const TValue& A)
{
    Charge(20 * Cube(A.Rows()));
    Load1(A);
    Run(fdEigenvector);
    if (K.MatError)
        throw ELanguageError("the eigenvectors could not be computed (no convergence)");
    // Fewer than one column in Matrix2 means no eigenvectors were produced, which this reports as
    // no real eigenvalues.
    if (K.ColNr2 < 1)
        throw ELanguageError("the matrix has no real eigenvalues");
    return TValue::FromMatrix(K.Matrix2, K.RowNr2, K.ColNr2);
}

TValue TOperations::Identity(int Order)
{
    Charge(Order * Order);
    // MatOrder is set before Run, which keeps it as long as the caller passed an order within
    // 1..MaxDim.
    K.MatOrder = static_cast<Integer>(Order);
    Run(fdIdentity);
    return Result1();
}

TValue TOperations::Hilbert(int Order)
{
    Charge(Order * Order);
    K.MatOrder = static_cast<Integer>(Order);
    Run(fdHilbert);
    return Result1();
}

TValue TOperations::Vandermonde(const std::vector<long double>& Nodes)
{
    const int n = static_cast<int>(Nodes.size());
    Charge(n * n);
    // The nodes go into Vector(1..n), indexed from 1, and the engine builds the matrix from them
    // and MatOrder.
    for (int k = 1; k <= n; ++k)
        K.Vector(k) = Nodes[static_cast<std::size_t>(k - 1)];
    K.MatOrder = static_cast<Integer>(n);
    Run(fdVandermonde);
    return Result1();
}

}  // namespace Language
