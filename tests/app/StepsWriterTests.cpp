// The steps of the elimination commands: the lines of small cases, the
// listed operations replayed on the input giving every matrix shown and the
// result (decimal commands and exact routines, random digit matrices of
// orders 2..10), the commands' results with steps equal to those without,
// and the Show steps radio items.
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

#include "ExactRoutines.h"
#include "ExactText.h"
#include "MatrixCommands.h"
#include "MatrixRows.h"
#include "StepsWriter.h"
#include "WindowHarness.h"

using Kelvor::TKelvor;

namespace {

// A sink that collects every output line in order, so the tests can compare a command's complete
// output as a list.
class TListSink : public TLineSink {
public:
    void AppendLine(const QString& Line) override { Lines << Line; }
    QStringList Lines;
};

// A command's lines, run without a window with the steps chosen.
struct TCommandRun {
    // The members are built in declaration order, Engine and Sink first, so Commands receives
    // references to objects that already exist.
    explicit TCommandRun(TStepsChoice Choice) : Commands(Engine, Sink) { Commands.SetStepsChoice(Choice); }
    // Loads Rows as the current matrix, clears the lines of any earlier run and calls the command
    // through the member pointer, so a single TCommandRun can run several commands one after
    // another.
    QStringList Run(const TRows& Rows, void (TMatrixCommands::*Command)())
    {
        SetMatrix(Engine, Rows);
        Sink.Lines.clear();
        (Commands.*Command)();
        return Sink.Lines;
    }
    TKelvor Engine{nullptr};
    TListSink Sink;
    TMatrixCommands Commands;
};

// --- Reading the lines back -----------------------------------------------------------

// One parsed step line, or a matrix row.
struct TStepLine {
    // Lines that match none of the patterns stay Other. ReplayDecimal stops at the first Other
    // line, which is how the result caption ends the steps.
    enum TKind { Interchange, Subtract, Scale, Heading, NoPivot, MatrixRow, Other } Kind = Other;
    int Target = 0;
    int Source = 0;
    bool Plus = false;  // R <- R + c S
    // "1" when the line names no factor, as in "R1 <- R1 + R2". Parentheses are removed, so
    // "(-1/2)" is stored as "-1/2".
    QString Numerator;  // the factor (Subtract) or the scale's numerator
    QString Denominator;
    QStringList Row;
};

// Tries the patterns in a fixed order. The subtract pattern needs an R right after "<- ", so a
// scaling line such as "R2 <- (-1/2) R2" falls through to the scale pattern.
TStepLine Parse(const QString& Line)
{
    // Static, so each pattern is compiled only once across all parsed lines.
    static const QRegularExpression interchange(QStringLiteral("^R(\\d+) <-> R(\\d+)$"));
    static const QRegularExpression subtract(
        QStringLiteral("^R(\\d+) <- R(\\d+) ([-+]) (?:(\\S+) )?R(\\d+)$"));
    static const QRegularExpression scale(QStringLiteral("^R(\\d+) <- (\\S+) R(\\d+)$"));
    static const QRegularExpression heading(QStringLiteral("^After column (\\d+)(, above the pivot)?:$"));
    static const QRegularExpression noPivot(QStringLiteral("^Column (\\d+): no pivot$"));
    TStepLine s;
    auto set = [&s](TStepLine::TKind Kind, int Target, int Source = 0) {
        s.Kind = Kind;
        s.Target = Target;
        s.Source = Source;
    };
    QRegularExpressionMatch m;
    if ((m = interchange.match(Line)).hasMatch()) {
        set(TStepLine::Interchange, m.captured(1).toInt(), m.captured(2).toInt());
    } else if ((m = subtract.match(Line)).hasMatch()) {
        // Every row operation has to write back into the row it reads from. Any other form throws,
        // which fails the test that is replaying the lines.
        if (m.captured(1) != m.captured(2))
            throw std::runtime_error("a row subtraction into another row");
        set(TStepLine::Subtract, m.captured(1).toInt(), m.captured(5).toInt());
        s.Plus = m.captured(3) == "+";
        s.Numerator = m.captured(4).isEmpty() ? QStringLiteral("1") : m.captured(4);
        s.Numerator.remove('(').remove(')');
    } else if ((m = scale.match(Line)).hasMatch()) {
        if (m.captured(1) != m.captured(3))
            throw std::runtime_error("a scaling into another row");
        set(TStepLine::Scale, m.captured(1).toInt());
        QString factor = m.captured(2);
        factor.remove('(').remove(')');
        // "-1/2" splits into numerator "-1" and denominator "2". A factor with no slash gets
        // denominator "1".
        const QStringList parts = factor.split('/');
        s.Numerator = parts[0];
        s.Denominator = parts.value(1, QStringLiteral("1"));
    } else if ((m = heading.match(Line)).hasMatch()) {
        set(TStepLine::Heading, m.captured(1).toInt());
    } else if ((m = noPivot.match(Line)).hasMatch()) {
        set(TStepLine::NoPivot, m.captured(1).toInt());
    } else if (Line.startsWith(QStringLiteral("[ ")) && Line.endsWith(']')) {
        s.Kind = TStepLine::MatrixRow;
        // "[ 1 2 ]" has 7 characters. mid(2, 4) gives "1 2 ", and splitting on spaces while
        // skipping empty parts gives "1" and "2".
        s.Row = Line.mid(2, Line.size() - 3).split(' ', Qt::SkipEmptyParts);
    }
    return s;
}

// Commas become points, so texts written with either separator parse the same way. strtold reads
// the leading number and returns 0 when there is none.
long double Decimal(QString Text)
{
    Text.replace(',', '.');
    return std::strtold(Text.toLatin1().constData(), nullptr);
}

using TGrid = QList<QList<long double>>;

// Widens the double rows to long double, so the replay does its arithmetic at extended precision.
TGrid Grid(const TRows& Rows)
{
    TGrid g;
    for (const QList<double>& row : Rows) {
        g.append(QList<long double>());
        for (double x : row)
            g.last().append(x);
    }
    return g;
}

// Printed rows starting at Lines[At]; a row cut at the line's length keeps
// its whole elements.
TGrid PrintedMatrix(const QStringList& Lines, qsizetype At, int Rows)
{
    // The "[ " prefix is dropped. A full line ends in "]", which is dropped; a line exactly
    // MaxLineLength long may end in a cut element, and that element is dropped instead.
    TGrid g;
    for (int i = 0; i < Rows; ++i) {
        const QString line = Lines.value(At + i);
        QStringList elements = line.mid(2).split(' ', Qt::SkipEmptyParts);
        if (line.size() == TMatrixOutput::MaxLineLength || elements.value(elements.size() - 1) == "]")
            elements.removeLast();
        g.append(QList<long double>());
        for (const QString& x : elements)
            g.last().append(Decimal(x));
    }
    return g;
}

// Whether the replay agrees with what was printed: at 18 digits the factors
// are within rounding of the engine's, so the values agree to far more than
// the six-byte reals hold, and a wrong row, sign or factor shows at once.
bool Near(const TGrid& Replay, const TGrid& Printed, int Cols)
{
    // The scale starts at 1, so the tolerance never drops below 1e-7 even for tiny values.
    // Otherwise it follows the largest printed magnitude.
    long double scale = 1;
    for (const auto& row : Printed)
        for (long double x : row)
            scale = std::max(scale, std::fabs(x));
    if (Replay.size() != Printed.size())
        return false;
    for (qsizetype i = 0; i < Replay.size(); ++i) {
        // A row cut at the line's length shows at least eight elements.
        if (Printed[i].size() > Cols || Printed[i].size() < std::min(Cols, 8))
            return false;
        for (qsizetype j = 0; j < Printed[i].size(); ++j)
            if (std::fabs(Replay[i][j] - Printed[i][j]) > 1e-7L * scale)
                return false;
    }
    return true;
}

// Replays the step lines from Lines[0] on Start, rounding each new value as
// a six-byte store does unless Extended; checks every matrix shown and
// returns the matrix after the last step, and the index of the first line
// after the steps. Returns the number of "After column" headings of the
// forward phase in Pivots.
TGrid ReplayDecimal(const QStringList& Lines, TGrid Start, bool Extended, qsizetype& Next, int& Pivots)
{
    // Each new value passes through store, so the replay rounds exactly where a store into the
    // engine would, unless Extended keeps the full long double.
    auto store = [Extended](long double x) {
        return Extended ? x : static_cast<long double>(Kelvor::Real(x));
    };
    TGrid w = std::move(Start);
    Pivots = 0;
    qsizetype k = 0;
    for (; k < Lines.size(); ++k) {
        const TStepLine s = Parse(Lines[k]);
        if (s.Kind == TStepLine::Interchange) {
            w.swapItemsAt(s.Target - 1, s.Source - 1);
        } else if (s.Kind == TStepLine::Subtract) {
            // A plus line is folded into a subtraction with the factor negated: "R3 <- R3 +
            // 5.00E-01 R2" gives f = -0.5, and the row becomes R3 - (-0.5) R2.
            const long double f = (s.Plus ? -1 : 1) * Decimal(s.Numerator);
            for (qsizetype j = 0; j < w[0].size(); ++j)
                w[s.Target - 1][j] = store(w[s.Target - 1][j] - f * w[s.Source - 1][j]);
        } else if (s.Kind == TStepLine::Scale) {
            // For "(-1/2)", d = 2 / -1 = -2, and dividing by -2 scales the row by -1/2.
            const long double d = Decimal(s.Denominator) / Decimal(s.Numerator);
            for (qsizetype j = 0; j < w[0].size(); ++j)
                w[s.Target - 1][j] = store(w[s.Target - 1][j] / d);
        } else if (s.Kind == TStepLine::Heading) {
            // Headings "above the pivot" belong to the back phase and are not counted, so Pivots
            // counts only forward columns that had a pivot.
            if (!Lines[k].contains(QStringLiteral("above")))
                ++Pivots;
            // Every matrix shown under a heading must match the replay at that same point, not
            // only the final one.
            if (!Near(w, PrintedMatrix(Lines, k + 1, static_cast<int>(w.size())),
                      static_cast<int>(w[0].size())))
                throw std::runtime_error("a shown matrix differs from the replay: " + Lines[k].toStdString());
            // Skips the printed rows; the loop's ++k then lands on the line after them.
            k += w.size();
        } else if (s.Kind != TStepLine::NoPivot) {
            // NoPivot lines are passed over. Any other line ends the steps, and k is left pointing
            // at it.
            break;
        }
    }
    Next = k;
    return w;
}

// Takes columns First through Last, 1-based and inclusive. With n = 3, Columns(g, 4, 6) gives the
// right half of an [A | I] grid.
TGrid Columns(const TGrid& G, int First, int Last)
{
    TGrid out;
    for (const auto& row : G)
        out.append(row.mid(First - 1, Last - First + 1));
    return out;
}

// Whole numbers from 0 to 9. The caller passes one shared generator, so successive matrices differ
// while each run repeats the same sequence.
TRows RandomDigits(std::mt19937& Generator, int Rows, int Cols)
{
    std::uniform_int_distribution<int> digit(0, 9);
    TRows rows(Rows, QList<double>(Cols));
    for (auto& row : rows)
        for (double& x : row)
            x = digit(Generator);
    return rows;
}

// --- Exact -------------------------------------------------------------------------------

Exact::TRational Rational(const QString& Text)
{
    // Only a text read with Exact status is accepted. Anything else throws, which fails the test
    // that is replaying.
    const Exact::TTextValue v = Exact::ReadFraction(Text.toStdString());
    if (v.Status != Exact::TTextStatus::Exact)
        throw std::runtime_error("not a fraction: " + Text.toStdString());
    return v.Value;
}

Exact::TRationalMatrix RationalMatrix(const TRows& Rows)
{
    // The column count is taken from the first row. Each digit is converted through int64, which
    // is exact for these small whole numbers.
    Exact::TRationalMatrix m(static_cast<int>(Rows.size()), static_cast<int>(Rows[0].size()));
    for (int i = 1; i <= m.Rows(); ++i)
        for (int j = 1; j <= m.Cols(); ++j)
            m.Set(i, j, Exact::TRational(static_cast<std::int64_t>(Rows[i - 1][j - 1])));
    return m;
}

// Replays the exact steps on Start; every matrix shown must equal the replay.
Exact::TRationalMatrix ReplayExact(const QStringList& Lines, Exact::TRationalMatrix w)
{
    for (qsizetype k = 0; k < Lines.size(); ++k) {
        const TStepLine s = Parse(Lines[k]);
        if (s.Kind == TStepLine::Interchange) {
            for (int j = 1; j <= w.Cols(); ++j) {
                const Exact::TRational t = w.Get(s.Target, j);
                w.Set(s.Target, j, w.Get(s.Source, j));
                w.Set(s.Source, j, t);
            }
        } else if (s.Kind == TStepLine::Subtract) {
            const Exact::TRational f = Rational(s.Numerator);
            for (int j = 1; j <= w.Cols(); ++j)
                w.Set(s.Target, j,
                      s.Plus ? w.Get(s.Target, j) + f * w.Get(s.Source, j)
                             : w.Get(s.Target, j) - f * w.Get(s.Source, j));
        } else if (s.Kind == TStepLine::Scale) {
            const Exact::TRational f = Rational(s.Numerator) / Rational(s.Denominator);
            for (int j = 1; j <= w.Cols(); ++j)
                w.Set(s.Target, j, w.Get(s.Target, j) * f);
        } else if (s.Kind == TStepLine::Heading) {
            for (int i = 1; i <= w.Rows(); ++i) {
                // A line that is not a matrix row parses with an empty Row and fails the length
                // check below.
                const QStringList row = Parse(Lines.value(k + i)).Row;
                if (row.size() != w.Cols())
                    throw std::runtime_error("a shown row of another length");
                for (int j = 1; j <= w.Cols(); ++j)
                    if (Rational(row[j - 1]) != w.Get(i, j))
                        throw std::runtime_error("a shown matrix differs from the replay");
            }
            // Skips the printed rows, as ReplayDecimal does.
            k += w.Rows();
        }
    }
    return w;
}

struct TExactRun {
    // Output takes references to Engine and Sink, and Writer takes a reference to Output. The
    // members are declared in that order so each exists before it is passed on.
    explicit TExactRun(TStepsChoice Choice = TStepsChoice::OperationsAndMatrices)
        : Output(Engine, Sink), Writer(Output, Choice)
    {
    }
    TKelvor Engine{nullptr};
    TListSink Sink;
    TMatrixOutput Output;
    TExactStepsWriter Writer;
};

}  // namespace

