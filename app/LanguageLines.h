// Writes what a line of the expression language produces in the
// application's formats, through the commands' own line writers: a matrix as
// "NAME =" and its rows (Write_Matrix), a scalar as "NAME = " and its number;
// with Fractions on, an exact value's elements as fractions.
#pragma once

#include <QString>

#include <memory>

#include "MatrixCommands.h"
#include "Output.h"

class TStepLines;

class TLanguageLines : public Language::TOutput {
public:
    explicit TLanguageLines(TMatrixCommands& Commands);
    ~TLanguageLines() override;

    // A whole number as an integer, any other in the scientific format of
    // the current accuracy; nothing is shown as 0 that is not.
    QString ScalarText(long double X);

    void MatrixResult(const std::string& Name, const Language::TValue& Value) override;
    void ScalarResult(const std::string& Name, long double Value) override;
    void TextLine(const std::string& Line) override;
    void Factors(Language::TFactorization Kind, const Language::TValue& First,
                 const Language::TValue& Second) override;
    void CharacteristicEquation(const std::vector<long double>& Coefficients) override;
    void Eigenvalues(const std::vector<Language::TShownEigenvalue>& Values) override;
    // The steps as the commands write them, for the commands' choice.
    Language::TStepRecorder* Steps() override;
    // With Fractions on, as fractions (ExactOutput.h); otherwise as any value.
    void ExactScalarResult(const std::string& Name, const Language::TValue& Value) override;
    void ExactCharacteristicEquation(const Language::TValue& Row) override;

private:
    bool ShowsExact(const Language::TValue& Value) const { return FCommands.Fractions() && Value.Exact; }

    TMatrixCommands& FCommands;
    std::unique_ptr<TStepLines> FSteps;
};
