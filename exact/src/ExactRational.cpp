/*
 * Wraps FLINT's fmpq and fmpq_mat values in owning C++ types. Each constructor initialises the
 * FLINT value and the destructor clears it. Moves swap with a freshly initialised value, and
 * arithmetic calls FLINT's exact rational routines directly. Matrix entries are addressed from 1,
 * and the last three functions build the identity, Hilbert and Vandermonde matrices on top of
 * these types.
 */
#include "ExactRational.h"

#include <stdexcept>

namespace Exact {

TRational::TRational() noexcept
{
    fmpq_init(FValue);
}

TRational::TRational(std::int64_t value)
{
    fmpq_init(FValue);
    fmpq_set_si(FValue, value, 1);
}

TRational::TRational(std::int64_t numerator, std::int64_t denominator)
{
    // The check comes before fmpq_init, so a throw leaves nothing initialised that would need
    // clearing.
    if (denominator == 0)
        throw std::domain_error("a rational with denominator zero");
    fmpq_init(FValue);
    fmpz_set_si(fmpq_numref(FValue), numerator);
    fmpz_set_si(fmpq_denref(FValue), denominator);
    // Moves the sign into the numerator and divides out the common factor, so (2, -4) becomes
    // -1/2; equality and ToText rely on this canonical form.
    fmpq_canonicalise(FValue);
}

TRational::TRational(const TRational& other)
{
    fmpq_init(FValue);
    fmpq_set(FValue, other.FValue);
}

TRational::TRational(TRational&& other) noexcept
{
    fmpq_init(FValue);
    // The source is left holding zero, a valid value that its destructor can clear.
    fmpq_swap(FValue, other.FValue);
}

TRational& TRational::operator=(const TRational& other)
{
    fmpq_set(FValue, other.FValue);
    return *this;
}

TRational& TRational::operator=(TRational&& other) noexcept
{
    // Swapping hands this value's old contents to the source, which clears them when it is
    // destroyed.
    fmpq_swap(FValue, other.FValue);
    return *this;
}

TRational::~TRational()
{
    fmpq_clear(FValue);
}

bool TRational::IsZero() const noexcept
{
    return fmpq_is_zero(FValue);
}

bool TRational::IsInteger() const noexcept
{
    return fmpz_is_one(fmpq_denref(FValue));
}

int TRational::Sign() const noexcept
{
    return fmpq_sgn(FValue);
}

std::string TRational::ToText() const
{
    // FLINT writes "p/q" for a canonical value and "p" when q is 1.
    char* text = fmpq_get_str(nullptr, 10, FValue);
    std::string result(text);
    flint_free(text);
    return result;
}

TRational TRational::operator-() const
{
    TRational r;
    fmpq_neg(r.FValue, FValue);
    return r;
}

TRational& TRational::operator+=(const TRational& b)
{
    fmpq_add(FValue, FValue, b.FValue);
    return *this;
}

TRational& TRational::operator-=(const TRational& b)
{
    fmpq_sub(FValue, FValue, b.FValue);
    return *this;
}

TRational& TRational::operator*=(const TRational& b)
{
    fmpq_mul(FValue, FValue, b.FValue);
    return *this;
}

TRational& TRational::operator/=(const TRational& b)
{
    // Checked before FLINT divides, so a zero divisor throws and leaves the value unchanged.
    if (b.IsZero())
        throw std::domain_error("a rational divided by zero");
    fmpq_div(FValue, FValue, b.FValue);
    return *this;
}

bool operator==(const TRational& a, const TRational& b) noexcept
{
    return fmpq_equal(a.FValue, b.FValue);
}

std::strong_ordering operator<=>(const TRational& a, const TRational& b) noexcept
{
    // fmpq_cmp gives only a sign, and comparing that sign with 0 turns it into a strong ordering.
    return fmpq_cmp(a.FValue, b.FValue) <=> 0;
}

TRationalMatrix::TRationalMatrix(int rows, int cols)
{
    if (rows < 0 || cols < 0)
        throw std::invalid_argument("a matrix with a negative dimension");
    fmpq_mat_init(FValue, rows, cols);
}

TRationalMatrix::TRationalMatrix(std::initializer_list<std::initializer_list<TRational>> rows)
{
    // An empty list gives a 0 by 0 matrix; otherwise every row must have the first row's length,
    // checked before any storage is set up.
    const std::size_t cols = rows.size() == 0 ? 0 : rows.begin()->size();
    for (const auto& row : rows)
        if (row.size() != cols)
            throw std::invalid_argument("matrix rows of different lengths");
    fmpq_mat_init(FValue, static_cast<slong>(rows.size()), static_cast<slong>(cols));
    // Rows and columns count from 1 as in Set, so {{1, 2}, {3, 4}} puts 3 at (2, 1).
    int i = 1;
    for (const auto& row : rows) {
        int j = 1;
        for (const TRational& value : row)
            Set(i, j++, value);
        ++i;
    }
}

TRationalMatrix::TRationalMatrix(const TRationalMatrix& other)
{
    fmpq_mat_init(FValue, other.Rows(), other.Cols());
    fmpq_mat_set(FValue, other.FValue);
}

TRationalMatrix::TRationalMatrix(TRationalMatrix&& other) noexcept
{
    // Starts as an empty matrix and swaps, which leaves the source 0 by 0.
    fmpq_mat_init(FValue, 0, 0);
    fmpq_mat_swap(FValue, other.FValue);
}

TRationalMatrix& TRationalMatrix::operator=(const TRationalMatrix& other)
{
    if (this != &other) {
        // A fresh copy with other's dimensions is swapped in, so the target may differ in shape
        // from other beforehand; if the copy throws, this matrix is left as it was.
        TRationalMatrix copy(other);
        fmpq_mat_swap(FValue, copy.FValue);
    }
    return *this;
}

TRationalMatrix& TRationalMatrix::operator=(TRationalMatrix&& other) noexcept
{
    fmpq_mat_swap(FValue, other.FValue);
    return *this;
}

TRationalMatrix::~TRationalMatrix()
{
    fmpq_mat_clear(FValue);
}

TRational TRationalMatrix::Get(int i, int j) const
{
    TRational r;
    fmpq_set(r.Raw(), Entry(i, j));
    return r;
}

void TRationalMatrix::Set(int i, int j, const TRational& value)
{
    fmpq_set(Entry(i, j), value.Raw());
}

bool operator==(const TRationalMatrix& a, const TRationalMatrix& b) noexcept
{
    // Dimensions are compared first, so matrices of different shapes are unequal before FLINT
    // compares any entries.
    return a.Rows() == b.Rows() && a.Cols() == b.Cols() && fmpq_mat_equal(a.FValue, b.FValue);
}

TRationalMatrix IdentityMatrix(int order)
{
    TRationalMatrix m(order, order);
    fmpq_mat_one(m.Raw());
    return m;
}

TRationalMatrix HilbertMatrix(int order)
{
    TRationalMatrix m(order, order);
    // FLINT fills entry (i, j) with 1/(i + j - 1).
    fmpq_mat_hilbert_matrix(m.Raw());
    return m;
}

TRationalMatrix VandermondeMatrix(const TRationalVector& nodes)
{
    const int n = static_cast<int>(nodes.size());
    TRationalMatrix m(n, n);
    // Row i holds the powers 0..n-1 of node i: nodes {2, 3} give rows (1, 2) and (1, 3), and no
    // nodes give a 0 by 0 matrix.
    for (int i = 1; i <= n; ++i) {
        TRational power = 1;
        for (int j = 1; j <= n; ++j) {
            m.Set(i, j, power);
            power *= nodes[static_cast<std::size_t>(i - 1)];
        }
    }
    return m;
}

}  // namespace Exact
