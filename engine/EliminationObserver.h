/// @file
/// An optional observer of the engine's eliminations: it is told every row
/// operation an elimination entry performs, with the factors exactly as the
/// engine used them, and the working matrix after each pivot column, so that
/// a host can show how a result came about.
///
/// Attach one with TKelvor::SetEliminationObserver (none by default). With no
/// observer the engine does exactly what it does without this interface; with
/// one, every result is the same, bit for bit.
///
/// Which entries report, and on which matrix (the Started matrix):
///   fdGauss        the matrix; forward elimination only.
///   fdHermite      the matrix; forward elimination, then elimination above
///                  the leading pivots (phase Above), then the pivot rows
///                  divided by their pivots.
///   fdInverse      the augmented [A | I] (n x 2n); forward, above, division;
///                  the inverse is the right half of the Finished matrix.
///                  Nothing is reported when the determinant test refuses
///                  the matrix before the elimination.
///   fdDeterminant  orders 3 and up (orders 1 and 2 use the closed formula
///                  and report nothing): forward elimination, then
///                  DeterminantFound with the pivots and the interchanges.
///   fdRank         the matrix; the elimination that decides the rank: row
///                  echelon form with partial pivoting, a column whose
///                  entries are all within the rounding-residue bound having
///                  no pivot. The rank is the number of ColumnFinished
///                  events. Matrix1 is afterwards left in the Hermite form as
///                  fdHermite leaves it; that reduction is not reported.
///   fdSolve        square systems only, on [A | b] (n x n+1), in extended
///                  precision: forward elimination with partial pivoting,
///                  elimination above, division; the last column of the
///                  Finished matrix is the solution as stored (rounded).
///                  Overdetermined systems (least squares) report nothing.
///   fdLUFactor     the matrix; forward elimination, whose factors are the
///                  multipliers of L below its unit diagonal. The Finished
///                  matrix is U. The stored L is computed from A and U by
///                  Doolittle's formula and agrees with the factors up to
///                  rounding. Nothing is reported when the determinant test
///                  refuses the matrix.
/// Every other entry reports nothing.
///
/// Rows and columns count from 1. A row operation covers only the columns it
/// names: the engine never updates the entries left of the pivot column,
/// which hold zeros or rounding residues of earlier steps. Every value the
/// six-byte entries store is rounded to the six-byte format, so replaying
/// the operations with that rounding after every one reproduces each
/// reported matrix exactly; fdSolve rounds nothing until it stores x.
///
/// An entry that ends in an error (MatError, or a floating-point error)
/// stops reporting where it stopped; Finished comes only after success.
///
/// The order of the events: Started; then for each pivot position i from 1
/// to n - 1 (n the row count) an Interchanged when the pivot comes from
/// another row, a RowSubtracted for each row below in increasing order (the
/// factor may be 0, which changes nothing: a host may leave such lines out),
/// and ColumnFinished(i, ..., Below), or NoPivot(i) when the column has
/// nothing to pivot on. The last row has nothing below it and gets no event
/// of its own. Where the entry clears above the pivots, the pivots follow
/// from the last up: RowSubtracted for each row above, then
/// ColumnFinished(i, ..., Above). The divisions come after that, one
/// RowDivided for each pivot row in increasing order (fdSolve divides each
/// pivot row just before it clears above it). Then DeterminantFound
/// (fdDeterminant) and Finished.
///
/// A host that writes the steps:
///
///     class TStepWriter : public Kelvor::TEliminationObserver {
///         void Interchanged(int a, int b) override { Write("R" + N(a) + " <-> R" + N(b)); }
///         void RowSubtracted(int t, int s, long double f, int, int) override
///         {
///             if (f != 0) Write("R" + N(t) + " <- R" + N(t) + " - " + Number(f) + " R" + N(s));
///         }
///         void ColumnFinished(int k, int, Kelvor::TEliminationPhase, const Kelvor::TStepMatrix& m) override
///         {
///             Write("After column " + N(k) + ":");
///             WriteMatrix(m);
///         }
///     };
///     TStepWriter writer;
///     engine.SetEliminationObserver(&writer);
///     engine.ExecProcedure(Kelvor::fdGauss);
///     engine.SetEliminationObserver(nullptr);
#pragma once

#include "KelvorExport.h"

