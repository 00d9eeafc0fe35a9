// The menu's commands with Fractions checked: exact results from the texts
// typed in the entry grid and from the special matrices, the decimal route
// with its note on a current matrix that is not exact, and the six-byte
// values the engine keeps beside the exact form.
#include <QtTest>

#include <stdexcept>

#include "MatrixCommands.h"
#include "MatrixRows.h"

using Kelvor::Integer;

namespace {

// Drives TMatrixCommands directly, without a window: the harness is the line sink that collects
// every written line, and it supplies the random draws from a queue that the test fills.
class FractionHarness : private TLineSink {
public:
    // Members initialise in declaration order, so Engine, Lines and Draws already exist when
    // Commands, declared last, is built from them.
    FractionHarness()
        : Commands(Engine, *this, [this](int) {
              // An empty queue throws, so a command that draws more often than the test expects
              // fails instead of getting made-up values; the int argument is ignored.
              if (Draws.isEmpty())
                  throw std::runtime_error("test draw sequence exhausted");
              return Draws.takeFirst();
          })
    {
        // Every harness starts with Fractions on; tests that need it off call SetFractions(false).
        Commands.SetFractions(true);
    }

    // The texts typed in the entry grid, row by row.
    void Enter(const QList<QStringList>& Rows)
    {
        // Rows must hold at least one row, and every row must be as wide as the first; the
        // callback's r and c are 1-based, hence the shift when indexing Rows.
        Commands.EnterDimensions(QString::number(Rows.size()), QString::number(Rows[0].size()));
        Commands.EnterElements([&Rows](int r, int c) { return Rows[r - 1][c - 1]; });
    }

    QStringList Run(void (TMatrixCommands::*Command)())
    {
        // Clearing first makes the result hold only this command's lines; the lines written by
        // Enter stay in Lines until the next Run.
        Lines.clear();
        (Commands.*Command)();
        return Lines;
    }

    Kelvor::TKelvor Engine{nullptr};
    QStringList Lines;
    QList<int> Draws;
    TMatrixCommands Commands;

private:
    void AppendLine(const QString& line) override { Lines << line; }
};

using TCommand = void (TMatrixCommands::*)();

}  // namespace

// Lets a pointer to a command be a column type in QTest data.
Q_DECLARE_METATYPE(TCommand)

class FractionCommandsTests : public QObject {
    Q_OBJECT

private slots:
    // Entered texts such as "0.5" and the printed decimals use '.', whatever the system locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void exactCommands_data();
    void exactCommands();
    void enteredTextsAreReadExactly();
    void exactResultIsRoundedOnceIntoTheEngine();
    void specialMatricesAreExact();
    void decimalDataGiveDecimalsAndTheNote();
    void uncheckedWritesTodaysLines();
    void exactRouteWritesItsSteps();
};

