#include "ExactElimination.h"

#include <algorithm>

namespace Exact {

namespace {

void SwapRows(TRationalMatrix& M, int r1, int r2)
{
    for (int j = 1; j <= M.Cols(); ++j)
        fmpq_swap(M.Entry(r1, j), M.Entry(r2, j));
}

// R(target) <- R(target) - factor R(source) over columns first..Cols; the
// source row is zero before column first.
void SubtractRow(TRationalMatrix& M, int target, const TRational& factor, int source, int first)
{
    for (int j = first; j <= M.Cols(); ++j)
        fmpq_submul(M.Entry(target, j), factor.Raw(), M.Entry(source, j));
}

void ScaleRow(TRationalMatrix& M, int row, const TRational& factor, int first)
{
    for (int j = first; j <= M.Cols(); ++j)
        fmpq_mul(M.Entry(row, j), M.Entry(row, j), factor.Raw());
}

// The working matrix and the observer, if any: each operation is done and
// then reported.
class TWorking {
public:
    TWorking(TRationalMatrix& m, TEliminationObserver* steps) : M(m), Steps(steps) {}

    void Interchange(int r1, int r2)
    {
        SwapRows(M, r1, r2);
        if (Steps)
            Steps->Interchange(r1, r2);
    }
    // Clears M(target, column) with the pivot row; returns the factor.
    TRational Eliminate(int target, int pivotRow, int column)
    {
        TRational factor;
        fmpq_div(factor.Raw(), M.Entry(target, column), M.Entry(pivotRow, column));
        if (factor.IsZero())
            return factor;
        SubtractRow(M, target, factor, pivotRow, column);
        if (Steps)
            Steps->RowUpdate(target, factor, pivotRow);
        return factor;
    }
    // Makes M(row, column) one.
    void Normalize(int row, int column)
    {
        TRational factor;
        fmpq_inv(factor.Raw(), M.Entry(row, column));
        if (factor == 1)
            return;
        ScaleRow(M, row, factor, column);
        if (Steps)
            Steps->Scaling(row, factor);
    }
    void ColumnFinished(int column)
    {
        if (Steps)
            Steps->ColumnFinished(column, M);
    }
    void NoPivot(int column)
    {
        if (Steps)
            Steps->NoPivot(column, M);
    }

    TRationalMatrix& M;

private:
    TEliminationObserver* Steps;
};

// The first row from `from` down whose entry in the column is not zero, or
// 0.
int FirstNonZero(const TRationalMatrix& M, int column, int from)
{
    for (int p = from; p <= M.Rows(); ++p)
        if (!fmpq_is_zero(M.Entry(p, column)))
            return p;
    return 0;
}

}  // namespace

TForwardOutcome ForwardEliminate(TRationalMatrix& M, TEliminationObserver* Steps,
                                 TRationalMatrix* Multipliers, bool StopAtInterchange)
{
    TWorking W(M, Steps);
    TForwardOutcome outcome;
    const int n = M.Rows();
    // Past the last column the engine searches cells outside the matrix;
    // the rows it could interchange there are zero in every column, so the
    // result is the same without those steps.
    const int last = std::min(n - 1, M.Cols());
    for (int i = 1; i <= last; ++i) {
        const int found = FirstNonZero(M, i, i);
        // Without a non-zero entry the search stops at the last row.
        const int p = found != 0 ? found : n;
        if (p != i) {
            ++outcome.Interchanges;
            W.Interchange(i, p);
            if (StopAtInterchange) {
                outcome.Stopped = true;
                return outcome;
            }
        }
        if (found == 0) {
            W.NoPivot(i);
            continue;
        }
        for (int k = i + 1; k <= n; ++k) {
            TRational factor = W.Eliminate(k, i, i);
            if (Multipliers)
                Multipliers->Set(k, i, factor);
        }
        W.ColumnFinished(i);
    }
    return outcome;
}

TEchelonOutcome ReduceToEchelon(TRationalMatrix& M, int LastColumn, TEliminationObserver* Steps,
                                bool StopWithoutPivot)
{
    TWorking W(M, Steps);
    TEchelonOutcome outcome;
    int row = 1;  // where the next pivot goes
    for (int c = 1; c <= LastColumn && row <= M.Rows(); ++c) {
        const int p = FirstNonZero(M, c, row);
        if (p == 0) {
            W.NoPivot(c);
            if (StopWithoutPivot) {
                outcome.Complete = false;
                return outcome;
            }
            continue;
        }
        if (p != row)
            W.Interchange(row, p);
        W.Normalize(row, c);
        for (int k = 1; k <= M.Rows(); ++k)
            if (k != row)
                W.Eliminate(k, row, c);
        W.ColumnFinished(c);
        ++row;
    }
    outcome.Rank = row - 1;
    // When the rows run out first, the remaining columns have no pivot.
    outcome.Complete = outcome.Rank == LastColumn;
    return outcome;
}

}  // namespace Exact
