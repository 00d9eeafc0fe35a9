/*
 * Connects the window's engine and menu commands to one interpreter. Evaluate echoes the line,
 * reseeds the draws and runs the line with the menu's Fractions choice; an error is written as one
 * line. Around a menu command, Current snapshots the current matrix and FollowCurrentMatrix
 * compares against that snapshot to decide whether ans should name the new matrix.
 */
#include "ExpressionSession.h"

#include <algorithm>
#include <cstring>

using namespace Kelvor;

TExpressionSession::TExpressionSession(TKelvor& Engine, TMatrixCommands& Commands, TDrawSource Draws)
    : K(Engine), FCommands(Commands), FDraws(std::move(Draws)), FLines(Commands),
      FInterpreter(Engine, FWorkspace, FLines, [this](int k) { return FDraws.Random(k); })
{
    // The line and the menu share the current matrix's exact form.
    FInterpreter.SetCurrentExact(&FCommands.ExactRoute().Current());
}

void TExpressionSession::Evaluate(const QString& Line)
{
    TMatrixOutput& out = FCommands.Output();
    out.Write_Message(QStringLiteral(">> ") + Line);
    FDraws.Randomize();  // rand draws as the menu's commands do
    FInterpreter.SetFractions(FCommands.Fractions());
    if (const auto error = FInterpreter.Run(Line.toStdString()))
        out.Write_Message(QString::fromStdString(Language::ErrorLine(*error)));
}

TExpressionSession::TCurrent TExpressionSession::Current() const
{
    return {K.RowNr1, K.ColNr1, std::make_shared<const TMatrix>(K.Matrix1)};
}

void TExpressionSession::FollowCurrentMatrix(const TCurrent& Before)
{
    // The dimensions are compared first, then the first cols cells of each row, bytewise. The
    // clamp keeps both loops inside the matrix storage.
    bool changed = K.RowNr1 != Before.Rows || K.ColNr1 != Before.Cols;
    const int rows = std::clamp<int>(K.RowNr1, 0, MaxDim);
    const int cols = std::clamp<int>(K.ColNr1, 0, MaxDim);
    for (int i = 1; i <= rows && !changed; ++i)
        changed = std::memcmp(&K.Matrix1(i, 1), &(*Before.Cells)(i, 1), sizeof(Real) * cols) != 0;
    if (changed)
        FInterpreter.SetAnsToCurrentMatrix();
}
