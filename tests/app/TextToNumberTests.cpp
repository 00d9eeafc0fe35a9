/*
 * Tests for TextToInteger and TextToFloat, mostly as data-driven slots that pair each text either
 * with its expected value or with a refusal, meaning an EConvertError whose message quotes the
 * whole text. Integer rows cover signs, leading blanks, the 32-bit range and $-prefixed
 * hexadecimal read as a bit pattern. Float rows cover separators, exponents, the long double
 * range, the 63-character reading limit and the locale's default separator. RefusalOf turns a
 * throw into its message, so a refusal is checked by string comparison, and Show prints long
 * doubles for failure messages.
 */
#include "TextToNumber.h"

#include <QtTest>
#include <cfloat>
#include <cstdint>

// Needed so that addColumn<long double> and QFETCH can carry long double values through the test
// data.
Q_DECLARE_METATYPE(long double)

namespace {

QString Show(long double x)
{
    // Prints 21 significant digits, so a failing value and its expected value that would look
    // equal at fewer digits can still show their difference.
    return QString::asprintf("%.21Lg", x);
}

// The message of the conversion error that f raises; empty if none.
template <typename F>
QString RefusalOf(F f)
{
    // Only EConvertError is caught; any other exception leaves the test function and fails it.
    // When nothing is thrown, the empty result never equals a quoted refusal message.
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return {};
}

}  // namespace

class TextToNumberTests : public QObject {
    Q_OBJECT
private slots:
    void acceptsIntegers_data();
    void acceptsIntegers();
    void refusesIntegers_data();
    void refusesIntegers();
    void acceptsFloats_data();
    void acceptsFloats();
    void refusesFloats_data();
    void refusesFloats();
    void readsOnlyFirst63Characters_data();
    void readsOnlyFirst63Characters();
    void usesTheGivenDecimalSeparator();
    void defaultSeparatorFollowsTheLocale();
    void errorIsAStdException();
};

void TextToNumberTests::acceptsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading blanks") << "   42" << 42;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-7" << -7;
    QTest::newRow("blanks then sign") << "  -15" << -15;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // INT32_MIN is used because the literal -2147483648 is unary minus applied to 2147483648,
    // which does not fit in int.
    QTest::newRow("smallest") << "-2147483648" << INT32_MIN;
    QTest::newRow("many leading zeros") << "000000000000000000000000000000000012" << 12;
    QTest::newRow("hex lower case") << "$ff" << 255;
    QTest::newRow("hex upper case") << "$7FFFFFFF" << 2147483647;
    // Hex text is taken as a 32-bit pattern, so $80000000 becomes INT32_MIN and $FFFFFFFF becomes
    // -1.
    QTest::newRow("hex top bit is the sign") << "$80000000" << INT32_MIN;
    QTest::newRow("hex all ones") << "$FFFFFFFF" << -1;
    QTest::newRow("hex negated") << " -$10" << -16;
    // The sign is applied after the pattern is read: -$FFFFFFFF is -(-1), which is 1.
    QTest::newRow("hex negated pattern") << "-$FFFFFFFF" << 1;
    // Leading zeros do not count against the eight-digit hex limit: these 17 characters still give
    // 0x1A, which is 26.
    QTest::newRow("hex leading zeros") << "$0000000000000001A" << 26;
}

void TextToNumberTests::acceptsIntegers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(TextToInteger(text), expected);
}

