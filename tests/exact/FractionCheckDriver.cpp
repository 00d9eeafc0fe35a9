// Prints seeded random square systems of orders 1..30 (integer entries, and
// decimal-entry texts) with the library's exact results, for
// check_fractions.py to recompute with Python's fractions. The inputs are
// printed as the texts that were read, so the reading is checked too.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ExactRoutines.h"
#include "ExactTesting.h"
#include "ExactText.h"

using namespace Exact;
using Exact::Testing::TIntegerSource;

namespace {

using TTexts = std::vector<std::vector<std::string>>;

// An entry text: an integer -9..9, or a decimal below 10 in magnitude with
// up to two fraction digits and an occasional exponent.
std::string EntryText(TIntegerSource& source, bool decimal)
{
    // Room for the longest text these draws produce, such as -9.99e-2.
    char text[32];
    if (!decimal) {
        std::snprintf(text, sizeof text, "%d", source.Next(-9, 9));
        return text;
    }
    const char* sign = source.Next(0, 1) == 0 ? "-" : "";
    const int whole = source.Next(0, 9);
    const int places = source.Next(0, 2);
    // Drawn for every decimal entry but used only when places is 1 or 2. %0*d pads it to places
    // digits, so 5 with two places prints as 0.05.
    const int fraction = source.Next(0, places == 1 ? 9 : 99);
    // length is the count snprintf wrote, which is where the exponent gets appended.
    const int length = places == 0
                           ? std::snprintf(text, sizeof text, "%s%d", sign, whole)
                           : std::snprintf(text, sizeof text, "%s%d.%0*d", sign, whole, places, fraction);
    // One draw in the six values 0..5 adds an exponent from -2 to 2, as in 3.25e-2.
    if (source.Next(0, 5) == 0)
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "e%d",
                      source.Next(-2, 2));
    return text;
}

// Each text goes through ReadFraction and its Value is taken unchecked; cols entries are read from
// each row.
TRationalMatrix Read(const TTexts& texts, int cols)
{
    TRationalMatrix m(static_cast<int>(texts.size()), cols);
    for (int i = 1; i <= m.Rows(); ++i)
        for (int j = 1; j <= cols; ++j)
            m.Set(i, j, ReadFraction(texts[i - 1][j - 1]).Value);
    return m;
}

void PrintTexts(const TTexts& texts)
{
    for (const auto& row : texts) {
        for (const std::string& t : row)
            std::printf(" %s", t.c_str());
        std::printf("\n");
    }
}

void PrintMatrix(const TRationalMatrix& m)
{
    for (int i = 1; i <= m.Rows(); ++i) {
        for (int j = 1; j <= m.Cols(); ++j)
            std::printf(" %s", m.Get(i, j).ToText().c_str());
        std::printf("\n");
    }
}

// Prints none after the name when the status is not Done, then whatever entries v holds.
void PrintVector(const char* name, TStatus status, const TRationalVector& v)
{
    std::printf("%s", name);
    if (status != TStatus::Done)
        std::printf(" none");
    for (const TRational& x : v)
        std::printf(" %s", x.ToText().c_str());
    std::printf("\n");
}

TTexts RandomTexts(TIntegerSource& source, int rows, int cols, bool decimal)
{
    TTexts texts(static_cast<std::size_t>(rows));
    for (auto& row : texts)
        for (int j = 0; j < cols; ++j)
            row.push_back(EntryText(source, decimal));
    return texts;
}

void SquareCase(TIntegerSource& source, int n, bool decimal, bool singular)
{
    // An augmented n by n+1 system. In the singular case the last row's texts are replaced by sums
    // written back with ToText, so they may be fractions; those are the texts both printed and
    // read.
    TTexts texts = RandomTexts(source, n, n + 1, decimal);
    // The last row the sum of the first two: A singular, the system consistent.
    if (singular && n >= 3)
        for (int j = 0; j <= n; ++j)
            texts[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(j)] =
                (ReadFraction(texts[0][static_cast<std::size_t>(j)]).Value +
                 ReadFraction(texts[1][static_cast<std::size_t>(j)]).Value)
                    .ToText();
    const TRationalMatrix augmented = Read(texts, n + 1);
    // The coefficient part, the first n columns; the right-hand side is used only by SolveSystem.
    TRationalMatrix a(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a.Set(i, j, augmented.Get(i, j));

    std::printf("square %d\n", n);
    PrintTexts(texts);
    TRational det;
    int rank = 0;
    TRationalMatrix rref, inverse, gauss;
    TRationalVector x;
    Determinant(a, det);
    Rank(a, rank);
    HermiteForm(a, rref);
    GaussForm(a, gauss);
    std::printf("det %s\nrank %d\nrref\n", det.ToText().c_str(), rank);
    PrintMatrix(rref);
    std::printf("gauss\n");
    PrintMatrix(gauss);
    if (Inverse(a, inverse) == TStatus::Done) {
        std::printf("inverse\n");
        PrintMatrix(inverse);
    } else {
        std::printf("inverse none\n");
    }
    const TStatus solved = SolveSystem(augmented, x);
    PrintVector("solve", solved, x);
}

void LeastSquaresCase(TIntegerSource& source, int rows, int n, bool decimal)
{
    const TTexts texts = RandomTexts(source, rows, n + 1, decimal);
    TRationalVector x;
    // More rows than unknowns, solved through the same SolveSystem as the square systems.
    const TStatus solved = SolveSystem(Read(texts, n + 1), x);
    std::printf("lsq %d %d\n", rows, n);
    PrintTexts(texts);
    PrintVector("x", solved, x);
}

}  // namespace

int main()
{
    TIntegerSource source(20261213);
    // Every case draws from the one source in a fixed order, so the printed cases depend on this
    // loop order as well as the seed. Least squares cases get min(n + 1 + n % 3, 30) rows: 8 for n
    // = 5, 30 for n = 29, and n = 30 has none.
    for (int n = 1; n <= 30; ++n)
        for (const bool decimal : {false, true}) {
            // Singular cases for n divisible by 3, which SquareCase forms only from n = 3 upward.
            SquareCase(source, n, decimal, n % 3 == 0);
            if (n <= 29)
                LeastSquaresCase(source, std::min(n + 1 + n % 3, 30), n, decimal);
        }
    std::printf("end\n");
    return 0;
}