class StepsWriterTests : public QObject {
    Q_OBJECT

private slots:
    void commandLines_data();
    void commandLines();
    void exactLines();
    void decimalStepsReplayToTheResult();
    void exactStepsReplayToTheResult();
    void largeOrdersLeaveOutTheMatrices();
    void showStepsItemsAreRadioItems();
};

// The expected lines are those of the Operations choice at the default accuracy. Whole numbers
// print plainly and fractions in the E form, such as 5.00E-01.
void StepsWriterTests::commandLines_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<TRows>("matrix");
    QTest::addColumn<QStringList>("lines");
    // Here the first pivot comes from R2, whose entry is 1, and not from R3, whose entry is 2. The
    // rank and system rows below instead swap in the larger entry.
    QTest::newRow("Gauss with an interchange")
        << "Gauss1" << TRows{{0, 2, 1}, {1, 1, 1}, {2, 1, 3}}
        << QStringList{"R1 <-> R2", "R3 <- R3 - 2 R1", "After column 1:",        "[ 1 1 1 ]",
                       "[ 0 2 1 ]", "[ 0 -1 1 ]",      "R3 <- R3 + 5.00E-01 R2", "After column 2:",
                       "[ 1 1 1 ]", "[ 0 2 1 ]",       "[ 0 0 1.50E+00 ]",       "Gaussreduced matrix = ",
                       "[ 1 1 1 ]", "[ 0 2 1 ]",       "[ 0 0 1.50E+00 ]"};
    // The all-zero second column gives a "Column 2: no pivot" line and no "After column 2"
    // heading.
    QTest::newRow("Hermite with a zero column")
        << "Hermite1" << TRows{{1, 0, 2}, {2, 0, 5}, {1, 0, 4}}
        << QStringList{"R2 <- R2 - 2 R1", "R3 <- R3 - R1",      "After column 1:",
                       "[ 1 0 2 ]",       "[ 0 0 1 ]",          "[ 0 0 2 ]",
                       "R2 <-> R3",       "Column 2: no pivot", "Hermitereduced matrix = ",
                       "[ 1 0 2 ]",       "[ 0 0 2 ]",          "[ 0 0 1 ]"};
    // The single interchange appears as the leading minus in the det line, and the product of the
    // diagonal gives -(1)(1)(2) = -2.
    QTest::newRow("determinant with a sign change")
        << "Determinant1" << TRows{{0, 1, 2}, {1, 0, 3}, {4, -3, 8}}
        << QStringList{"R1 <-> R2",
                       "R3 <- R3 - 4 R1",
                       "After column 1:",
                       "[ 1 0 3 ]",
                       "[ 0 1 2 ]",
                       "[ 0 -3 -4 ]",
                       "R3 <- R3 + 3 R2",
                       "After column 2:",
                       "[ 1 0 3 ]",
                       "[ 0 1 2 ]",
                       "[ 0 0 2 ]",
                       "det = -(1)(1)(2) = -2.00E+00",
                       "Determinant of matrix = -2.00E+00"};
    // The second row is a multiple of the first and becomes zero. The output stops after column 1
    // with the no-unique-solution caption instead of a result.
    QTest::newRow("singular system") << "Sysofequations1" << TRows{{1, 2, 3}, {2, 4, 6}}
                                     << QStringList{"R1 <-> R2",       "R2 <- R2 - 5.00E-01 R1",
                                                    "After column 1:", "[ 2 4 6 ]",
                                                    "[ 0 0 0 ]",       "The system has no unique solution."};
    // The steps act on [A | I], hence four columns. The back phase has its own "above the pivot"
    // heading, and the final scaling is followed by the result, not by another matrix.
    QTest::newRow("inverse")
        << "Inversematrix1" << TRows{{1, 2}, {3, 4}}
        << QStringList{"R2 <- R2 - 3 R1",      "After column 1:", "[ 1 2 1 0 ]",
                       "[ 0 -2 -3 1 ]",        "R1 <- R1 + R2",   "After column 2, above the pivot:",
                       "[ 1 0 -2 1 ]",         "[ 0 -2 -3 1 ]",   "R2 <- (-1/2) R2",
                       "Inverse of matrix = ", "[ -2 1 ]",        "[ 1.50E+00 -5.00E-01 ]"};
    // The rank printed equals the number of forward "After column" headings, two here.
    QTest::newRow("rank") << "Rank1" << TRows{{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}
                          << QStringList{"R1 <-> R2",
                                         "R2 <- R2 - 5.00E-01 R1",
                                         "R3 <- R3 - 5.00E-01 R1",
                                         "After column 1:",
                                         "[ 2 4 6 ]",
                                         "[ 0 0 0 ]",
                                         "[ 0 -2 -2 ]",
                                         "R2 <-> R3",
                                         "After column 2:",
                                         "[ 2 4 6 ]",
                                         "[ 0 -2 -2 ]",
                                         "[ 0 0 0 ]",
                                         "Column 3: no pivot",
                                         "Rank of matrix = 2"};
    // The factor 2 in the one subtraction reappears as L's entry below the diagonal, and U is the
    // matrix shown after column 1.
    QTest::newRow("LU") << "LUFactorization1" << TRows{{2, 1}, {4, 5}}
                        << QStringList{"R2 <- R2 - 2 R1", "After column 1:", "[ 2 1 ]", "[ 0 3 ]",
                                       "L matrix = ",     "[ 1 0 ]",         "[ 2 1 ]", "U matrix = ",
                                       "[ 2 1 ]",         "[ 0 3 ]"};
}

