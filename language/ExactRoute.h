// The one place that chooses between the exact and the decimal route, for
// the expression line and the menu's commands alike.
//
// The rule: with Fractions on, a rational command whose operands all carry
// their exact form computes exactly, and its result carries the exact form
// beside the elements rounded once to six bytes. Otherwise it computes in
// the engine's arithmetic and its result is inexact; with Fractions on, that
// is a "decimal input" the host notes under the result. With Fractions off
// no command computes exactly, so every line is as the decimal route writes
// it; the sources (typed numbers, random digits, the special matrices) carry
// their exact form all the same, so that turning Fractions on later finds
// them exact. QR, eigenvalues, eigenvectors and the norm are decimal always.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "ExactForm.h"
#include "ExactRoutines.h"
#include "Kelvor.h"
#include "Operations.h"
#include "Value.h"

namespace Language {

// Whether a rational command takes the exact route.
bool TakesExactRoute(bool Fractions, std::initializer_list<const TValue*> Operands);

// A value of M's size carrying M: each element rounded once to six bytes
// (ToReal); an element without a six-byte form leaves the value out of range.
TValue ExactValue(Exact::TRationalMatrix M);
TValue ExactScalar(const Exact::TRational& X);
// A source whose elements are exact already (whole numbers, a Real typed as
// it was read): the exact form of its own elements.
TValue WithOwnExactForm(TValue Value);
// Value without its exact form (decimal(X)); an out-of-range value has no
// decimal form and raises the engine's overflow.
TValue Decimal(const TValue& Value);
// Throws the engine's floating-point overflow for an out-of-range value, as
// the engine raises it on such a store.
void RequireDecimalForm(const TValue& Value);
// The message of a refusal of the exact routines.
std::string ExactStatusMessage(Exact::TStatus Status);

// The commands on values: exact or decimal by TakesExactRoute.
class TRoute {
public:
    TRoute(TOperations& Ops, bool Fractions) : FOps(Ops), FFractions(Fractions) {}

    bool Fractions() const noexcept { return FFractions; }
    // Whether a rational command took the decimal route with Fractions on
    // since the last Reset.
    bool DecimalInput() const noexcept { return FDecimalInput; }
    void Reset() noexcept { FDecimalInput = false; }

    TValue Add(const TValue& A, const TValue& B);
    TValue Subtract(const TValue& A, const TValue& B);
    TValue Multiply(const TValue& A, const TValue& B);
    TValue ScalarMultiply(const TValue& Factor, const TValue& A);
    // Every element divided by the scalar S (not zero).
    TValue Divide(const TValue& A, const TValue& S);
    // A square A to a whole power; a negative one of the inverse, whose
    // decimal route works to the engine's order.
    TValue Power(const TValue& A, int Exponent);
    TValue Transpose(const TValue& A);
    TValue Inverse(const TValue& A);
    TValue Gauss(const TValue& A);
    TValue Hermite(const TValue& A);
    TValue Adjoint(const TValue& A);
    TValue Determinant(const TValue& A);
    TValue Rank(const TValue& A);
    TValue Trace(const TValue& A);
    TValue Dot(const TValue& U, const TValue& V);
    // The three elements of U x V, oriented as U.
    TValue Cross(const TValue& U, const TValue& V);
    std::pair<TValue, TValue> LU(const TValue& A);
    // The unknowns of [A | b] as a column.
    TValue Solve(const TValue& Augmented);
    // [1 c_1 ... c_n] of x^n + c_1 x^(n-1) + ... + c_n.
    TValue CharacteristicRow(const TValue& A);

    // Decimal always.
    long double Norm(const TValue& A);
    std::pair<TValue, TValue> QR(const TValue& A);
    std::vector<Kelvor::TComplex> Eigenvalues(const TValue& A);
    TValue Eigenvectors(const TValue& A);

private:
    bool Exact(std::initializer_list<const TValue*> Operands);
    // The decimal route's operands must have a six-byte form.
    void Decimals(std::initializer_list<const TValue*> Operands);

    TOperations& FOps;
    bool FFractions;
    bool FDecimalInput = false;
};

// The exact form beside the engine's current matrix. It stays valid only
// while Matrix1, RowNr1 and ColNr1 hold what they held when it was set, so a
// change of the current matrix by any other way drops it.
class TCurrentExact {
public:
    void Set(const Kelvor::TKelvor& K, std::shared_ptr<const TExactForm> Form);
    void Clear() noexcept { FForm.reset(); }
    std::shared_ptr<const TExactForm> Get(const Kelvor::TKelvor& K) const;
    // The current matrix as a value, with its exact form when valid.
    TValue Value(const Kelvor::TKelvor& K) const;

private:
    std::shared_ptr<const TExactForm> FForm;
    int FRows = 0;
    int FCols = 0;
    std::vector<Kelvor::Real> FElements;
};

}  // namespace Language
