/*
 * Writes the results of expression-language lines through the commands object. Decimal values are
 * copied into a matrix of their own and written by the commands' TMatrixOutput. Values with an
 * exact form go through the exact route's lines when ShowsExact holds, that is, when Fractions is
 * on and the value has one. Steps are collected by a TStepLines recorder whose steps writer writes
 * into its own line list, so the language can take those lines after the whole line has run. Steps
 * builds that recorder on first use and builds a new one whenever the commands' steps choice
 * changes.
 */
#include "LanguageLines.h"

#include <cmath>
#include <utility>

#include "StepsWriter.h"

using namespace Kelvor;

namespace {

// A value in a matrix of its own: Write_Matrix may zero its tiny elements,
// which the workspace keeps.
struct TCopy {
    explicit TCopy(const Language::TValue& Value)
        : Rows(static_cast<Integer>(Value.Rows())), Cols(static_cast<Integer>(Value.Cols()))
    {
        Value.StoreInto(M);
    }
    TMatrix M{};
    Integer Rows;
    Integer Cols;
};

}  // namespace

// The steps writer's lines kept for the line's output, which comes only when
// the whole line has run.
class TStepLines : public Language::TStepRecorder, private TLineSink {
public:
    // FOutput uses this object as its sink, so every line the writer writes through FOutput lands
    // in FLines by way of AppendLine. FOutput is declared before FWriter, so it is built first and
    // is ready when the writer takes it.
    TStepLines(const TKelvor& Engine, TStepsChoice Choice) : FOutput(Engine, *this), FWriter(FOutput, Choice)
    {
    }

    TStepsChoice Choice() const { return FWriter.Choice(); }
    TEliminationObserver& Observer() override { return FWriter; }
    // std::exchange hands over the collected lines and leaves FLines empty, so each call returns
    // only the lines written since the previous take.
    std::vector<std::string> TakeLines() override { return std::exchange(FLines, {}); }

private:
    void AppendLine(const QString& Line) override { FLines.push_back(Line.toStdString()); }

    TMatrixOutput FOutput;
    TStepsWriter FWriter;
    std::vector<std::string> FLines;
};

TLanguageLines::TLanguageLines(TMatrixCommands& Commands) : FCommands(Commands) {}

TLanguageLines::~TLanguageLines() = default;

// With steps Off the language gets no recorder and records nothing. A recorder from an earlier
// line is reused while the choice stays the same; when the choice differs, it is replaced, and any
// lines it had not yet handed over are dropped with it.
Language::TStepRecorder* TLanguageLines::Steps()
{
    const TStepsChoice choice = FCommands.StepsChoice();
    if (choice == TStepsChoice::Off)
        return nullptr;
    if (!FSteps || FSteps->Choice() != choice)
        FSteps = std::make_unique<TStepLines>(FCommands.Output().Engine(), choice);
    return FSteps.get();
}

QString TLanguageLines::ScalarText(long double X)
{
    TMatrixOutput& out = FCommands.Output();
    // For example, 4.0 equals its trunc and is written by ElementText, while 0.25 does not and
    // goes to Format_Scientific.
    return X == std::trunc(X) ? out.ElementText(X) : out.Format_Scientific(X);
}

void TLanguageLines::MatrixResult(const std::string& Name, const Language::TValue& Value)
{
    FCommands.Output().Write_Message(QString::fromStdString(Name) + QStringLiteral(" ="));
    // The "NAME =" header is written first on both routes. On the exact route the rows come from
    // the exact lines, and EndResult closes that result.
    if (ShowsExact(Value)) {
        TExactOutput& lines = FCommands.ExactRoute().Lines();
        lines.WriteMatrix(Value.Exact->Matrix);
        lines.EndResult();
        return;
    }
    TCopy copy(Value);
    FCommands.Output().Write_Matrix(copy.M, copy.Rows, copy.Cols);
}

void TLanguageLines::ExactScalarResult(const std::string& Name, const Language::TValue& Value)
{
    // Without an exact display this falls back to the decimal scalar. Otherwise the exact scalar
    // is read as element (1,1) of its exact matrix.
    if (!ShowsExact(Value)) {
        ScalarResult(Name, Value.ScalarValue());
        return;
    }
    TExactOutput& lines = FCommands.ExactRoute().Lines();
    lines.WriteLine(QString::fromStdString(Name) + QStringLiteral(" = ") +
                    lines.ElementText(Value.Exact->Matrix.Get(1, 1)));
    lines.EndResult();
}

// The Char. eq. command's line with the coefficients as fractions.
void TLanguageLines::ExactCharacteristicEquation(const Language::TValue& Row)
{
    if (!ShowsExact(Row)) {
        Language::TOutput::ExactCharacteristicEquation(Row);
        return;
    }
    TExactOutput& lines = FCommands.ExactRoute().Lines();
    Exact::TRationalVector c;
    // The coefficients start at column 2 of the row. For example, a row with 4 columns gives the
    // three coefficients c1 to c3.
    for (int k = 2; k <= Row.Cols(); ++k)
        c.push_back(Row.Exact->Matrix.Get(1, k));
    lines.WriteCharacteristicEquation(c);
    lines.EndResult();
}

void TLanguageLines::ScalarResult(const std::string& Name, long double Value)
{
    FCommands.Output().Write_Message(QString::fromStdString(Name) + QStringLiteral(" = ") + ScalarText(Value));
}

void TLanguageLines::TextLine(const std::string& Line)
{
    FCommands.Output().Write_Message(QString::fromStdString(Line));
}

void TLanguageLines::Factors(Language::TFactorization Kind, const Language::TValue& First,
                             const Language::TValue& Second)
{
    // Fractions are used only when both factors carry exact forms; otherwise both are copied and
    // written as decimals. The captions are the same on either route, and EndResult follows the
    // second matrix only.
    if (ShowsExact(First) && ShowsExact(Second)) {
        const bool lu = Kind == Language::TFactorization::LU;
        TExactOutput& lines = FCommands.ExactRoute().Lines();
        FCommands.Output().Write_Message(lu ? QStringLiteral("L matrix = ") : QStringLiteral("Q matrix = "));
        lines.WriteMatrix(First.Exact->Matrix);
        FCommands.Output().Write_Message(lu ? QStringLiteral("U matrix = ") : QStringLiteral("R matrix = "));
        lines.WriteMatrix(Second.Exact->Matrix);
        lines.EndResult();
        return;
    }
    TCopy first(First);
    TCopy second(Second);
    FCommands.WriteFactors(Kind, first.M, first.Rows, first.Cols, second.M, second.Rows, second.Cols);
}

void TLanguageLines::CharacteristicEquation(const std::vector<long double>& Coefficients)
{
    // The coefficient count is passed as the order, so n coefficients give an equation in X^n.
    FCommands.WriteCharacteristicEquation(static_cast<int>(Coefficients.size()), Coefficients);
}

void TLanguageLines::Eigenvalues(const std::vector<Language::TShownEigenvalue>& Values)
{
    FCommands.WriteEigenvalues(Values);
}