namespace KELVOR_EXPORT Kelvor {

/// The working matrix at one moment, valid only during the call that gives it.
class TStepMatrix {
public:
    /// A view of rows x cols doubles, row i starting at cells + (i - 1) x stride.
    TStepMatrix(const double* cells, int rows, int cols, int stride) noexcept
        : FDoubles(cells), FExtended(nullptr), FRows(rows), FCols(cols), FStride(stride)
    {
    }
    /// A view of rows x cols extended values, laid out as above.
    TStepMatrix(const long double* cells, int rows, int cols, int stride) noexcept
        : FDoubles(nullptr), FExtended(cells), FRows(rows), FCols(cols), FStride(stride)
    {
    }

    /// The number of rows.
    int Rows() const noexcept { return FRows; }
    /// The number of columns.
    int Cols() const noexcept { return FCols; }
    /// Element (i, j), 1 <= i <= Rows(), 1 <= j <= Cols().
    long double operator()(int i, int j) const noexcept
    {
        const int at = (i - 1) * FStride + (j - 1);
        return FDoubles ? static_cast<long double>(FDoubles[at]) : FExtended[at];
    }

private:
    const double* FDoubles;
    const long double* FExtended;
    int FRows;
    int FCols;
    int FStride;
};

/// The entry whose elimination is reported (see the list above).
enum class TEliminationKind {
    Gauss,        ///< fdGauss
    Hermite,      ///< fdHermite
    Inverse,      ///< fdInverse, on [A | I]
    Determinant,  ///< fdDeterminant of order 3 and up
    Rank,         ///< fdRank
    Solve,        ///< fdSolve of a square system, on [A | b]
    LUFactor      ///< fdLUFactor
};

/// The part of an elimination a finished column belongs to.
enum class TEliminationPhase {
    Below,  ///< the forward phase: the entries below the pivot are cleared
    Above   ///< the entries above the pivot are cleared (Hermite form, inverse, system)
};

/// Override what you need; every event does nothing by default.
class TEliminationObserver {
public:
    /// Nothing to release: the engine does not own its observer.
    virtual ~TEliminationObserver() = default;

    /// An elimination starts on Start (for fdInverse the augmented matrix).
    virtual void Started(TEliminationKind /*Kind*/, const TStepMatrix& /*Start*/) {}

    /// Rows Row1 and Row2 change places over every column ("R1 <-> R3"): the
    /// pivot search, including a row moved because the entry in its place is
    /// a rounding residue or too small beside the others in its column.
    virtual void Interchanged(int /*Row1*/, int /*Row2*/) {}

    /// Row Target becomes row Target - Factor x row Source over columns
    /// First..Last ("R2 <- R2 - 3 R1"); each new element is rounded as the
    /// entry stores it.
    virtual void RowSubtracted(int /*Target*/, int /*Source*/, long double /*Factor*/, int /*First*/,
                               int /*Last*/)
    {
    }

    /// Row Row is divided by Divisor over columns First..Last, i.e. scaled by
    /// 1 / Divisor ("R3 <- (1/4) R3"); the engine divides, it does not
    /// multiply by a rounded reciprocal.
    virtual void RowDivided(int /*Row*/, long double /*Divisor*/, int /*First*/, int /*Last*/) {}

    /// The step of column Column ends with the pivot in row PivotRow: every
    /// entry below it (phase Below) or above it (phase Above) has been
    /// eliminated, up to rounding residues. Now is the working matrix.
    virtual void ColumnFinished(int /*Column*/, int /*PivotRow*/, TEliminationPhase /*Phase*/,
                                const TStepMatrix& /*Now*/)
    {
    }

    /// Column Column has no pivot: every candidate entry is exactly zero (or,
    /// for fdRank, within the rounding-residue bound); the elimination goes
    /// on with the next column.
    virtual void NoPivot(int /*Column*/) {}

    /// fdDeterminant of order 3 and up: the determinant is the product of the
    /// diagonal of Reduced (the pivots), negated when Interchanges is odd,
    /// rounded after every multiplication; Value is what the entry returns.
    virtual void DeterminantFound(const TStepMatrix& /*Reduced*/, int /*Interchanges*/, long double /*Value*/)
    {
    }

    /// The elimination ended; Result is the matrix the entry stores (see the
    /// list above for fdRank, fdSolve and fdLUFactor).
    virtual void Finished(const TStepMatrix& /*Result*/) {}
};

}  // namespace Kelvor
