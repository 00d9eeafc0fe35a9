/*
 * Writes a matrix's element texts as Octave, CSV or LaTeX text. Each writer walks the elements row
 * by row and takes every element from ElementText, which picks a stored text or the shortest text
 * of the value. LatexText also passes each text through LatexNumber, which rewrites fractions,
 * exponents and decimal commas.
 */
#include "MatrixText.h"

#include "DecimalText.h"

namespace Exchange {

namespace {

std::size_t Index(const TMatrixData& m, int row, int col)
{
    // Widened to size_t before multiplying so that a large Rows by Cols product cannot overflow
    // int.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m.Cols) + static_cast<std::size_t>(col);
}

std::string CsvField(const std::string& text)
{
    // Only a comma, a quote, CR or LF forces quoting; for example a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// A mantissa with its decimal comma braced.
std::string LatexMantissa(std::string_view text)
{
    std::string result;
    for (char c : text)
        result += c == ',' ? std::string("{,}") : std::string(1, c);
    return result;
}

}  // namespace

std::string TMatrixData::ElementText(int row, int col) const
{
    const std::size_t k = Index(*this, row, col);
    // A Texts vector shorter than Rows x Cols is ignored as a whole, so every element then comes
    // from Values.
    if (Texts.size() == static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Cols) && !Texts[k].empty())
        return Texts[k];
    // An element past the end of Values is written as "0".
    return k < Values.size() ? ShortestText(Values[k]) : std::string("0");
}

std::string OctaveText(const TMatrixData& m)
{
    std::string text = "[";
    // The Cols > 0 test keeps a matrix with rows but no columns from printing "[; ; ]", so it
    // gives "[]".
    for (int i = 0; i < m.Rows && m.Cols > 0; ++i) {
        if (i > 0)
            text += "; ";
        for (int j = 0; j < m.Cols; ++j) {
            if (j > 0)
                text += ' ';
            text += m.ElementText(i, j);
        }
    }
    return text + ']';
}

std::string CsvText(const TMatrixData& m)
{
    std::string text;
    for (int i = 0; i < m.Rows; ++i) {
        for (int j = 0; j < m.Cols; ++j) {
            if (j > 0)
                text += ',';
            text += CsvField(m.ElementText(i, j));
        }
        text += "\r\n";
    }
    return text;
}

std::string LatexText(const TMatrixData& m)
{
    std::string text = "\\begin{bmatrix}\n";
    for (int i = 0; i < m.Rows; ++i) {
        for (int j = 0; j < m.Cols; ++j) {
            if (j > 0)
                text += " & ";
            text += LatexNumber(m.ElementText(i, j));
        }
        // Only rows before the last end with " \\", so no empty row follows the last one.
        text += i + 1 < m.Rows ? " \\\\\n" : "\n";
    }
    return text + "\\end{bmatrix}";
}

std::string LatexNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string sign;
    // A leading '+' is dropped and a '-' is kept, so "-2/3" becomes "-\frac{2}{3}".
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-')
            sign = "-";
        text.remove_prefix(1);
    }
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos)
        return sign + "\\frac{" + std::string(text.substr(0, slash)) + "}{" +
               std::string(text.substr(slash + 1)) + "}";
    const std::size_t e = text.find_first_of("Ee");
    if (e == std::string_view::npos)
        return sign + LatexMantissa(text);
    std::string_view exponent = text.substr(e + 1);
    std::string exponentSign;
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) {
        if (exponent.front() == '-')
            exponentSign = "-";
        exponent.remove_prefix(1);
    }
    // Leading zeros go but one digit stays: "1,5E+05" gives "1{,}5 \times 10^{5}", and "E-00"
    // gives "10^{-0}".
    while (exponent.size() > 1 && exponent.front() == '0')
        exponent.remove_prefix(1);
    return sign + LatexMantissa(text.substr(0, e)) + " \\times 10^{" + exponentSign + std::string(exponent) +
           "}";
}

}  // namespace Exchange
