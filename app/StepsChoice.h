// How much of the elimination commands' steps is written: nothing, the row
// operations, or the row operations with the working matrix after each
// pivot column.
#pragma once

enum class TStepsChoice { Off, Operations, OperationsAndMatrices };

// With Operations, the intermediate matrices of larger orders are left out:
// they would bury the operations.
inline constexpr int StepsMatrixOrderLimit = 8;

// Whether the matrices of an elimination on Rows rows are written.
constexpr bool StepsShowMatrices(TStepsChoice Choice, int Rows)
{
    return Choice == TStepsChoice::OperationsAndMatrices ||
           (Choice == TStepsChoice::Operations && Rows <= StepsMatrixOrderLimit);
}
