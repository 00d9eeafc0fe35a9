// The engine calls behind the language's operators and functions: each loads
// its operands into the engine's fields, runs the entry point that the menu
// command uses, and reads the result back. The caller has checked the
// shapes; what only the engine can tell (a singular matrix, a system without
// a unique solution, no convergence) throws ELanguageError here.
#pragma once

#include <utility>
#include <vector>

#include "Kelvor.h"
#include "Value.h"

namespace Language {

class TOperations {
public:
    explicit TOperations(Kelvor::TKelvor& Engine) : K(Engine) {}

    // Multiply-adds charged so far (see MaxWorkPerLine).
    double Work() const noexcept { return FWork; }
    // Adds to the charge; throws ELanguageError beyond MaxWorkPerLine.
    void Charge(double Work);

    TValue Add(const TValue& A, const TValue& B);
    TValue Subtract(const TValue& A, const TValue& B);
    TValue Multiply(const TValue& A, const TValue& B);
    TValue ScalarMultiply(long double Factor, const TValue& A);
    TValue Power(const TValue& A, int Exponent);  // 0..MaxMatrixExponent
    TValue Transpose(const TValue& A);
    TValue Inverse(const TValue& A);
    TValue Gauss(const TValue& A);
    TValue Hermite(const TValue& A);
    TValue Adjoint(const TValue& A);
    long double Determinant(const TValue& A);
    long double Rank(const TValue& A);
    long double Trace(const TValue& A);
    long double Norm(const TValue& A);
    long double Dot(const TValue& U, const TValue& V);
    std::vector<long double> Cross(const TValue& U, const TValue& V);
    std::pair<TValue, TValue> LU(const TValue& A);
    std::pair<TValue, TValue> QR(const TValue& A);
    // The unknowns of the augmented system [A | b].
    std::vector<long double> Solve(const TValue& Augmented);
    // c_1..c_n of x^n + c_1 x^(n-1) + ... + c_n.
    std::vector<long double> CharacteristicCoefficients(const TValue& A);
    std::vector<Kelvor::TComplex> Eigenvalues(const TValue& A);
    TValue Eigenvectors(const TValue& A);
    TValue Identity(int Order);
    TValue Hilbert(int Order);
    TValue Vandermonde(const std::vector<long double>& Nodes);

private:
    void Load1(const TValue& A);
    void Load2(const TValue& B);
    void Run(Kelvor::TMatrixProcedure Procedure);
    long double Run(Kelvor::TMatrixFunction Function);
    TValue Result1() const;

    Kelvor::TKelvor& K;
    double FWork = 0.0;
};

}  // namespace Language
