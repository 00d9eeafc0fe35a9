/*
 * Gives the test target a single check that always passes.
 */
#include <QtTest>
class PlaceholderTests : public QObject { Q_OBJECT private slots: void builds() { QVERIFY(true); } };
QTEST_MAIN(PlaceholderTests)
#include "PlaceholderTests.moc"