void StepsWriterTests::commandLines()
{
    QFETCH(QString, command);
    QFETCH(TRows, matrix);
    QFETCH(QStringList, lines);
    // map::at throws for a command name that is not in the map, so a mistyped data row fails
    // rather than running nothing.
    static const std::map<QString, void (TMatrixCommands::*)()> commands = {
        {"Gauss1", &TMatrixCommands::Gauss1Click},
        {"Hermite1", &TMatrixCommands::Hermite1Click},
        {"Determinant1", &TMatrixCommands::Determinant1Click},
        {"Sysofequations1", &TMatrixCommands::Sysofequations1Click},
        {"Inversematrix1", &TMatrixCommands::Inversematrix1Click},
        {"Rank1", &TMatrixCommands::Rank1Click},
        {"LUFactorization1", &TMatrixCommands::LUFactorization1Click},
    };
    TCommandRun run(TStepsChoice::Operations);
    QCOMPARE(run.Run(matrix, commands.at(command)), lines);
}

// The inverse of [[1, 2], [3, 4]] and a determinant with a sign change, in
// fractions.
void StepsWriterTests::exactLines()
{
    // Unlike the decimal inverse, the exact routine scales R2 before it clears above the pivot,
    // and its numbers print as fractions such as 3/2.
    TExactRun run;
    Exact::TRationalMatrix inverse;
    QCOMPARE(Exact::Inverse(Exact::TRationalMatrix{{1, 2}, {3, 4}}, inverse, &run.Writer),
             Exact::TStatus::Done);
    QCOMPARE(run.Sink.Lines, (QStringList{"R2 <- R2 - 3 R1", "After column 1:", "[ 1 2 1 0 ]",
                                          "[ 0 -2 -3 1 ]", "R2 <- (-1/2) R2", "R1 <- R1 - 2 R2",
                                          "After column 2:", "[ 1 0 -2 1 ]", "[ 0 1 3/2 -1/2 ]"}));

    run.Sink.Lines.clear();
    Exact::TRational det;
    Exact::TPivotProduct pivots;
    QCOMPARE(Exact::Determinant(Exact::TRationalMatrix{{0, 1, 2}, {1, 0, 3}, {4, -3, 8}}, det, &run.Writer,
                                &pivots),
             Exact::TStatus::Done);
    // The det line is written only by this separate call, which uses the pivot product that
    // Determinant collected.
    run.Writer.WriteDeterminant(pivots, det);
    QCOMPARE(run.Sink.Lines.constLast(), QStringLiteral("det = -(1)(1)(2) = -2"));
}

