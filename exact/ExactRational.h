// Exact rational numbers and matrices: value types over FLINT's fmpq_t and
// fmpq_mat_t, always in lowest terms with a positive denominator.
//
// Both own their FLINT object: a copy is deep, a moved-from value stays
// valid (it holds what the target held). Raw() hands the FLINT object to the
// library's own routines; hosts need only the members here.
#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>

namespace Exact {

class TRational {
public:
    TRational() noexcept;           // zero
    TRational(std::int64_t value);  // NOLINT: every integer is a rational
    // numerator / denominator reduced; the denominator must not be zero
    // (std::domain_error).
    TRational(std::int64_t numerator, std::int64_t denominator);
    TRational(const TRational& other);
    TRational(TRational&& other) noexcept;
    TRational& operator=(const TRational& other);
    TRational& operator=(TRational&& other) noexcept;
    ~TRational();

    bool IsZero() const noexcept;
    bool IsInteger() const noexcept;
    int Sign() const noexcept;  // -1, 0 or 1

    // "p/q" in lowest terms with q > 0, an integer as "p": "-3/2", "7", "0".
    std::string ToText() const;

    TRational operator-() const;
    TRational& operator+=(const TRational& b);
    TRational& operator-=(const TRational& b);
    TRational& operator*=(const TRational& b);
    // Division by zero throws std::domain_error.
    TRational& operator/=(const TRational& b);
    friend TRational operator+(TRational a, const TRational& b) { return a += b; }
    friend TRational operator-(TRational a, const TRational& b) { return a -= b; }
    friend TRational operator*(TRational a, const TRational& b) { return a *= b; }
    friend TRational operator/(TRational a, const TRational& b) { return a /= b; }

    friend bool operator==(const TRational& a, const TRational& b) noexcept;
    friend std::strong_ordering operator<=>(const TRational& a, const TRational& b) noexcept;

    fmpq* Raw() noexcept { return FValue; }
    const fmpq* Raw() const noexcept { return FValue; }

private:
    fmpq_t FValue;
};

// A rows x cols matrix of rationals, indexed from 1 like the engine's
// matrices; a new matrix is zero.
class TRationalMatrix {
public:
    TRationalMatrix() : TRationalMatrix(0, 0) {}
    // Negative dimensions throw std::invalid_argument.
    TRationalMatrix(int rows, int cols);
    // Row by row; every row must have the length of the first
    // (std::invalid_argument).
    TRationalMatrix(std::initializer_list<std::initializer_list<TRational>> rows);
    TRationalMatrix(const TRationalMatrix& other);
    TRationalMatrix(TRationalMatrix&& other) noexcept;
    TRationalMatrix& operator=(const TRationalMatrix& other);
    TRationalMatrix& operator=(TRationalMatrix&& other) noexcept;
    ~TRationalMatrix();

    int Rows() const noexcept { return static_cast<int>(fmpq_mat_nrows(FValue)); }
    int Cols() const noexcept { return static_cast<int>(fmpq_mat_ncols(FValue)); }

    // Element (i, j), 1 <= i <= Rows(), 1 <= j <= Cols() (unchecked).
    TRational Get(int i, int j) const;
    void Set(int i, int j, const TRational& value);
    fmpq* Entry(int i, int j) noexcept { return fmpq_mat_entry(FValue, i - 1, j - 1); }
    const fmpq* Entry(int i, int j) const noexcept { return fmpq_mat_entry(FValue, i - 1, j - 1); }

    // Same dimensions and every element equal.
    friend bool operator==(const TRationalMatrix& a, const TRationalMatrix& b) noexcept;

    fmpq_mat_struct* Raw() noexcept { return FValue; }
    const fmpq_mat_struct* Raw() const noexcept { return FValue; }

private:
    fmpq_mat_t FValue;
};

using TRationalVector = std::vector<TRational>;

// The identity and the Hilbert matrix 1 / (i + j - 1) of the given order,
// and the Vandermonde matrix of the nodes: element (i, j) is node i to the
// power j - 1, exactly (0^0 is 1).
TRationalMatrix IdentityMatrix(int order);
TRationalMatrix HilbertMatrix(int order);
TRationalMatrix VandermondeMatrix(const TRationalVector& nodes);

}  // namespace Exact
