// The number texts: digits, rounding of the exact binary value, accuracy
// bounds, exponent widths and the decimal separator.
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

#include "Kelvor.h"
#include "NumberFormat.h"

// Registers long double with Qt's meta-type system, so QTest::addColumn<long double> and QFETCH
// can carry extended values through the data rows below.
Q_DECLARE_METATYPE(long double)

namespace {

// Rounds a value to Kelvor::Real and widens it back. Rows that use it expect the text of the value
// the engine actually stores, not of the wider literal.
long double StoredAsReal(long double x)
{
    return Kelvor::Real(x);
}

}  // namespace

// QtTest runs each slot once per row that its matching _data slot adds, and fetches the row's
// columns by name.
class NumberFormatTests : public QObject {
    Q_OBJECT

private slots:
    void scientific_data();
    void scientific();
    void general_data();
    void general();
};

// Each row gives a value, an accuracy in significant digits, a decimal separator and the exact
// text Format_Scientific must return.
void NumberFormatTests::scientific_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("accuracy");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    const QString point = QStringLiteral(".");
    // The default accuracy shows two decimals.
    QTest::newRow("half") << 0.5L << 3 << point << "5.00E-01";
    // At three digits the stored third looks like the exact one; the 18-digit row further down
    // shows where the two differ.
    QTest::newRow("third") << StoredAsReal(1.0L / 3.0L) << 3 << point << "3.33E-01";
    QTest::newRow("negative") << -1234.5L << 3 << point << "-1.23E+03";
    // Three digits turn 9.996 into 10.0, so the mantissa is renormalised to 1.00 and the exponent
    // goes up by one, from E+00 to E+01.
    QTest::newRow("carry into the exponent") << 9.996L << 3 << point << "1.00E+01";
    QTest::newRow("three-digit exponent") << 1e100L << 3 << point << "1.00E+100";
    QTest::newRow("three-digit negative exponent") << 1.5e-100L << 3 << point << "1.50E-100";
    QTest::newRow("zero") << 0.0L << 3 << point << "0.00E+00";
    // An accuracy below 2 is raised to 2, so zero still shows one decimal.
    QTest::newRow("zero at accuracy 1") << 0.0L << 1 << point << "0.0E+00";
    QTest::newRow("tiny kept") << StoredAsReal(2e-10L) << 3 << point << "2.00E-10";

    // Accuracy is bounded to 2..18 significant digits.
    QTest::newRow("accuracy 4") << StoredAsReal(1.0L / 3.0L) << 4 << point << "3.333E-01";
    QTest::newRow("accuracy 2") << 0.5L << 2 << point << "5.0E-01";
    // Accuracies of 1 and -7 are both clamped up to 2 digits, giving one decimal; 25 is clamped
    // down to 18 digits, giving seventeen decimals.
    QTest::newRow("accuracy 1 counts as 2") << 0.5L << 1 << point << "5.0E-01";
    QTest::newRow("accuracy -7 counts as 2") << 0.5L << -7 << point << "5.0E-01";
    QTest::newRow("accuracy 25 counts as 18") << 0.5L << 25 << point << "5.00000000000000000E-01";
    QTest::newRow("accuracy 18 shows the stored binary value")
        << StoredAsReal(1.0L / 3.0L) << 18 << point << "3.33333333333484916E-01";
    // 0.1 has no exact binary form, so the digits of its stored rounding appear once 18 digits are
    // shown.
    QTest::newRow("0.1 as a six-byte real") << StoredAsReal(0.1L) << 18 << point << "1.00000000000022737E-01";

    // Exact halfway cases round away from zero; values just below do not.
    QTest::newRow("halfway up") << 0.125L << 2 << point << "1.3E-01";
    // Rounding is symmetric: the negative halfway value also moves away from zero, to -1.3 rather
    // than -1.2.
    QTest::newRow("halfway negative") << -0.125L << 2 << point << "-1.3E-01";
    QTest::newRow("halfway 1.125") << 1.125L << 3 << point << "1.13E+00";
    // 0.0625 is 6.25E-02 exactly in binary, so at two digits it is a true halfway case and becomes
    // 6.3.
    QTest::newRow("halfway 0.0625") << 0.0625L << 2 << point << "6.3E-02";
    // nextafter toward zero gives the long double just below 0.125. Its two-digit text is 1.2,
    // which shows the rounding uses the exact binary value and not a shorter decimal.
    QTest::newRow("just below halfway") << std::nextafter(0.125L, 0.0L) << 2 << point << "1.2E-01";
    // The row expects the binary value of 99.95 to lie just under the decimal, so three digits
    // give 9.99E+01 and not 1.00E+02.
    QTest::newRow("99.95 lies below its decimal") << 99.95L << 3 << point << "9.99E+01";
    // At 18 digits the gap below 0.125 lies far beyond the last digit shown, so the value rounds
    // up to 1.25 followed by zeros.
    QTest::newRow("just below halfway, carry at 18 digits")
        << std::nextafter(0.125L, 0.0L) << 18 << point << "1.25000000000000000E-01";

    // The ends of the six-byte range and of the extended range.
    QTest::newRow("largest six-byte real")
        << std::ldexp(2.0L - std::ldexp(1.0L, -39), 126) << 11 << point << "1.7014118346E+38";
    // ldexp(1, -128) is 2 to the power -128, built exactly without going through a decimal
    // literal.
    QTest::newRow("smallest six-byte real") << std::ldexp(1.0L, -128) << 11 << point << "2.9387358771E-39";
    // Exponents above 999 take four digits. The exponent field grows as needed rather than having
    // a fixed width.
    QTest::newRow("largest extended") << LDBL_MAX << 3 << point << "1.19E+4932";
    QTest::newRow("smallest extended") << LDBL_TRUE_MIN << 3 << point << "3.65E-4951";
    // Non-finite values print as bare words, with no mantissa digits or exponent, whatever the
    // accuracy.
    QTest::newRow("infinity") << std::numeric_limits<long double>::infinity() << 3 << point << "INF";
    QTest::newRow("minus infinity") << -std::numeric_limits<long double>::infinity() << 3 << point << "-INF";
    QTest::newRow("not a number") << std::numeric_limits<long double>::quiet_NaN() << 3 << point << "NAN";

    // The separator replaces only the decimal point; the sign and the exponent are unchanged.
    QTest::newRow("comma separator") << -0.5L << 3 << QStringLiteral(",") << "-5,00E-01";
}