void TextToNumberTests::refusesIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("sign only") << "-";
    QTest::newRow("dollar only") << "$";
    QTest::newRow("signed dollar only") << "+$";
    QTest::newRow("letters") << "abc";
    QTest::newRow("place markers") << "%1%2";
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("inner blank") << "1 2";
    QTest::newRow("blank after sign") << "- 1";
    QTest::newRow("two signs") << "--1";
    QTest::newRow("sign after dollar") << "$-1";
    QTest::newRow("hex digit without dollar") << "1F";
    QTest::newRow("C prefix") << "0x10";
    QTest::newRow("decimal point") << "1.0";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("tab") << "\t1";
    QTest::newRow("one above largest") << "2147483648";
    QTest::newRow("one below smallest") << "-2147483649";
    QTest::newRow("33-bit hex") << "$100000000";
    // The value decides a refusal, not the length, since the long zero-padded strings above are
    // accepted.
    QTest::newRow("long digit string") << "99999999999999999999999999999999999999";
    QTest::newRow("long hex string") << "$FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
    // Only ASCII digits are accepted, even though Unicode classes these characters as digits.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663));
    QTest::newRow("full-width digit") << QString(QChar(0xFF11));
}

void TextToNumberTests::refusesIntegers()
{
    QFETCH(QString, text);
    QCOMPARE(RefusalOf([&] { TextToInteger(text); }), "'" + text + "' is not a valid integer value");
}

void TextToNumberTests::acceptsFloats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<long double>("expected");
    QTest::newRow("integer") << "3" << 3.0L;
    QTest::newRow("fraction") << "1.5" << 1.5L;
    QTest::newRow("negative") << "-2.25" << -2.25L;
    QTest::newRow("plus") << "+4" << 4.0L;
    // Blanks after a float are accepted, unlike the integer row "12 ", which is refused.
    QTest::newRow("blanks around") << "   6.5   " << 6.5L;
    QTest::newRow("no fraction digits") << "5." << 5.0L;
    QTest::newRow("no integer digits") << ".5" << 0.5L;
    QTest::newRow("signed, no integer digits") << "-.25" << -0.25L;
    QTest::newRow("exponent") << "1e3" << 1000.0L;
    QTest::newRow("capital exponent with sign") << "1E+3" << 1000.0L;
    QTest::newRow("negative exponent") << "2.5e-3" << 2.5e-3L;
    QTest::newRow("separator then exponent") << "7.e1" << 70.0L;
    QTest::newRow("tiny") << "1e-12" << 1e-12L;
    // Correct rounding, not digit-by-digit accumulation.
    QTest::newRow("one tenth") << "0.1" << 0.1L;
    QTest::newRow("many digits") << "3.14159265358979323846264338327950288"
                                 << 3.14159265358979323846264338327950288L;
    QTest::newRow("largest") << "1.18973149535723176502e4932" << LDBL_MAX;
    QTest::newRow("subnormal") << "1e-4940" << 1e-4940L;
    // Underflow below the smallest subnormal gives zero rather than a refusal, while overflow is
    // refused.
    QTest::newRow("below the smallest subnormal") << "1e-5000" << 0.0L;
    // A zero mantissa stays zero however large the exponent is, whereas 1e99999999999999999999 is
    // refused.
    QTest::newRow("zero with huge exponent") << "0e999999999999" << 0.0L;
    QTest::newRow("exponent with leading zeros") << "1e0000000000000000000000000000002" << 100.0L;
}

void TextToNumberTests::acceptsFloats()
{
    QFETCH(QString, text);
    QFETCH(long double, expected);
    // The separator is passed explicitly, so these rows do not depend on the machine's locale.
    const long double actual = TextToFloat(text, u'.');
    // Exact equality is required; QCOMPARE on floating types would accept values that are only
    // nearly equal.
    QVERIFY2(actual == expected, qPrintable(Show(actual) + " instead of " + Show(expected)));
}

void TextToNumberTests::refusesFloats_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "    ";
    QTest::newRow("separator only") << ".";
    QTest::newRow("sign only") << "-";
    QTest::newRow("sign and separator") << "+.";
    QTest::newRow("separator and exponent") << ".e5";
    QTest::newRow("exponent only") << "e5";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("exponent sign without digits") << "1e+";
    QTest::newRow("two separators") << "1.2.3";
    QTest::newRow("other separator") << "1,5";
    QTest::newRow("blank inside") << "1 5";
    QTest::newRow("blank after sign") << "- 1";
    QTest::newRow("blank before exponent") << "1 e5";
    QTest::newRow("trailing letter") << "1e5x";
    QTest::newRow("letters") << "abc";
    QTest::newRow("place markers") << "%1%2";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("hexadecimal") << "0x1p3";
    QTest::newRow("dollar hex") << "$10";
    QTest::newRow("tab") << "\t1";
    QTest::newRow("overflow") << "1e5000";
    QTest::newRow("negative overflow") << "-1.2e4932";
    QTest::newRow("huge exponent") << "1e99999999999999999999";
}