// Random digit matrices of orders 2..10 through the menu commands, steps
// with every matrix at 18 digits: the listed operations replayed on the
// operand give each matrix shown and the result printed after them, and the
// lines after the steps and the engine's fields are those of the same
// command without steps.
void StepsWriterTests::decimalStepsReplayToTheResult()
{
    struct TCase {
        const char* Name;
        void (TMatrixCommands::*Command)();
        // 0 for square operands; 1 gives the system's right-hand side; 2 gives a wide matrix for
        // Hermite.
        int ExtraCols;  // the operand's columns beyond its order
    };
    const TCase cases[] = {
        {"Gauss", &TMatrixCommands::Gauss1Click, 0},
        {"Hermite", &TMatrixCommands::Hermite1Click, 0},
        {"Hermite of a wide matrix", &TMatrixCommands::Hermite1Click, 2},
        {"Inverse", &TMatrixCommands::Inversematrix1Click, 0},
        {"System", &TMatrixCommands::Sysofequations1Click, 1},
        {"Determinant", &TMatrixCommands::Determinant1Click, 0},
        {"Rank", &TMatrixCommands::Rank1Click, 0},
        {"LU", &TMatrixCommands::LUFactorization1Click, 0},
    };
    // A fixed seed gives the same operands on every run, so a failure can be reproduced.
    std::mt19937 generator(20261213);
    for (const TCase& c : cases) {
        for (int n = 2; n <= 10; ++n) {
            const QByteArray where = QByteArray(c.Name) + " of order " + QByteArray::number(n);
            const TRows operand = RandomDigits(generator, n, n + c.ExtraCols);
            // Both runs use the same operand and accuracy and differ only in the steps choice, so
            // their outputs and engine fields can be compared directly.
            TCommandRun plain(TStepsChoice::Off);
            TCommandRun stepped(TStepsChoice::OperationsAndMatrices);
            plain.Commands.SetAccuracy(QStringLiteral("17"));
            stepped.Commands.SetAccuracy(QStringLiteral("17"));
            const QStringList without = plain.Run(operand, c.Command);
            const QStringList lines = stepped.Run(operand, c.Command);

            TGrid start = Grid(operand);
            // The inverse's steps act on the operand with the identity appended on the right, as
            // in the inverse row of commandLines_data.
            if (c.Command == &TMatrixCommands::Inversematrix1Click)
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j)
                        start[i].append(i == j ? 1 : 0);
            qsizetype next = 0;
            int pivots = 0;
            // Only the system command's replay keeps extended values; the other replays round each
            // new value as a store to Kelvor::Real does.
            const bool extended = c.Command == &TMatrixCommands::Sysofequations1Click;
            const TGrid replay = ReplayDecimal(lines, start, extended, next, pivots);
            // The det line sits between the steps and the result caption. Stepping past it lets
            // the remaining lines be compared with the run that showed no steps.
            const bool hasDeterminant = lines.value(next).startsWith(QStringLiteral("det = "));
            if (hasDeterminant)
                ++next;
            QVERIFY2(lines.mid(next) == without, where);
            // Byte comparisons: writing the steps must leave the engine's matrices and vector
            // identical, bit for bit, to those of the plain run.
            QVERIFY2(std::memcmp(&plain.Engine.Matrix1, &stepped.Engine.Matrix1, sizeof(Kelvor::TMatrix)) ==
                         0,
                     where);
            QVERIFY2(std::memcmp(&plain.Engine.Matrix2, &stepped.Engine.Matrix2, sizeof(Kelvor::TMatrix)) ==
                         0,
                     where);
            QVERIFY2(std::memcmp(&plain.Engine.Vector, &stepped.Engine.Vector, sizeof plain.Engine.Vector) ==
                         0,
                     where);

            const QStringList result = lines.mid(next);
            const QString caption = result.value(0);
            // Singular and unsolvable cases print no result matrix. The checks above still applied
            // to them.
            if (caption.startsWith(QStringLiteral("Matrix is singular")) ||
                caption.startsWith(QStringLiteral("The system has no")))
                continue;
            if (c.Command == &TMatrixCommands::Gauss1Click || c.Command == &TMatrixCommands::Hermite1Click) {
                // The result is its caption followed by n rows, so the printed matrix starts at
                // index 1.
                QVERIFY2(Near(replay, PrintedMatrix(result, 1, n), n + c.ExtraCols), where);
            } else if (c.Command == &TMatrixCommands::Inversematrix1Click) {
                // The inverse is the right half of the replayed [A | I], columns n+1 through 2n.
                QVERIFY2(Near(Columns(replay, n + 1, 2 * n), PrintedMatrix(result, 1, n), n), where);
            } else if (c.Command == &TMatrixCommands::LUFactorization1Click) {
                // The result holds L's caption, n rows of L, then U's caption at index n+1 and U's
                // rows from n+2. U is the matrix the forward replay reaches.
                QCOMPARE(result.value(n + 1), QStringLiteral("U matrix = "));
                QVERIFY2(Near(replay, PrintedMatrix(result, n + 2, n), n), where);
            } else if (c.Command == &TMatrixCommands::Sysofequations1Click) {
                // Each of the n lines after the caption has the form "name = value". The text
                // after " = " is one entry of the solution, checked against the replay's last
                // column.
                TGrid x;
                for (int j = 1; j <= n; ++j)
                    x.append(QList<long double>{Decimal(result.value(j).section(QStringLiteral(" = "), 1))});
                QVERIFY2(Near(Columns(replay, n + 1, n + 1), x, 1), where);
            } else if (c.Command == &TMatrixCommands::Rank1Click) {
                // The printed rank has to equal the number of forward headings that ReplayDecimal
                // counted.
                QCOMPARE(caption, QStringLiteral("Rank of matrix = %1").arg(pivots));
            } else if (c.Command == &TMatrixCommands::Determinant1Click) {
                // Orders 2 print no det line. From order 3 it is always present.
                QCOMPARE(hasDeterminant, n >= 3);
                if (!hasDeterminant)
                    continue;
                // "det = -(p1)(p2)... = value": the pivots are the replay's diagonal.
                const QString det = lines.value(next - 1);
                static const QRegularExpression form(
                    QStringLiteral("^det = (-?)((?:\\([^()]+\\))+) = (\\S+)$"));
                const QRegularExpressionMatch m = form.match(det);
                QVERIFY2(m.hasMatch(), qPrintable(det));
                // "(1)(1)(2)" loses its outer parentheses, giving "1)(1)(2", and splitting on ")("
                // yields the three factors.
                const QStringList factors =
                    m.captured(2).mid(1, m.captured(2).size() - 2).split(QStringLiteral(")("));
                QCOMPARE(factors.size(), n);
                // A leading minus starts the product at -1, so the sign of the row interchanges is
                // part of the product.
                long double product = m.captured(1).isEmpty() ? 1 : -1;
                for (int i = 0; i < n; ++i) {
                    // Each factor has to match the replayed diagonal within a tolerance relative
                    // to its size, and their product has to match the printed value.
                    QVERIFY2(std::fabs(Decimal(factors[i]) - replay[i][i]) <=
                                 1e-9L * (1 + std::fabs(replay[i][i])),
                             where);
                    product *= Decimal(factors[i]);
                }
                QCOMPARE(m.captured(3), caption.section(QStringLiteral(" = "), 1));
                QVERIFY2(std::fabs(product - Decimal(m.captured(3))) <= 1e-9L * (1 + std::fabs(product)),
                         where);
            }
        }
    }
}