void NumberFormatTests::scientific()
{
    QFETCH(long double, value);
    QFETCH(int, accuracy);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    // The whole text is compared, so padding, sign and exponent width all have to match the row
    // exactly.
    QCOMPARE(Format_Scientific(value, accuracy, separator), expected);
}

// Format_General takes no accuracy argument, so its rows carry only a value, a separator and the
// expected text.
void NumberFormatTests::general_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    const QString point = QStringLiteral(".");
    QTest::newRow("rank") << 3.0L << point << "3";
    QTest::newRow("scalar") << 57.0L << point << "57";
    QTest::newRow("hundred") << 100.0L << point << "100";
    QTest::newRow("zero") << 0.0L << point << "0";
    QTest::newRow("negative") << -12.0L << point << "-12";
    // Whole numbers of up to 15 digits print as plain integers, without a point or an exponent.
    QTest::newRow("fifteen digits") << 999999999999999.0L << point << "999999999999999";
    QTest::newRow("negative fifteen digits") << -999999999999999.0L << point << "-999999999999999";

    // Values outside the whole numbers of up to 15 digits still get a text.
    QTest::newRow("sixteen digits") << 1e15L << point << "1E15";
    // Beyond those integers the exponent is written without a sign or zero padding: E20, not E+20
    // as Format_Scientific writes it.
    QTest::newRow("large") << 1.5e20L << point << "1.5E20";
    QTest::newRow("fraction") << 0.5L << point << "0.5";
    QTest::newRow("fraction, comma") << 0.5L << QStringLiteral(",") << "0,5";
    QTest::newRow("mixed") << -1234.5L << point << "-1234.5";
    // 0.000015 keeps fixed notation while 1.5e-7 switches to an exponent, so the switch lies
    // between these two magnitudes.
    QTest::newRow("small fixed") << 0.000015L << point << "0.000015";
    QTest::newRow("small exponent") << 1.5e-7L << point << "1.5E-7";
    // The unrounded long double third shows 15 significant digits, no more.
    QTest::newRow("third") << 1.0L / 3.0L << point << "0.333333333333333";
    QTest::newRow("infinity") << std::numeric_limits<long double>::infinity() << point << "INF";
}

void NumberFormatTests::general()
{
    QFETCH(long double, value);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(Format_General(value, separator), expected);
}

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(NumberFormatTests)
#include "NumberFormatTests.moc"