void FractionCommandsTests::exactCommands_data()
{
    using C = TMatrixCommands;
    QTest::addColumn<QList<QStringList>>("matrix");  // as typed
    QTest::addColumn<TCommand>("command");
    // Draws feed the random second operands and the factors that the arithmetic commands ask for.
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QStringList>("expected");

    const QList<QStringList> m1234 = {{"1", "2"}, {"3", "4"}};
    const QList<QStringList> singular = {{"1", "2"}, {"2", "4"}};
    auto add = [](const char* name, const QList<QStringList>& matrix, TCommand command,
                  const QStringList& expected, const QList<int>& draws = {}) {
        QTest::newRow(name) << matrix << command << draws << expected;
    };
    // The inverse of [1 2; 3 4] is (1/-2) times [4 -2; -3 1], so its second row is 3/2 and -1/2.
    add("inverse", m1234, &C::Inversematrix1Click, {"Inverse of matrix = ", "[ -2 1 ]", "[ 3/2 -1/2 ]"});
    add("singular inverse", singular, &C::Inversematrix1Click,
        {"Matrix is singular, no inverse available. "});
    // The determinant is exactly 4.000000000001 - 4 = 1e-12, so the inverse is 1e12 times
    // [4.000000000001 -2; -2 1], all whole numbers.
    add("nearly singular inverse", {{"1", "2"}, {"2", "4.000000000001"}}, &C::Inversematrix1Click,
        {"Inverse of matrix = ", "[ 4000000000001 -2000000000000 ]", "[ -2000000000000 1000000000000 ]"});
    // 0.5*0.25 - 1*1 = -7/8.
    add("determinant", {{"0.5", "1"}, {"1", "0.25"}}, &C::Determinant1Click,
        {"Determinant of matrix = -7/8"});
    add("trace", {{"0.5", "1"}, {"1", "0.25"}}, &C::Trace1Click, {"Trace of matrix = 3/4"});
    add("rank", singular, &C::Rank1Click, {"Rank of matrix = 1"});
    // For a triangular matrix with 1/2 and 1/4 on the diagonal, the X^1 coefficient is -(1/2 +
    // 1/4) and the constant is 1/2 * 1/4.
    add("char. eq.", {{"0.5", "1"}, {"0", "0.25"}}, &C::Chareq1Click,
        {"Characteristic equation: X^2 -3/4*X^1 +1/8 = 0"});
    add("adjoint", m1234, &C::Adjointmatrix1Click, {"Adjointmatrix = ", "[ 4 -2 ]", "[ -3 1 ]"});
    add("transpose", {{"0.5", "1.5"}}, &C::Transpose1Click, {"Transposed matrix = ", "[ 1/2 ]", "[ 3/2 ]"});
    add("gauss", {{"0", "2"}, {"1", "0.5"}}, &C::Gauss1Click,
        {"Gaussreduced matrix = ", "[ 1 1/2 ]", "[ 0 2 ]"});
    add("hermite", {{"2", "4", "6"}, {"1", "1", "1"}}, &C::Hermite1Click,
        {"Hermitereduced matrix = ", "[ 1 0 -1 ]", "[ 0 1 2 ]"});
    add("LU", m1234, &C::LUFactorization1Click,
        {"L matrix = ", "[ 1 0 ]", "[ 3 1 ]", "U matrix = ", "[ 1 2 ]", "[ 0 -2 ]"});
    // A zero first pivot needs a row interchange, and the LU command reports that case as
    // singular.
    add("LU refused on an interchange", {{"0", "1"}, {"1", "0"}}, &C::LUFactorization1Click,
        {"Matrix is singular, not LU factorizable. "});
    // The last column is b: x1 + 2 x2 = 1 and 3 x1 + 4 x2 = 2 give x2 = 1/2 and x1 = 0.
    add("square system", {{"1", "2", "1"}, {"3", "4", "2"}}, &C::Sysofequations1Click,
        {"Solution of the system:", "x1 = 0", "x2 = 1/2"});
    // Three equations in two unknowns: the least-squares values are exact, while the residual norm
    // is written as a decimal.
    add("least squares", {{"1", "0", "1"}, {"0", "1", "2"}, {"1", "1", "4"}}, &C::Sysofequations1Click,
        {"Least-squares solution of the system:", "x1 = 4/3", "x2 = 7/3", "Residual norm = 5.77E-01"});
    // Draw 3 makes the 1 x 1 second operand, so the sum is 1/2 + 3 = 7/2.
    add("sum", {{"0.5"}}, &C::Sum1Click, {"Another random matrix ", "[ 3 ]", "Sum of both = ", "[ 7/2 ]"},
        {3});
    // Four draws fill the 2 x 2 second operand, and [1/2 1/4] times [1 2; 3 4] is [1/2 + 3/4, 1 +
    // 1] = [5/4 2].
    add("product", {{"0.5", "0.25"}}, &C::Product1Click,
        {"Another random matrix ", "[ 1 2 ]", "[ 3 4 ]", "Product of both = ", "[ 5/4 2 ]"}, {1, 2, 3, 4});
    add("scalar multiple", {{"0.1"}}, &C::Scalarmult1Click, {"Matrix multiplied with 3 =", "[ 3/10 ]"}, {2});
    // (1/2) cubed is 1/8.
    add("power", {{"0.5"}}, &C::MatrixtoPower1Click, {"Matrix to power 3 =", "[ 1/8 ]"}, {3});
    add("eigenvalues stay decimal without the note", m1234, &C::Eigenvalues1Click,
        {"Eigenvalue 1: 5.37E+00", "Eigenvalue 2: -3.72E-01"});
}

