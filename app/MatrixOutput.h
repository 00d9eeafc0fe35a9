// How the commands write: lines of text, matrices one row per line, and the
// number texts at the engine's accuracy.
#pragma once

#include <QString>

#include "Kelvor.h"

// Where the lines go: the main window's text area, or a list in a test.
class TLineSink {
public:
    virtual ~TLineSink() = default;
    virtual void AppendLine(const QString& Line) = 0;
};

class TMatrixOutput {
public:
    // Longer lines are cut after this many characters.
    static constexpr int MaxLineLength = 255;

    TMatrixOutput(const Kelvor::TKelvor& Engine, TLineSink& Sink);

    // The engine whose accuracy the number texts follow.
    const Kelvor::TKelvor& Engine() const { return FEngine; }

    void Write_Message(const QString& S);
    // A line written whole, without the cut (an exact row must not lose its end).
    void Write_Whole(const QString& S);
    // One line per row, "[ 1 2.50E+00 ]": whole numbers as integers, others
    // in scientific notation. Sets elements below 1e-10 in magnitude to 0 in
    // M, so that what the engine holds is what was shown.
    void Write_Matrix(Kelvor::TMatrix& M, Kelvor::Integer Rows, Kelvor::Integer Cols);
    // One element as Write_Matrix shows it (without storing anything).
    QString ElementText(long double X) const;
    // The number texts at the engine's MatrixAccuracy and the decimal
    // separator of the default locale.
    QString Format_Scientific(long double X) const;
    QString Format_General(long double X) const;

private:
    const Kelvor::TKelvor& FEngine;
    TLineSink& FSink;
};
