// The row operations of the exact eliminations, as they happen: an observer
// that a host attaches to see each step (to write it, or to replay it).
//
// Rows and columns count from 1. Each call describes what was just done to
// the working matrix (the matrix itself, or [A | I] for the inverse and
// [A | b] for a square system), so replaying the calls in order on the
// input gives every intermediate matrix and the result exactly.
#pragma once

#include "ExactRational.h"

namespace Exact {

class TEliminationObserver {
public:
    virtual ~TEliminationObserver() = default;

    // R(first) <-> R(second).
    virtual void Interchange(int first, int second) = 0;
    // R(target) <- R(target) - factor R(source); factor is never zero.
    virtual void RowUpdate(int target, const TRational& factor, int source) = 0;
    // R(row) <- (factor) R(row); factor is never zero or one.
    virtual void Scaling(int row, const TRational& factor) = 0;
    // The pivot column is done; the working matrix as it stands.
    virtual void ColumnFinished(int column, const TRationalMatrix& working) = 0;
    // The column had no non-zero entry where the pivot belongs; the working
    // matrix as it stands (after the Gauss form's interchange, if any).
    virtual void NoPivot(int column, const TRationalMatrix& working) = 0;
};

}  // namespace Exact
