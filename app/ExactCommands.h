// The menu commands' exact route. With Fractions on and the operands exact
// (Language::TakesExactRoute decides, as for the expression line), a
// rational command computes in exact arithmetic and writes its lines with
// fractions; the engine's fields receive the result rounded once to six
// bytes and the exact form is kept beside the current matrix. Otherwise the
// command takes its decimal route (TMatrixCommands) and this unit adds the
// decimal-input note and drops the current matrix's exact form.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "ExactOutput.h"
#include "ExactRoute.h"
#include "ExactRoutines.h"
#include "Kelvor.h"
#include "MatrixOutput.h"
#include "StepsWriter.h"

class TExactCommands {
public:
    TExactCommands(Kelvor::TKelvor& Engine, TMatrixOutput& Output);

    void SetFractions(bool On) noexcept { FFractions = On; }
    bool Fractions() const noexcept { return FFractions; }
    Language::TCurrentExact& Current() noexcept { return FCurrent; }
    TExactOutput& Lines() noexcept { return FLines; }

    // Whether a command on the current matrix takes the exact route.
    bool ExactRoute() const;

    // Where the eliminations write their steps: a writer for the current
    // Show steps choice, or null when steps are off.
    void SetSteps(std::function<std::unique_ptr<TExactStepsWriter>()> Steps) { FSteps = std::move(Steps); }

    // Sources: Matrix1 has just been filled. Each records the exact form;
    // with Fractions on it also writes Caption and the rows as fractions and
    // returns true, otherwise the caller writes the decimal rows.
    bool Source(const Exact::TRationalMatrix& M, const QString& Caption);
    // Matrix1's own elements (digits, the identity) are exact.
    bool OwnSource(const QString& Caption);
    // Records them without writing anything.
    void RecordOwn();

    // The decimal route of a rational command: its operands must have a
    // six-byte form (the engine's overflow otherwise). After it, the current
    // matrix is inexact when the command changed it, and with Fractions on
    // the note follows.
    void BeforeDecimal() const;
    void AfterDecimal(bool ChangedCurrent);

    // The exact commands on the current matrix (ExactRoute() must hold).
    using TRoutine = std::function<Exact::TStatus(const Exact::TRationalMatrix&, Exact::TRationalMatrix&)>;
    void Transform(const TRoutine& Routine, const QString& Caption);
    void Gauss(const QString& Caption);
    void Hermite(const QString& Caption);
    void Inverse();
    void LUFactors();
    void Trace();
    void Determinant();
    void Rank();
    void CharacteristicEquation();
    void System();
    // With the random second operand in Matrix2 (or Scalar, MatPower).
    void Arithmetic(Kelvor::TMatrixProcedure Operation, const QString& Caption);
    void Dot();
    void Cross();

private:
    // M rounded into Matrix1 (and RowNr1, ColNr1), its exact form kept.
    void StoreCurrent(const Exact::TRationalMatrix& M);
    static void Store(const Exact::TRationalMatrix& M, Kelvor::TMatrix& Dest);
    Exact::TRationalMatrix CurrentForm() const;
    Exact::TRationalVector VectorOf(const Kelvor::TMatrix& M, int Count, bool AsRow) const;

    std::unique_ptr<TExactStepsWriter> Steps() const { return FSteps ? FSteps() : nullptr; }

    Kelvor::TKelvor& K;
    TMatrixOutput& FOutput;
    std::function<std::unique_ptr<TExactStepsWriter>()> FSteps;
    TExactOutput FLines;
    Language::TCurrentExact FCurrent;
    bool FFractions = false;
};
