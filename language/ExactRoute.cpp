/*
 * Chooses, for each matrix command, between exact rational arithmetic and the engine's decimal
 * operations, and builds values that carry an exact form beside their six-byte elements. Every
 * TRoute command first asks Exact, which takes the exact route only with Fractions on and every
 * operand exact; otherwise it checks that the operands have a six-byte form, notes decimal input,
 * and hands the work to FOps. Exact results go through ExactValue, which rounds each element once
 * and marks the form out of range when an element has no six-byte form. TCurrentExact keeps an
 * exact form beside the engine's current matrix and withholds it once the matrix's size or bytes
 * differ from its snapshot.
 */
#include "ExactRoute.h"

#include <algorithm>

#include "Error.h"
#include "ExactRounding.h"
#include "Limits.h"

using namespace Kelvor;

namespace Language {

namespace {

// Used only on the exact route, after Exact has confirmed that every operand's Exact is set.
const Exact::TRationalMatrix& Form(const TValue& V)
{
    return V.Exact->Matrix;
}

// The single rational of a 1 x 1 operand, used as a factor or a divisor.
const Exact::TRational Scalar(const TValue& V)
{
    return V.Exact->Matrix.Get(1, 1);
}

// A refusal of the exact routines as the language's error.
void Require(Exact::TStatus Status)
{
    // Any status other than Done becomes an ELanguageError with no column, carrying the text from
    // ExactStatusMessage.
    if (Status != Exact::TStatus::Done)
        throw ELanguageError(ExactStatusMessage(Status));
}

// Element k of the vector, counted from 0, goes to row k + 1, so a vector of 3 becomes a 3 x 1
// column.
Exact::TRationalMatrix Column(const Exact::TRationalVector& V)
{
    Exact::TRationalMatrix m(static_cast<int>(V.size()), 1);
    for (std::size_t k = 0; k < V.size(); ++k)
        m.Set(static_cast<int>(k) + 1, 1, V[k]);
    return m;
}

// Lists the exact elements in column order, the order At(k) uses; for a 2 x 2 value, k = 3 gives i
// = 2 % 2 + 1 = 1 and j = 2 / 2 + 1 = 2. Row and column vectors flatten the same way, so dot and
// cross need not look at orientation.
Exact::TRationalVector Elements(const TValue& V)
{
    Exact::TRationalVector v;
    for (int k = 1; k <= V.Count(); ++k) {
        const int i = (k - 1) % V.Rows() + 1;
        const int j = (k - 1) / V.Rows() + 1;
        v.push_back(Form(V).Get(i, j));
    }
    return v;
}

// Computed in double, so n * n * n cannot overflow int; it sizes the cost passed to FOps.Charge.
double Cube(int n)
{
    return static_cast<double>(n) * n * n;
}

}  // namespace

// True only with Fractions on and every operand carrying an exact form; an empty operand list
// yields Fractions alone, because all_of over nothing is true.
bool TakesExactRoute(bool Fractions, std::initializer_list<const TValue*> Operands)
{
    return Fractions && std::all_of(Operands.begin(), Operands.end(), [](const TValue* v) { return v->Exact; });
}

// Each rational that ToReal maps to a six-byte Real becomes the element. A rational that does not
// leaves that element as the TValue constructor set it and clears InRange, so RequireDecimalForm
// later refuses the value on the decimal route.
TValue ExactValue(Exact::TRationalMatrix M)
{
    TValue value(M.Rows(), M.Cols());
    auto form = std::make_shared<TExactForm>();
    for (int i = 1; i <= M.Rows(); ++i)
        for (int j = 1; j <= M.Cols(); ++j) {
            const std::optional<Real> x = Exact::ToReal(M.Get(i, j));
            if (x)
                value(i, j) = *x;
            else
                form->InRange = false;
        }
    // M is moved only after the loop, because the loop still reads it.
    form->Matrix = std::move(M);
    value.Exact = std::move(form);
    return value;
}

TValue ExactScalar(const Exact::TRational& X)
{
    return ExactValue(Exact::TRationalMatrix{{X}});
}

// Each stored Real is turned into its rational by Exact::ExactValue; InRange is true because every
// element came from a six-byte Real.
TValue WithOwnExactForm(TValue Value)
{
    Exact::TRationalMatrix m(Value.Rows(), Value.Cols());
    for (int i = 1; i <= Value.Rows(); ++i)
        for (int j = 1; j <= Value.Cols(); ++j)
            m.Set(i, j, Exact::ExactValue(Value(i, j)));
    Value.Exact = std::make_shared<const TExactForm>(TExactForm{std::move(m), true});
    return Value;
}

// A value without an exact form passes, since its elements are already its decimal form; only an
// exact form marked out of range throws.
void RequireDecimalForm(const TValue& Value)
{
    if (Value.Exact && !Value.Exact->InRange)
        throw EFloatingPointError(EFloatingPointError::TKind::Overflow);
}

// The copy keeps the six-byte elements; dropping Exact sends every later command on it down the
// decimal route.
TValue Decimal(const TValue& Value)
{
    RequireDecimalForm(Value);
    TValue result = Value;
    result.Exact.reset();
    return result;
}

// Interchange gets the language's own wording; every other status uses the exact library's text.
std::string ExactStatusMessage(Exact::TStatus Status)
{
    if (Status == Exact::TStatus::Interchange)
        return "the matrix is not LU factorizable without interchanging rows";
    return Exact::StatusText(Status);
}

// --- TRoute ---------------------------------------------------------------

bool TRoute::Exact(std::initializer_list<const TValue*> Operands)
{
    // On the decimal route, Decimals runs before false is returned, so every decimal branch below
    // has already checked its operands and noted decimal input.
    if (TakesExactRoute(FFractions, Operands))
        return true;
    Decimals(Operands);
    return false;
}

// Throws the engine's overflow for any operand whose exact form is out of range. With Fractions
// on, it then records that a rational command fell back to decimals; the flag stays set until
// Reset.
void TRoute::Decimals(std::initializer_list<const TValue*> Operands)
{
    for (const TValue* v : Operands)
        RequireDecimalForm(*v);
    if (FFractions)
        FDecimalInput = true;
}

TValue TRoute::Add(const TValue& A, const TValue& B)
{
    if (!Exact({&A, &B}))
        return FOps.Add(A, B);
    Exact::TRationalMatrix r;
    Require(Exact::Sum(Form(A), Form(B), r));
    return ExactValue(std::move(r));
}

TValue TRoute::Subtract(const TValue& A, const TValue& B)
{
    if (!Exact({&A, &B}))
        return FOps.Subtract(A, B);
    Exact::TRationalMatrix r;
    Require(Exact::Difference(Form(A), Form(B), r));
    return ExactValue(std::move(r));
}

TValue TRoute::Multiply(const TValue& A, const TValue& B)
{
    if (!Exact({&A, &B}))
        return FOps.Multiply(A, B);
    // The cost is the count of multiply-adds, rows times columns of A times columns of B; a 2 x 3
    // by 3 x 4 product charges 6 * 4 = 24.
    FOps.Charge(static_cast<double>(A.Count()) * B.Cols());
    Exact::TRationalMatrix r;
    Require(Exact::Product(Form(A), Form(B), r));
    return ExactValue(std::move(r));
}

TValue TRoute::ScalarMultiply(const TValue& Factor, const TValue& A)
{
    // Factor is a 1 x 1 value: the decimal route passes its number to the engine, and the exact
    // route passes its single rational.
    if (!Exact({&Factor, &A}))
        return FOps.ScalarMultiply(Factor.ScalarValue(), A);
    Exact::TRationalMatrix r;
    Require(Exact::ScalarMultiple(Form(A), Scalar(Factor), r));
    return ExactValue(std::move(r));
}

// Decimal: each element divided in extended precision and stored once (the
// engine has no division by a scalar, and multiplying by a stored
// reciprocal would round twice: 6/3 would not be 2).
TValue TRoute::Divide(const TValue& A, const TValue& S)
{
    if (!Exact({&A, &S})) {
        // The divisor is read once in extended precision and reused for every element.
        const long double s = S.ScalarValue();
        TValue result(A.Rows(), A.Cols());
        for (int i = 1; i <= A.Rows(); ++i)
            for (int j = 1; j <= A.Cols(); ++j)
                result(i, j) = static_cast<long double>(A(i, j)) / s;
        return result;
    }
    Exact::TRationalMatrix r;
    // Exact division multiplies by the exact reciprocal 1 / S, which loses nothing; S must not be
    // zero here.
    Require(Exact::ScalarMultiple(Form(A), Exact::TRational(1) / Scalar(S), r));
    return ExactValue(std::move(r));
}

TValue TRoute::Power(const TValue& A, int Exponent)
{
    // On the decimal route a negative exponent raises the engine's inverse to -Exponent, so A^-2
    // is (inv A)^2.
    if (!Exact({&A}))
        return Exponent >= 0 ? FOps.Power(A, Exponent) : FOps.Power(FOps.Inverse(A), -Exponent);
    // The cost is the order cubed times |Exponent|; a 3 x 3 matrix to the power -4 charges 27 * 4
    // = 108.
    FOps.Charge(Cube(A.Rows()) * std::abs(Exponent));
    Exact::TRationalMatrix r;
    Require(Exact::Power(Form(A), Exponent, r));
    return ExactValue(std::move(r));
}

TValue TRoute::Transpose(const TValue& A)
{
    if (!Exact({&A}))
        return FOps.Transpose(A);
    Exact::TRationalMatrix r;
    Require(Exact::Transpose(Form(A), r));
    return ExactValue(std::move(r));
}

TValue TRoute::Inverse(const TValue& A)
{
    if (!Exact({&A}))
        return FOps.Inverse(A);
    FOps.Charge(Cube(A.Rows()));
    Exact::TRationalMatrix r;
    Require(Exact::Inverse(Form(A), r));
    return ExactValue(std::move(r));
}

TValue TRoute::Gauss(const TValue& A)
{
    if (!Exact({&A}))
        return FOps.Gauss(A);
    // Gauss and Hermite take rectangular matrices, so the cost uses the larger side; a 2 x 5
    // matrix charges 125.
    FOps.Charge(Cube(std::max(A.Rows(), A.Cols())));
    Exact::TRationalMatrix r;
    Require(Exact::GaussForm(Form(A), r));
    return ExactValue(std::move(r));
}

TValue TRoute::Hermite(const TValue& A)
{
    if (!Exact({&A}))
        return FOps.Hermite(A);
    FOps.Charge(Cube(std::max(A.Rows(), A.Cols())));
    Exact::TRationalMatrix r;
    Require(Exact::HermiteForm(Form(A), r));
    return ExactValue(std::move(r));
}

TValue TRoute::Adjoint(const TValue& A)
{
    if (!Exact({&A}))
        return FOps.Adjoint(A);
    FOps.Charge(Cube(A.Rows()));
    Exact::TRationalMatrix r;
    Require(Exact::Adjoint(Form(A), r));
    return ExactValue(std::move(r));
}

TValue TRoute::Determinant(const TValue& A)
{
    if (!Exact({&A}))
        return TValue::Scalar(FOps.Determinant(A));
    FOps.Charge(Cube(A.Rows()));
    Exact::TRational r;
    Require(Exact::Determinant(Form(A), r));
    // The exact determinant stays a rational scalar, so a later command on it can stay exact.
    return ExactScalar(r);
}

TValue TRoute::Rank(const TValue& A)
{
    if (!Exact({&A}))
        return TValue::Scalar(FOps.Rank(A));
    FOps.Charge(Cube(std::max(A.Rows(), A.Cols())));
    int r = 0;
    Require(Exact::Rank(Form(A), r));
    // The int rank becomes an exact scalar through the rational's conversion from int.
    return ExactScalar(r);
}

TValue TRoute::Trace(const TValue& A)
{
    if (!Exact({&A}))
        return TValue::Scalar(FOps.Trace(A));
    Exact::TRational r;
    Require(Exact::Trace(Form(A), r));
    return ExactScalar(r);
}

TValue TRoute::Dot(const TValue& U, const TValue& V)
{
    if (!Exact({&U, &V}))
        return TValue::Scalar(FOps.Dot(U, V));
    Exact::TRational r;
    // Both operands are flattened by Elements, so a row and a column of equal length combine.
    Require(Exact::Dot(Elements(U), Elements(V), r));
    return ExactScalar(r);
}

TValue TRoute::Cross(const TValue& U, const TValue& V)
{
    // The result takes U's shape: a 1 x 3 U puts component k at (1, k), and a 3 x 1 U at (k, 1).
    // Only one of m and result is filled, depending on exact.
    Exact::TRationalVector w(3);
    std::vector<long double> decimals;
    const bool exact = Exact({&U, &V});
    if (exact)
        Require(Exact::Cross(Elements(U), Elements(V), w));
    else
        decimals = FOps.Cross(U, V);
    Exact::TRationalMatrix m(U.Rows(), U.Cols());
    TValue result(U.Rows(), U.Cols());
    for (int k = 1; k <= 3; ++k) {
        const int i = U.Rows() == 1 ? 1 : k;
        const int j = U.Rows() == 1 ? k : 1;
        if (exact)
            m.Set(i, j, w[static_cast<std::size_t>(k - 1)]);
        else
            result(i, j) = decimals[static_cast<std::size_t>(k - 1)];
    }
    return exact ? ExactValue(std::move(m)) : result;
}

std::pair<TValue, TValue> TRoute::LU(const TValue& A)
{
    if (!Exact({&A}))
        return FOps.LU(A);
    FOps.Charge(Cube(A.Rows()));
    Exact::TRationalMatrix l;
    Exact::TRationalMatrix u;
    const Exact::TStatus status = Exact::LUFactors(Form(A), l, u);
    // Singular is handled before Require, so its message names LU factorization instead of the
    // generic status text.
    if (status == Exact::TStatus::Singular)
        throw ELanguageError("the matrix is singular, not LU factorizable");
    Require(status);
    return {ExactValue(std::move(l)), ExactValue(std::move(u))};
}

TValue TRoute::Solve(const TValue& Augmented)
{
    if (!Exact({&Augmented})) {
        // The decimal route returns the unknowns as a list; they are copied into a column, one row
        // per unknown.
        const std::vector<long double> x = FOps.Solve(Augmented);
        TValue result(static_cast<int>(x.size()), 1);
        for (int k = 1; k <= result.Rows(); ++k)
            result(k, 1) = x[static_cast<std::size_t>(k - 1)];
        return result;
    }
    // The cost is the augmented width cubed plus rows times width squared; a 4 x 3 [A | b] charges
    // 27 + 4 * 3 * 3 = 63.
    FOps.Charge(Cube(Augmented.Cols()) + static_cast<double>(Augmented.Rows()) * Augmented.Cols() * Augmented.Cols());
    Exact::TRationalVector x;
    Require(Exact::SolveSystem(Form(Augmented), x));
    return ExactValue(Column(x));
}

TValue TRoute::CharacteristicRow(const TValue& A)
{
    Exact::TRationalVector c;
    std::vector<long double> decimals;
    const bool exact = Exact({&A});
    if (exact) {
        FOps.Charge(Cube(A.Rows()));
        Require(Exact::CharacteristicPolynomial(Form(A), c));
    } else {
        decimals = FOps.CharacteristicCoefficients(A);
    }
    // n is the number of coefficients the chosen route returned. The row has n + 1 columns with a
    // leading 1, so 3 coefficients give [1 c1 c2 c3].
    const int n = exact ? static_cast<int>(c.size()) : static_cast<int>(decimals.size());
    Exact::TRationalMatrix m(1, n + 1);
    TValue row(1, n + 1);
    m.Set(1, 1, 1);
    row(1, 1) = 1.0L;
    for (int k = 1; k <= n; ++k) {
        if (exact)
            m.Set(1, k + 1, c[static_cast<std::size_t>(k - 1)]);
        else
            row(1, k + 1) = decimals[static_cast<std::size_t>(k - 1)];
    }
    return exact ? ExactValue(std::move(m)) : row;
}

long double TRoute::Norm(const TValue& A)
{
    // These four commands have no exact route. They refuse an out-of-range exact value, then
    // compute from the six-byte elements without noting decimal input.
    RequireDecimalForm(A);
    return FOps.Norm(A);
}

std::pair<TValue, TValue> TRoute::QR(const TValue& A)
{
    RequireDecimalForm(A);
    return FOps.QR(A);
}

std::vector<TComplex> TRoute::Eigenvalues(const TValue& A)
{
    RequireDecimalForm(A);
    return FOps.Eigenvalues(A);
}

TValue TRoute::Eigenvectors(const TValue& A)
{
    RequireDecimalForm(A);
    return FOps.Eigenvectors(A);
}

// --- TCurrentExact --------------------------------------------------------

void TCurrentExact::Set(const TKelvor& K, std::shared_ptr<const TExactForm> Form)
{
    // The form is kept only when its matrix has the engine's current size; otherwise it is dropped
    // and Get returns null until the next Set.
    FForm = std::move(Form);
    FRows = K.RowNr1;
    FCols = K.ColNr1;
    FElements.clear();
    if (!FForm || FRows != FForm->Matrix.Rows() || FCols != FForm->Matrix.Cols()) {
        FForm.reset();
        return;
    }
    // A row-by-row snapshot of the current elements, which Get compares byte for byte to detect a
    // change made by any other way.
    for (int i = 1; i <= FRows; ++i)
        for (int j = 1; j <= FCols; ++j)
            FElements.push_back(K.Matrix1(i, j));
}

// A change of size, or of any single element's bytes, since Set yields null. The stored form is
// not dropped, so restoring the same bytes makes it valid again.
std::shared_ptr<const TExactForm> TCurrentExact::Get(const TKelvor& K) const
{
    if (!FForm || K.RowNr1 != FRows || K.ColNr1 != FCols)
        return nullptr;
    // k walks FElements in the row-by-row order that Set filled it.
    std::size_t k = 0;
    for (int i = 1; i <= FRows; ++i)
        for (int j = 1; j <= FCols; ++j)
            if (!SameBytes(K.Matrix1(i, j), FElements[k++]))
                return nullptr;
    return FForm;
}

TValue TCurrentExact::Value(const TKelvor& K) const
{
    // The elements always come from the engine; the exact form is attached only when Get finds it
    // still valid.
    TValue value = TValue::FromMatrix(K.Matrix1, K.RowNr1, K.ColNr1);
    value.Exact = Get(K);
    return value;
}

}  // namespace Language