// The same through the exact routines: replayed in rationals, the listed
// operations give every matrix shown and the result exactly.
void StepsWriterTests::exactStepsReplayToTheResult()
{
    // A different fixed seed from the decimal test, so the exact routines get their own repeatable
    // operands.
    std::mt19937 generator(1213);
    for (int n = 2; n <= 10; ++n) {
        const QByteArray where = "order " + QByteArray::number(n);
        // Each operand has n + 1 columns: the augmented matrix for the system and Hermite, and its
        // left n x n block a for the other routines.
        const TRows digits = RandomDigits(generator, n, n + 1);
        Exact::TRationalMatrix augmented = RationalMatrix(digits);
        Exact::TRationalMatrix a(n, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                a.Set(i, j, augmented.Get(i, j));

        TExactRun gauss;
        Exact::TRationalMatrix form;
        QCOMPARE(Exact::GaussForm(a, form, &gauss.Writer), Exact::TStatus::Done);
        QVERIFY2(ReplayExact(gauss.Sink.Lines, a) == form, where);

        TExactRun hermite;
        QCOMPARE(Exact::HermiteForm(augmented, form, &hermite.Writer), Exact::TStatus::Done);
        QVERIFY2(ReplayExact(hermite.Sink.Lines, augmented) == form, where);

        TExactRun rank;
        int r = 0;
        QCOMPARE(Exact::Rank(a, r, &rank.Writer), Exact::TStatus::Done);
        // The exact rank has to equal the number of "After column" headings the writer printed.
        QCOMPARE(rank.Sink.Lines.filter(QStringLiteral("After column")).size(), r);

        TExactRun inverse;
        Exact::TRationalMatrix inv;
        // The exact inverse's steps are replayed on [A | I]. When the routine reports Done, the
        // right half has to equal the inverse it returned.
        Exact::TRationalMatrix withIdentity(n, 2 * n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j)
                withIdentity.Set(i, j, a.Get(i, j));
            withIdentity.Set(i, n + i, 1);
        }
        if (Exact::Inverse(a, inv, &inverse.Writer) == Exact::TStatus::Done) {
            const Exact::TRationalMatrix reduced = ReplayExact(inverse.Sink.Lines, withIdentity);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    QVERIFY2(reduced.Get(i, n + j) == inv.Get(i, j), where);
        }

        TExactRun system;
        Exact::TRationalVector x;
        // The system is checked only when it reports Done; the replayed last column then has to
        // equal the solution exactly.
        if (Exact::SolveSystem(augmented, x, &system.Writer) == Exact::TStatus::Done) {
            const Exact::TRationalMatrix reduced = ReplayExact(system.Sink.Lines, augmented);
            for (int i = 1; i <= n; ++i)
                QVERIFY2(reduced.Get(i, n + 1) == x[static_cast<std::size_t>(i - 1)], where);
        }

        TExactRun determinant;
        Exact::TRational det;
        Exact::TPivotProduct pivots;
        QCOMPARE(Exact::Determinant(a, det, &determinant.Writer, &pivots), Exact::TStatus::Done);
        determinant.Writer.WriteDeterminant(pivots, det);
        const Exact::TRationalMatrix reduced = ReplayExact(determinant.Sink.Lines, a);
        const QString line = determinant.Sink.Lines.constLast();
        // Below order 3 no det line is written, so the last line must not start with "det", and
        // the rest of this order's checks are skipped.
        if (n < 3) {
            QVERIFY2(!line.startsWith(QStringLiteral("det")), where);
            continue;
        }
        QVERIFY2(line.endsWith(QStringLiteral(" = ") + QString::fromStdString(det.ToText())),
                 qPrintable(line));
        // The text between the first and second " = ", for example "-(1)(1)(2)".
        const QString factors = line.section(QStringLiteral(" = "), 1, 1);
        Exact::TRational product = factors.startsWith('-') ? -1 : 1;
        // Drops everything up to the first '(' and the final ')', then splits on ")(" to get one
        // factor per diagonal entry.
        const QStringList each = factors.mid(factors.indexOf('(') + 1).chopped(1).split(QStringLiteral(")("));
        QCOMPARE(each.size(), n);
        for (int i = 1; i <= n; ++i) {
            // Each factor has to equal the replayed diagonal exactly, and the signed product has
            // to equal the determinant.
            QVERIFY2(Rational(each[i - 1]) == reduced.Get(i, i), where);
            product *= Rational(each[i - 1]);
        }
        QVERIFY2(product == det, where);
    }
}

