/*
 * Holds a matrix value whose elements sit row by row in one vector that copies of the value share.
 * Owned gives the only writable pointer: it first clones the vector when another copy still holds
 * it, so a write never shows through in those copies. Scalar, FromMatrix and the writing accessor
 * all go through it, while At, StoreInto and the const accessor read the shared vector directly.
 */
#include "Value.h"

#include <algorithm>

#include "Error.h"
#include "Limits.h"

namespace Language {

TValue::TValue(int Rows, int Cols) : FRows(Rows), FCols(Cols)
{
    if (Rows < 1 || Rows > MaxDimension || Cols < 1 || Cols > MaxDimension)
        throw ELanguageError("a matrix of " + std::to_string(Rows) + " x " + std::to_string(Cols) +
                             " does not fit: rows and columns are 1.." + std::to_string(MaxDimension));
    // Rows * Cols cannot overflow, since both were checked against MaxDimension above.
    FElements = std::make_shared<std::vector<Kelvor::Real>>(static_cast<std::size_t>(Rows * Cols));
}

Kelvor::Real* TValue::Owned()
{
    // Copy on write: while another TValue still shares the vector, writing would change that copy
    // too, so the elements are cloned first.
    if (FElements.use_count() > 1)
        FElements = std::make_shared<std::vector<Kelvor::Real>>(*FElements);
    return FElements->data();
}

TValue TValue::Scalar(long double X)
{
    TValue v;
    v(1, 1) = X;
    return v;
}

TValue TValue::FromMatrix(const Kelvor::TMatrix& M, int Rows, int Cols)
{
    TValue v(Rows, Cols);
    // Owned is taken once, and the pointer then steps one row of Cols elements at a time; each row
    // of M is read as Cols consecutive Reals from &M(i, 1).
    Kelvor::Real* row = v.Owned();
    for (int i = 1; i <= Rows; ++i, row += Cols)
        std::copy_n(&M(i, 1), Cols, row);
    return v;
}

const Kelvor::Real& TValue::At(int k) const noexcept
{
    // Column order, as vectors and a linear index read a matrix.
    const int i = (k - 1) % FRows + 1;
    // With FRows = 3, k = 5 gives i = 4 % 3 + 1 = 2 and j = 4 / 3 + 1 = 2, so the element at (2,
    // 2).
    const int j = (k - 1) / FRows + 1;
    return (*this)(i, j);
}

void TValue::StoreInto(Kelvor::TMatrix& M) const noexcept
{
    // Reads the shared storage without cloning, row by row in steps of FCols, matching the
    // row-major layout that Owned and the accessors use.
    const Kelvor::Real* row = FElements->data();
    for (int i = 1; i <= FRows; ++i, row += FCols)
        std::copy_n(row, FCols, &M(i, 1));
}

std::string TValue::SizeText() const
{
    return std::to_string(FRows) + " x " + std::to_string(FCols);
}

}  // namespace Language