void FractionCommandsTests::exactCommands()
{
    QFETCH(QList<QStringList>, matrix);
    QFETCH(TCommand, command);
    QFETCH(QList<int>, draws);
    QFETCH(QStringList, expected);
    FractionHarness h;
    h.Enter(matrix);
    h.Draws = draws;
    QCOMPARE(h.Run(command), expected);
    // Every queued draw must have been used.
    QCOMPARE(h.Draws, QList<int>());
}

void FractionCommandsTests::enteredTextsAreReadExactly()
{
    FractionHarness h;
    h.Enter({{"0.1", "-1.5e-1"}, {"2", "1e3"}});
    // Enter writes the matrix it read in fractions: -1.5e-1 becomes -3/20 and 1e3 becomes 1000.
    QCOMPARE(h.Lines, (QStringList{"Entered matrix: ", "[ 1/10 -3/20 ]", "[ 2 1000 ]"}));
    // 1/10 * 1000 - (-3/20) * 2 = 100 + 3/10 = 1003/10.
    QCOMPARE(h.Run(&TMatrixCommands::Determinant1Click), QStringList{"Determinant of matrix = 1003/10"});
    // The inverse of the inverse gives back the texts' values exactly.
    h.Run(&TMatrixCommands::Inversematrix1Click);
    QCOMPARE(h.Run(&TMatrixCommands::Inversematrix1Click),
             (QStringList{"Inverse of matrix = ", "[ 1/10 -3/20 ]", "[ 2 1000 ]"}));
}

void FractionCommandsTests::exactResultIsRoundedOnceIntoTheEngine()
{
    FractionHarness h;
    h.Enter({{"3", "1"}, {"1", "3"}});
    h.Run(&TMatrixCommands::Inversematrix1Click);
    // The inverse of [3 1; 1 3] is (1/8) times [3 -1; -1 3]; the engine's 1-based cells hold the
    // exact values converted once to its real type, so they are compared with Real(3/8) and
    // Real(-1/8).
    QCOMPARE(h.Engine.RowNr1, Integer{2});
    QCOMPARE(static_cast<long double>(h.Engine.Matrix1(1, 1)),
             static_cast<long double>(Kelvor::Real(3.0L / 8.0L)));
    QCOMPARE(static_cast<long double>(h.Engine.Matrix1(1, 2)),
             static_cast<long double>(Kelvor::Real(-1.0L / 8.0L)));
    // A change of the current matrix by any other way makes it inexact.
    h.Engine.Matrix1(1, 1) = 1.0L;
    QCOMPARE(h.Run(&TMatrixCommands::Transpose1Click).constLast(),
             QStringLiteral("(decimal input: decimal result)"));
}

void FractionCommandsTests::specialMatricesAreExact()
{
    FractionHarness h;
    h.Draws = {1};  // order 2
    QCOMPARE(h.Run(&TMatrixCommands::Hilbert1Click),
             (QStringList{"Hilbertmatrix of order 2 =", "[ 1 1/2 ]", "[ 1/2 1/3 ]"}));
    // The exact Hilbert matrix [1 1/2; 1/2 1/3] has the whole-number inverse [4 -6; -6 12].
    QCOMPARE(h.Run(&TMatrixCommands::Inversematrix1Click),
             (QStringList{"Inverse of matrix = ", "[ 4 -6 ]", "[ -6 12 ]"}));
    h.Draws = {1, 1, 2};  // order 2, nodes 2 and 3
    h.Run(&TMatrixCommands::Vandermonde1Click);
    // The Vandermonde matrix [1 2; 1 3] has determinant 1, so its inverse [3 -2; -1 1] is whole.
    QCOMPARE(h.Run(&TMatrixCommands::Inversematrix1Click),
             (QStringList{"Inverse of matrix = ", "[ 3 -2 ]", "[ -1 1 ]"}));
}

