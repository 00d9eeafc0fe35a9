// A matrix written for other programs: the one-line Octave form, CSV and a
// LaTeX bmatrix.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Real.h"

namespace Exchange {

// Rows x Cols elements, row by row. An element's text is its entry in Texts
// when Texts holds one for every element and that entry is not empty (an
// exact fraction "p/q", or a number as some output wrote it), else the
// shortest text of its value in Values (ShortestText).
struct TMatrixData {
    int Rows = 0;
    int Cols = 0;
    std::vector<Kelvor::Real> Values;
    std::vector<std::string> Texts;

    std::string ElementText(int row, int col) const;  // 0-based
};

// "[1 2; 3 4]": elements separated by a blank, rows by "; ". An empty
// matrix is "[]".
std::string OctaveText(const TMatrixData& m);

// RFC 4180: elements separated by commas, every row ended by CR LF; a text
// holding a comma, a quote or a line break is quoted, its quotes doubled.
std::string CsvText(const TMatrixData& m);

// "\begin{bmatrix}" and "\end{bmatrix}" around the rows, elements separated
// by " & ", rows by " \\"; each text as LatexNumber writes it.
std::string LatexText(const TMatrixData& m);

// One number text in LaTeX: "p/q" as \frac{p}{q} (a sign in front of the
// fraction), an exponent "E+05" or "e-5" as " \times 10^{5}" ("10^{-5}"), a
// decimal comma as "{,}" so that it does not space like punctuation.
std::string LatexNumber(std::string_view text);

}  // namespace Exchange
