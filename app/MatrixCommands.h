// The commands that compute: each fills the engine's fields (often with
// random operands that it writes first), calls an entry point and writes a
// caption line and the result. They know nothing of the window: the lines go
// to a line sink, the random numbers come from a draw source, and what a user
// typed in a dialog arrives as text. An error (a text that is no number, a
// floating-point error of the engine) leaves a command where it arises; the
// lines already written stay, and the caller shows the error.
#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "ExactCommands.h"
#include "Kelvor.h"
#include "MatrixOutput.h"
#include "Output.h"
#include "RandomSource.h"
#include "StepsWriter.h"

class TMatrixCommands {
public:
    TMatrixCommands(Kelvor::TKelvor& Engine, TLineSink& Sink, TDrawSource Draws = {});

    TMatrixOutput& Output() { return FOutput; }

    // Show steps: the elimination commands write their row operations before
    // their result; Off, the start, writes every line as without it.
    void SetStepsChoice(TStepsChoice Choice) { FSteps = Choice; }
    TStepsChoice StepsChoice() const { return FSteps; }
    // The exact route's observer for the choice, or null when steps are off.
    std::unique_ptr<TExactStepsWriter> ExactSteps() { return MakeExactStepsWriter(FOutput, FSteps); }
    // Fractions (Edit menu): exact results where the data are exact, shown
    // as fractions (ExactCommands.h). Off at the start.
    void SetFractions(bool On) noexcept { FExact.SetFractions(On); }
    bool Fractions() const noexcept { return FExact.Fractions(); }
    TExactCommands& ExactRoute() noexcept { return FExact; }

    // Start-up: clears the leading 10 x 10 blocks of both operands.
    void ClearOperands();

    // Matrix input. Enter matrix comes in two steps around the entry grid:
    // the dimensions typed (each 1..15) become the current matrix's, then the
    // element texts, read column by column, fill it and are written.
    void EnterDimensions(const QString& RowText, const QString& ColText);
    void EnterElements(const std::function<QString(int Row, int Col)>& Cell);
    void Randommatrix1Click();
    void Identity1Click();
    void Hilbert1Click();
    void Vandermonde1Click();
    // The number of decimals typed; the number format shows one digit more.
    void SetAccuracy(const QString& DecimalsText);

    // Matrix procedures.
    void Inversematrix1Click();
    void Adjointmatrix1Click();
    void Transpose1Click();
    void Gauss1Click();
    void Hermite1Click();
    void LUFactorization1Click();
    void QRFactorization1Click();

    // Matrix functions.
    void Trace1Click();
    void Determinant1Click();
    void Rank1Click();
    void Chareq1Click();
    void Eigenvalues1Click();
    void Eigenvectors1Click();
    void VectorDot1Click();
    void VectorCross1Click();
    void Absvalue1Click();

    // Arithmetic with a random second operand or number.
    void Sum1Click();
    void Subtraction1Click();
    void Product1Click();
    void Scalarmult1Click();
    void MatrixtoPower1Click();
    // The current matrix as the augmented matrix [A | b] of a linear system.
    void Sysofequations1Click();

    // The lines of the factorization, characteristic equation and
    // eigenvalue commands for given values, shared with the expression
    // line. Write_Matrix sets tiny elements of the factors to 0.
    void WriteFactors(Language::TFactorization Kind, Kelvor::TMatrix& First, Kelvor::Integer FirstRows,
                      Kelvor::Integer FirstCols, Kelvor::TMatrix& Second, Kelvor::Integer SecondRows,
                      Kelvor::Integer SecondCols);
    // X^n +c1*X^n-1 ... +cn = 0 for Order n; a coefficient that Coefficients
    // does not hold reads as 0.
    void WriteCharacteristicEquation(int Order, const std::vector<long double>& Coefficients);
    void WriteEigenvalues(const std::vector<Language::TShownEigenvalue>& Values);

private:
    void WriteRandomMatrix();
    void RandomSecondOperand(Kelvor::Integer Rows, Kelvor::Integer Cols);
    void RunWithRandomOperand(Kelvor::TMatrixProcedure Operation, const QString& Caption,
                              Kelvor::Integer Rows, Kelvor::Integer Cols);
    void RunMatrixProcedure(Kelvor::TMatrixProcedure Operation, const QString& Caption);
    void WriteScalarFunction(Kelvor::TMatrixFunction Function, const QString& Caption, bool WholeNumber);
    void RandomVector(Kelvor::TMatrix& M, int Count, bool AsRow);
    void DrawSpecialOrder(Kelvor::TMatrixProcedure Operation);
    // The special matrix's exact form is recorded beside it.
    void WriteSpecialMatrix(const QString& Name, const Exact::TRationalMatrix& Form);
    void DecimalSystem();
    QString EigenvalueLine(int k, long double Re, long double Im, bool Complex) const;
    // Runs Command with the steps writer attached to the engine when steps
    // are shown.
    void WithSteps(const std::function<void()>& Command);
    // A rational command on the current matrix: OnExact when the exact route
    // applies, else OnDecimal and what follows it (ExactCommands.h).
    void Rational(const std::function<void()>& OnExact, const std::function<void()>& OnDecimal,
                  bool ChangesCurrent = true);

    Kelvor::TKelvor& K;
    TMatrixOutput FOutput;
    TExactCommands FExact;
    TRandomSource FDraws;
    TStepsChoice FSteps = TStepsChoice::Off;
};
