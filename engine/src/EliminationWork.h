// The working copy on which the eliminations run, and the forward
// elimination that every one of them shares.
#pragma once

#include <cstdint>

#include "Entries.h"

namespace Kelvor {

// A working copy of the leading rows x cols of a TMatrix. The eliminations
// run on it: an element loads and stores as a double (every Real is exactly
// one) rather than being unpacked and packed in the inner loops, and every
// stored value is rounded as a Real store rounds it, so the values are those
// of the same loops on six-byte elements. A matrix's elements are read once
// and written once, after all the arithmetic, so an error raised by a store
// leaves the matrix as it was.
//
// The arithmetic marks what it stores (Written), and interchanges move each
// row's mark and its source row (Origin) with its values: an element the
// arithmetic never stored goes back as the six bytes it came from, the way
// an interchange of six-byte rows moves it.
struct TWork {
    double V[MaxDim][MaxDim];
    std::uint32_t Written[MaxDim];
    std::uint8_t Origin[MaxDim];
    int Rows;
    int Cols;
    int Width = 0;  // the columns interchanges move
    // Told every row operation when set; it sees rows 1..Rows and columns
    // 1..ShownCols (the operand, without columns the work only pads).
    TEliminationObserver* Observer = nullptr;
    int ShownCols = 0;

    double& operator()(int i, int j) noexcept { return V[i - 1][j - 1]; }
    double operator()(int i, int j) const noexcept { return V[i - 1][j - 1]; }
};

// Loads rows 1..rows, columns 1..cols of A (both bounded); elements outside
// the source block given by within (rows, columns) load as zero.
void Load(TWork& W, const TMatrix& A, int rows, int cols, int withinRows = MaxDim, int withinCols = MaxDim);

// The bound below which an entry may be a rounding residue of an elimination
// rather than a true non-zero: 2^-32 x max(rows, cols) x the largest
// magnitude in the rows x cols block, in extended precision.
long double ResidueBound(const TWork& A, int rows, int cols);
long double ResidueBound(long double Largest, int Rows, int Cols);

// Reports the eliminations on W to Observer (none when null), W showing
// columns 1..shownCols; Kind and the loaded matrix go out as Started.
void Observe(TWork& W, TEliminationObserver* Observer, TEliminationKind Kind, int shownCols);
// The work as the observer sees it.
TStepMatrix Shown(const TWork& W);

// The forward elimination on rows 1..n, interchanging over columns 1..w and
// updating columns i..c below each pivot; returns the number of interchanges.
int ForwardEliminate(TWork& A, int n, int w, int c, long double tau);

}  // namespace Kelvor