// Operations leaves out the matrices above order 8, Operations and matrices
// never does; the operations are the same.
void StepsWriterTests::largeOrdersLeaveOutTheMatrices()
{
    // Orders 8 and 9 fall on either side of the size above which Operations leaves the matrices
    // out.
    for (int n : {8, 9}) {
        // All ones with 2 on the diagonal. Gauss is expected to print n - 1 headings for it when
        // the matrices are shown.
        TRows m(n, QList<double>(n, 1));
        for (int i = 0; i < n; ++i)
            m[i][i] = 2;
        TCommandRun operations(TStepsChoice::Operations);
        TCommandRun matrices(TStepsChoice::OperationsAndMatrices);
        const QStringList some = operations.Run(m, &TMatrixCommands::Gauss1Click);
        const QStringList all = matrices.Run(m, &TMatrixCommands::Gauss1Click);
        QCOMPARE(all.filter(QStringLiteral("After column")).size(), n - 1);
        // Operations keeps the headings and matrices up to order 8 and drops all of them at order
        // 9.
        QCOMPARE(some.filter(QStringLiteral("After column")).size(), n <= 8 ? n - 1 : 0);
        // Only the shown matrices differ between the two choices; the operation lines are
        // identical.
        QCOMPARE(some.filter(QStringLiteral(" <- ")), all.filter(QStringLiteral(" <- ")));
    }

    TExactRun operations(TStepsChoice::Operations);
    Exact::TRationalMatrix form;
    // The identity needs no operations, and at order 9 Operations prints no headings, so nothing
    // at all is written.
    QCOMPARE(Exact::GaussForm(Exact::IdentityMatrix(9), form, &operations.Writer), Exact::TStatus::Done);
    QCOMPARE(operations.Sink.Lines, QStringList());
}