void FractionCommandsTests::decimalDataGiveDecimalsAndTheNote()
{
    FractionHarness h;
    // Values written only to the engine have no exact form, so these results are decimal and carry
    // the note.
    SetMatrix(h.Engine, {{1, 2}, {3, 4}});  // placed in the engine: no exact form
    QCOMPARE(h.Run(&TMatrixCommands::Inversematrix1Click),
             (QStringList{"Inverse of matrix = ", "[ -2 1 ]", "[ 1.50E+00 -5.00E-01 ]",
                          "(decimal input: decimal result)"}));
    // Inverse replaced the current matrix, so the trace is -2 + (-1/2) = -2.5, still decimal and
    // still with the note.
    QCOMPARE(h.Run(&TMatrixCommands::Trace1Click),
             (QStringList{"Trace of matrix = -2.50E+00", "(decimal input: decimal result)"}));
}

void FractionCommandsTests::uncheckedWritesTodaysLines()
{
    FractionHarness h;
    h.Commands.SetFractions(false);
    h.Enter({{"1", "2"}, {"3", "4"}});
    QCOMPARE(h.Lines, (QStringList{"Entered matrix: ", "[ 1 2 ]", "[ 3 4 ]"}));
    // With Fractions off, the results are decimal and no note is written.
    QCOMPARE(h.Run(&TMatrixCommands::Inversematrix1Click),
             (QStringList{"Inverse of matrix = ", "[ -2 1 ]", "[ 1.50E+00 -5.00E-01 ]"}));
    // The entered values stay exact: checked later, the exact route applies.
    h.Enter({{"1", "2"}, {"3", "4"}});
    h.Commands.SetFractions(true);
    QCOMPARE(h.Run(&TMatrixCommands::Inversematrix1Click),
             (QStringList{"Inverse of matrix = ", "[ -2 1 ]", "[ 3/2 -1/2 ]"}));
}

// With Show steps on, the exact route writes the row operations of its own
// elimination, in fractions, before the result it writes without them.
void FractionCommandsTests::exactRouteWritesItsSteps()
{
    struct TCase {
        const char* Name;
        QList<QStringList> Rows;
        TCommand Command;
        QStringList Steps;
    };
    const TCase cases[] = {
        {"inverse", {{"1", "2"}, {"3", "4"}}, &TMatrixCommands::Inversematrix1Click,
         {"R2 <- R2 - 3 R1", "After column 1:", "[ 1 2 1 0 ]", "[ 0 -2 -3 1 ]", "R2 <- (-1/2) R2", "R1 <- R1 - 2 R2",
          "After column 2:", "[ 1 0 -2 1 ]", "[ 0 1 3/2 -1/2 ]"}},
        {"determinant with an interchange", {{"0", "1", "2"}, {"1", "0", "3"}, {"4", "-3", "8"}},
         &TMatrixCommands::Determinant1Click,
         {"R1 <-> R2", "R3 <- R3 - 4 R1", "After column 1:", "[ 1 0 3 ]", "[ 0 1 2 ]", "[ 0 -3 -4 ]",
          "R3 <- R3 + 3 R2", "After column 2:", "[ 1 0 3 ]", "[ 0 1 2 ]", "[ 0 0 2 ]", "det = -(1)(1)(2) = -2"}},
    };
    // Each case runs on two fresh harnesses, one without steps and one with them; the stepped
    // output must be the steps followed by exactly the plain output.
    for (const TCase& c : cases) {
        FractionHarness plain;
        plain.Enter(c.Rows);
        const QStringList result = plain.Run(c.Command);
        FractionHarness stepped;
        stepped.Commands.SetStepsChoice(TStepsChoice::Operations);
        stepped.Enter(c.Rows);
        QCOMPARE(stepped.Run(c.Command), c.Steps + result);
    }
}

QTEST_GUILESS_MAIN(FractionCommandsTests)
#include "FractionCommandsTests.moc"
