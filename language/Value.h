// A value of the language: rows x cols (each 1..30) six-byte reals; 1 x 1 is
// a scalar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Kelvor.h"

namespace Language {

// The exact rational form of a value, where one is known (ExactForm.h).
struct TExactForm;

class TValue {
public:
    TValue() : TValue(1, 1) {}
    // Rows x Cols zeros; throws ELanguageError for a size outside 1..30.
    TValue(int Rows, int Cols);
    static TValue Scalar(long double X);  // rounded to a Real as the engine stores it
    // The block Rows x Cols of M.
    static TValue FromMatrix(const Kelvor::TMatrix& M, int Rows, int Cols);

    int Rows() const noexcept { return FRows; }
    int Cols() const noexcept { return FCols; }
    bool IsScalar() const noexcept { return FRows == 1 && FCols == 1; }
    bool IsVector() const noexcept { return FRows == 1 || FCols == 1; }
    int Count() const noexcept { return FRows * FCols; }

    // 1-based, row by row. Copies of a value share its elements until one
    // of them is written: a reference from the writing accessor stays valid
    // only until the value is next copied.
    // Writing drops the exact form: the elements may no longer be its rounding.
    Kelvor::Real& operator()(int i, int j)
    {
        Exact.reset();
        return Owned()[(i - 1) * FCols + (j - 1)];
    }
    const Kelvor::Real& operator()(int i, int j) const noexcept
    {
        return (*FElements)[static_cast<std::size_t>((i - 1) * FCols + (j - 1))];
    }
    // Element k of a vector (1-based), or of any matrix in column order.
    const Kelvor::Real& At(int k) const noexcept;
    long double ScalarValue() const noexcept { return (*FElements)[0]; }

    // Into rows 1..Rows, columns 1..Cols of M; the rest of M is left alone.
    void StoreInto(Kelvor::TMatrix& M) const noexcept;

    // "3 x 3" (a scalar too: "1 x 1").
    std::string SizeText() const;

    // --- The exact form (see TExactForm and ExactRoute.h) -----------------
    // Empty unless the value is known exactly. A value built element by
    // element starts without one, so an operation that cannot carry it on
    // leaves the result inexact; decimal(X) drops it explicitly. Set it
    // after writing the elements.
    std::shared_ptr<const TExactForm> Exact;

private:
    Kelvor::Real* Owned();

    int FRows;
    int FCols;
    std::shared_ptr<std::vector<Kelvor::Real>> FElements;
};

}  // namespace Language