// Edit > Show steps: three radio items, Off at start; a choice, made in the
// menu or set, checks its item alone and reaches the commands.
void StepsWriterTests::showStepsItemsAreRadioItems()
{
    // The whole window is built, so the menu items, the form's choice and the command output are
    // checked together.
    Harness h;
    const QStringList names{"StepsOff1", "StepsOperations1", "StepsMatrices1"};
    auto checkedNames = [&] {
        QStringList on;
        for (const QString& name : names)
            if (h.Item(name)->isChecked())
                on << name;
        return on;
    };
    for (const QString& name : names)
        QVERIFY2(h.Item(name)->isCheckable(), qPrintable(name));
    // Off is checked at start, and a Gauss run then prints only the result.
    QCOMPARE(checkedNames(), QStringList{"StepsOff1"});
    QCOMPARE(h.Form.StepsChoice(), TStepsChoice::Off);
    const TRows m{{0, 2}, {1, 1}};
    h.SetMatrix(m);
    QCOMPARE(h.Run(QStringLiteral("Gauss1")), (QStringList{"Gaussreduced matrix = ", "[ 1 1 ]", "[ 0 2 ]"}));

    // Triggering a menu item changes the form's choice and unchecks the other items.
    h.Item(QStringLiteral("StepsOperations1"))->trigger();
    QCOMPARE(checkedNames(), QStringList{"StepsOperations1"});
    QCOMPARE(h.Form.StepsChoice(), TStepsChoice::Operations);
    h.SetMatrix(m);
    QCOMPARE(h.Run(QStringLiteral("Gauss1")),
             (QStringList{"R1 <-> R2", "After column 1:", "[ 1 1 ]", "[ 0 2 ]",
                          "Gaussreduced matrix = ", "[ 1 1 ]", "[ 0 2 ]"}));

    // A choice set in code also moves the check mark in the menu, so the menu and the commands
    // cannot disagree.
    h.Form.SetStepsChoice(TStepsChoice::OperationsAndMatrices);
    QCOMPARE(checkedNames(), QStringList{"StepsMatrices1"});
    h.Item(QStringLiteral("StepsOff1"))->trigger();
    QCOMPARE(checkedNames(), QStringList{"StepsOff1"});
    QCOMPARE(h.Form.StepsChoice(), TStepsChoice::Off);
}

QTEST_MAIN(StepsWriterTests)
#include "StepsWriterTests.moc"
