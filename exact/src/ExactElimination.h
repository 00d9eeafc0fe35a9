// The hand-written eliminations, in place on a working matrix, reporting
// each row operation to an observer when one is attached.
#pragma once

#include "ExactRational.h"
#include "ExactSteps.h"

namespace Exact {

struct TForwardOutcome {
    int Interchanges = 0;
    bool Stopped = false;  // at the first interchange, when asked to
};

// The engine's forward elimination over every row of M (see GaussForm).
// Multipliers, when given, receives each row's multiplier at (row, pivot
// column); with StopAtInterchange the elimination ends before its first
// interchange (which is still reported).
TForwardOutcome ForwardEliminate(TRationalMatrix& M, TEliminationObserver* Steps,
                                 TRationalMatrix* Multipliers = nullptr, bool StopAtInterchange = false);

struct TEchelonOutcome {
    int Rank = 0;
    bool Complete = true;  // false: stopped at a column without a pivot
};

// The reduced row echelon form of M with pivots sought in columns
// 1..LastColumn (see HermiteForm); with StopWithoutPivot it ends at the
// first of those columns that has no pivot.
TEchelonOutcome ReduceToEchelon(TRationalMatrix& M, int LastColumn, TEliminationObserver* Steps,
                                bool StopWithoutPivot = false);

}  // namespace Exact
