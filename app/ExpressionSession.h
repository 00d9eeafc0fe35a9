// The window's side of the expression language: one workspace and
// interpreter on the window's engine, writing through the commands' line
// writers. Each evaluated line is echoed as ">> " and the line, then its
// results or its one error line.
#pragma once

#include <QString>

#include <memory>

#include "Interpreter.h"
#include "LanguageLines.h"
#include "MatrixCommands.h"
#include "RandomSource.h"

class TExpressionSession {
public:
    TExpressionSession(Kelvor::TKelvor& Engine, TMatrixCommands& Commands, TDrawSource Draws = {});

    Language::TWorkspace& Workspace() { return FWorkspace; }
    void Evaluate(const QString& Line);

    // The current matrix before a menu command, and afterwards: when the
    // command changed it, "ans" names it.
    struct TCurrent {
        Kelvor::Integer Rows = 0;
        Kelvor::Integer Cols = 0;
        std::shared_ptr<const Kelvor::TMatrix> Cells;
    };
    TCurrent Current() const;
    void FollowCurrentMatrix(const TCurrent& Before);

private:
    Kelvor::TKelvor& K;
    TMatrixCommands& FCommands;
    TRandomSource FDraws;
    Language::TWorkspace FWorkspace;
    TLanguageLines FLines;
    Language::TInterpreter FInterpreter;
};