void TextToNumberTests::refusesFloats()
{
    QFETCH(QString, text);
    QCOMPARE(RefusalOf([&] { TextToFloat(text, u'.'); }),
             "'" + text + "' is not a valid floating point value");
}

// Only the first 63 characters count; the message still quotes the whole text.
void TextToNumberTests::readsOnlyFirst63Characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<long double>("expected");
    // A 1 followed by 62 zeros is exactly 63 characters and is worth 1e62.
    const QString sixtyThreeDigits = "1" + QString(62, u'0');
    QTest::newRow("64th character ignored") << sixtyThreeDigits + "x" << true << 1e62L;
    QTest::newRow("64th digit ignored") << sixtyThreeDigits + "0" << true << 1e62L;
    // "1e" plus 60 zeros is 62 characters, so the 63rd character, '1', is the last one read. The
    // exponent is therefore 1 and the result 10.
    QTest::newRow("cut inside the exponent") << "1e" + QString(60, u'0') + "15" << true << 10.0L;
    // "1" plus 61 zeros is 62 characters, so the 63rd character is 'e' and the cut leaves an
    // exponent with no digits.
    QTest::newRow("cut leaves an exponent without digits") << "1" + QString(61, u'0') + "e5" << false << 0.0L;
    // The 'x' is the 63rd character, inside the window, so the text is refused.
    QTest::newRow("bad character within the first 63") << QString(62, u'1') + "x9" << false << 0.0L;
}

void TextToNumberTests::readsOnlyFirst63Characters()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(long double, expected);
    if (valid) {
        const long double actual = TextToFloat(text, u'.');
        QVERIFY2(actual == expected, qPrintable(Show(actual) + " instead of " + Show(expected)));
    } else {
        QCOMPARE(RefusalOf([&] { TextToFloat(text, u'.'); }),
                 "'" + text + "' is not a valid floating point value");
    }
}

void TextToNumberTests::usesTheGivenDecimalSeparator()
{
    QVERIFY(TextToFloat("1,5", u',') == 1.5L);
    QVERIFY(TextToFloat(",25e1", u',') == 2.5L);
    // With ',' as the separator, '.' becomes an ordinary invalid character.
    QCOMPARE(RefusalOf([] { TextToFloat("1.5", u','); }), "'1.5' is not a valid floating point value");
}

void TextToNumberTests::defaultSeparatorFollowsTheLocale()
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QChar separator = LocaleDecimalSeparator();
    const long double value = TextToFloat("-1,5");
    // The default locale is restored before the checks, because a failing QCOMPARE returns early
    // and would otherwise leave the German locale for later tests.
    QLocale::setDefault(saved);
    QCOMPARE(separator, u',');
    QVERIFY(value == -1.5L);
}

// what() carries the message in UTF-8, for handlers that catch any std::exception.
void TextToNumberTests::errorIsAStdException()
{
    // Non-ASCII letters make the check depend on what() being UTF-8, since they survive fromUtf8
    // only in that encoding.
    const QString text = QString::fromUtf8("\u00e9l\u00e8ve");
    try {
        TextToFloat(text, u'.');
        QFAIL("no error");
    } catch (const std::exception& e) {
        // Catching std::exception requires EConvertError to derive from it.
        QCOMPARE(QString::fromUtf8(e.what()), "'" + text + "' is not a valid floating point value");
    }
}

QTEST_MAIN(TextToNumberTests)
#include "TextToNumberTests.moc"
