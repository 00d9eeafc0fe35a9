#include "Value.h"

#include "Error.h"
#include "Limits.h"

namespace Language {

TValue::TValue(int Rows, int Cols) : FRows(Rows), FCols(Cols)
{
    if (Rows < 1 || Rows > MaxDimension || Cols < 1 || Cols > MaxDimension)
        throw ELanguageError("a matrix of " + std::to_string(Rows) + " x " + std::to_string(Cols) +
                             " does not fit: rows and columns are 1.." + std::to_string(MaxDimension));
    FElements.resize(static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Cols));
}

TValue TValue::Scalar(long double X)
{
    TValue v;
    v.FElements[0] = X;
    return v;
}

TValue TValue::FromMatrix(const Kelvor::TMatrix& M, int Rows, int Cols)
{
    TValue v(Rows, Cols);
    for (int i = 1; i <= Rows; ++i)
        for (int j = 1; j <= Cols; ++j)
            v(i, j) = M(i, j);
    return v;
}

const Kelvor::Real& TValue::At(int k) const noexcept
{
    // Column order, as vectors and a linear index read a matrix.
    const int i = (k - 1) % FRows + 1;
    const int j = (k - 1) / FRows + 1;
    return (*this)(i, j);
}

void TValue::StoreInto(Kelvor::TMatrix& M) const noexcept
{
    for (int i = 1; i <= FRows; ++i)
        for (int j = 1; j <= FCols; ++j)
            M(i, j) = (*this)(i, j);
}

std::string TValue::SizeText() const
{
    return std::to_string(FRows) + " x " + std::to_string(FCols);
}

}  // namespace Language
