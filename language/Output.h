// What a line writes, handed to the host, which formats it: the window and
// the terminal mode through the application's line writers, a test through
// a list.
#pragma once

#include <string>
#include <vector>

#include "Value.h"

namespace Language {

// An eigenvalue as the Eigenvalues command shows it: a real part below
// 1e-8 in magnitude is 0, and Complex says whether the imaginary part shows.
struct TShownEigenvalue {
    long double Re = 0.0L;
    long double Im = 0.0L;
    bool Complex = false;
};

// The Eigenvalues command's rule on the engine's roots: real parts below
// 1e-8 become 0; an imaginary part of at least 1e-8 shows; of order 2 the
// first root decides for both (a real 2 x 2 matrix has conjugate roots).
std::vector<TShownEigenvalue> ShownEigenvalues(const std::vector<Kelvor::TComplex>& Roots);

enum class TFactorization { LU, QR };

class TOutput {
public:
    virtual ~TOutput() = default;
    // "NAME =" and the rows.
    virtual void MatrixResult(const std::string& Name, const TValue& Value) = 0;
    // "NAME = " and the number.
    virtual void ScalarResult(const std::string& Name, long double Value) = 0;
    // A line as it is (who, help, notes).
    virtual void TextLine(const std::string& Line) = 0;
    // Both factors as the LU or QR Factorization command writes them.
    virtual void Factors(TFactorization Kind, const TValue& First, const TValue& Second) = 0;
    // The Char. eq. command's line for x^n + c_1 x^(n-1) + ... + c_n, from
    // c_1..c_n.
    virtual void CharacteristicEquation(const std::vector<long double>& Coefficients) = 0;
    // The Eigenvalues command's lines (order 1 has its own).
    virtual void Eigenvalues(const std::vector<TShownEigenvalue>& Values) = 0;

    // A scalar, and the characteristic equation from its row [1 c_1 ... c_n],
    // that carry their exact form; a host that shows fractions overrides
    // these, any other writes their decimals.
    virtual void ExactScalarResult(const std::string& Name, const TValue& Value)
    {
        ScalarResult(Name, Value.ScalarValue());
    }
    virtual void ExactCharacteristicEquation(const TValue& Row)
    {
        std::vector<long double> c;
        for (int k = 2; k <= Row.Cols(); ++k)
            c.push_back(Row(1, k));
        CharacteristicEquation(c);
    }
};

}  // namespace Language
