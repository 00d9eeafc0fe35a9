// The Octave, CSV and LaTeX forms of a matrix.
#include <gtest/gtest.h>

#include "MatrixText.h"

using namespace Exchange;
using Kelvor::Real;

namespace {

// Values go into the matrix in the order given, one row after another. The optional texts are
// moved in beside them, one per element where given.
TMatrixData Matrix(int rows, int cols, std::vector<long double> values, std::vector<std::string> texts = {})
{
    TMatrixData m{rows, cols, {}, std::move(texts)};
    for (long double x : values)
        m.Values.push_back(Real(x));
    return m;
}

}  // namespace

TEST(MatrixText, OctaveCsvAndLatexOfValuesAndOfWrittenTexts)
{
    const TMatrixData values = Matrix(2, 3, {1, -2.5L, 0.1L, 1e20L, 0, -3e-7L});
    // Octave form puts a space between elements and "; " between rows. CSV ends every row, the
    // last one included, with CR LF. LaTeX writes exponents as \times 10^{n}.
    EXPECT_EQ(OctaveText(values), "[1 -2.5 0.1; 1e20 0 -3e-7]");
    EXPECT_EQ(CsvText(values), "1,-2.5,0.1\r\n1e20,0,-3e-7\r\n");
    EXPECT_EQ(LatexText(values), "\\begin{bmatrix}\n1 & -2.5 & 0.1 \\\\\n1 \\times 10^{20} & 0 & -3 \\times "
                                 "10^{-7}\n\\end{bmatrix}");

    // Texts given for some elements (exact fractions, or as written) take
    // the place of the values; an empty one leaves its value.
    const TMatrixData texts = Matrix(1, 3, {0.5L, 2, 7}, {"1/3", "", "5.00E-01"});
    // The empty second text leaves the value 2. The other two texts replace 0.5 and 7 exactly as
    // written.
    EXPECT_EQ(OctaveText(texts), "[1/3 2 5.00E-01]");
    EXPECT_EQ(LatexText(texts), "\\begin{bmatrix}\n\\frac{1}{3} & 2 & 5.00 \\times 10^{-1}\n\\end{bmatrix}");

    // A one-column and a one-row matrix keep their shapes.
    EXPECT_EQ(OctaveText(Matrix(3, 1, {1, 2, 3})), "[1; 2; 3]");
    EXPECT_EQ(OctaveText(Matrix(1, 3, {1, 2, 3})), "[1 2 3]");
    EXPECT_EQ(CsvText(Matrix(3, 1, {1, 2, 3})), "1\r\n2\r\n3\r\n");
    // A 0 x 0 matrix writes only the brackets.
    EXPECT_EQ(OctaveText(Matrix(0, 0, {})), "[]");
}

TEST(MatrixText, CsvQuotesTextsThatHoldItsSpecialCharacters)
{
    const TMatrixData m = Matrix(1, 3, {0, 0, 0}, {"1,5", "say \"x\"", "a\nb"});
    // Fields holding a comma, a quote or a line break are enclosed in quotes. Inner quotes are
    // doubled, and the line break stays inside the quotes.
    EXPECT_EQ(CsvText(m), "\"1,5\",\"say \"\"x\"\"\",\"a\nb\"\r\n");
}

TEST(MatrixText, LatexNumbers)
{
    const struct {
        const char* Text;
        const char* Latex;
    } cases[] = {
        {"-1/3", "-\\frac{1}{3}"},
        {"22/7", "\\frac{22}{7}"},
        {"1.23E+03", "1.23 \\times 10^{3}"},
        {"-5.0E-01", "-5.0 \\times 10^{-1}"},
        {"1.00E+100", "1.00 \\times 10^{100}"},
        {"2.50E+00", "2.50 \\times 10^{0}"},
        {"1,50E-02", "1{,}50 \\times 10^{-2}"},
        {"1e-7", "1 \\times 10^{-7}"},
        {"42", "42"},
        {"-0.5", "-0.5"},
    };
    // The cases show the rules. A minus sign goes outside \frac. An E exponent loses its plus sign
    // and leading zeros. A comma separator is wrapped in braces so LaTeX does not space it, and
    // plain numbers pass through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(LatexNumber(c.Text), c.Latex) << c.Text;
}
