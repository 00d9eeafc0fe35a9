// How exact results are written with Fractions on: integers as integers,
// other elements as p/q in lowest terms with q > 0, in the line layouts of
// Write_Matrix and the scalar lines. Exact rows are never cut. An element
// whose text is longer than 40 characters shows in the decimal format of the
// current accuracy, computed from its exact value, and the result then ends
// with the note line.
#pragma once

#include <QString>

#include "ExactRational.h"
#include "MatrixOutput.h"

class TExactOutput {
public:
    static constexpr int MaxFractionLength = 40;

    explicit TExactOutput(TMatrixOutput& Output) : FOutput(Output) {}

    // One element; remembers whether it fell back to decimals.
    QString ElementText(const Exact::TRational& X);
    // "[ 1 -3/2 ]", one line per row.
    void WriteMatrix(const Exact::TRationalMatrix& M);
    // "Characteristic equation: X^n +c1*X^n-1 ... +cn = 0" from c1..cn.
    void WriteCharacteristicEquation(const Exact::TRationalVector& C);
    // A line written whole.
    void WriteLine(const QString& Line);
    // The note, when an element since the last call fell back to decimals.
    void EndResult();

private:
    TMatrixOutput& FOutput;
    bool FLong = false;
};

// The line under a rational command's decimal result on inexact data.
inline const QString DecimalInputNote = QStringLiteral("(decimal input: decimal result)");
