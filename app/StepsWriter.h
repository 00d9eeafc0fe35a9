// The steps of the elimination commands as a student writes them: one line
// per row operation ("R1 <-> R3", "R2 <- R2 - 3 R1", "R3 <- (1/4) R3"), the
// working matrix after each pivot column ("After column k:"), a column
// without a pivot ("Column 2: no pivot") and, for the determinant, the
// product of the pivots ("det = -(2)(3)(-1/2) = 3"). The decimal writer
// observes the engine, the exact one the exact routines; both write what the
// computation did, through the commands' output.
#pragma once

#include <QString>

#include <memory>

#include "EliminationObserver.h"
#include "ExactRoutines.h"
#include "Kelvor.h"
#include "MatrixOutput.h"
#include "StepsChoice.h"

// Writes the engine's steps in the current number format: whole numbers as
// integers, others in the scientific format of the accuracy. Factors of 0
// and divisions by 1 change nothing and are left out.
class TStepsWriter : public Kelvor::TEliminationObserver {
public:
    TStepsWriter(TMatrixOutput& Output, TStepsChoice Choice) : FOutput(Output), FChoice(Choice) {}

    void Started(Kelvor::TEliminationKind Kind, const Kelvor::TStepMatrix& Start) override;
    void Interchanged(int Row1, int Row2) override;
    void RowSubtracted(int Target, int Source, long double Factor, int First, int Last) override;
    void RowDivided(int Row, long double Divisor, int First, int Last) override;
    void ColumnFinished(int Column, int PivotRow, Kelvor::TEliminationPhase Phase,
                        const Kelvor::TStepMatrix& Now) override;
    void NoPivot(int Column) override;
    void DeterminantFound(const Kelvor::TStepMatrix& Reduced, int Interchanges, long double Value) override;

    // A number as the steps write it.
    QString Number(long double X) const;
    TStepsChoice Choice() const { return FChoice; }

private:
    void WriteMatrix(const Kelvor::TStepMatrix& M);

    TMatrixOutput& FOutput;
    TStepsChoice FChoice;
    bool FMatrices = false;
};

// Writes the exact routines' steps with rational coefficients ("3/2") and
// the matrices as fractions, one row per line as Write_Matrix lays them out.
class TExactStepsWriter : public Exact::TEliminationObserver {
public:
    TExactStepsWriter(TMatrixOutput& Output, TStepsChoice Choice) : FOutput(Output), FChoice(Choice) {}

    void Interchange(int First, int Second) override;
    void RowUpdate(int Target, const Exact::TRational& Factor, int Source) override;
    void Scaling(int Row, const Exact::TRational& Factor) override;
    void ColumnFinished(int Column, const Exact::TRationalMatrix& Working) override;
    void NoPivot(int Column, const Exact::TRationalMatrix& Working) override;

    // The determinant's line from the pivots Exact::Determinant gave; only
    // at orders 3 and up, as the decimal route writes it.
    void WriteDeterminant(const Exact::TPivotProduct& Pivots, const Exact::TRational& Value);

private:
    TMatrixOutput& FOutput;
    TStepsChoice FChoice;
};

// The hook of the exact route: the writer for the current choice, or null
// when steps are off (the exact routines then take no observer). The route
// passes it to Exact::Determinant only at orders 3 and up, as the engine
// reports the determinant's elimination, and then calls WriteDeterminant.
std::unique_ptr<TExactStepsWriter> MakeExactStepsWriter(TMatrixOutput& Output, TStepsChoice Choice);

// Attaches an observer to the engine for one computation and detaches it
// however the computation ends.
class TObserverScope {
public:
    TObserverScope(Kelvor::TKelvor& Engine, Kelvor::TEliminationObserver* Observer);
    ~TObserverScope();
    TObserverScope(const TObserverScope&) = delete;
    TObserverScope& operator=(const TObserverScope&) = delete;

private:
    Kelvor::TKelvor& FEngine;
    Kelvor::TEliminationObserver* FPrevious;
};
