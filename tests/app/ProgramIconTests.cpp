// The program's picture at every installed size and the window icon made of
// them: the same palette and parts at each size, blocks without blur where
// the 32 x 32 picture is enlarged, and the 32 x 32 picture itself unchanged.
#include <QtTest>

#include <set>

#include "ProgramIcon.h"

namespace {

constexpr int Black = 0, Navy = 4, Grey = 8, Red = 9, White = 15;

// The 32 x 32 picture's palette indices, row by row, folded into one number.
quint64 Fingerprint(const QImage& image)
{
    quint64 hash = 1469598103934665603ull;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hash = (hash ^ quint64(image.pixelIndex(x, y))) * 1099511628211ull;
    return hash;
}

}  // namespace

class ProgramIconTests : public QObject {
    Q_OBJECT

private slots:
    void eachSize_data();
    void eachSize();
    void largeSizesAreBlocksOfThe32By32Picture();
    void picture32By32IsUnchanged();
    void windowIconHoldsEverySize();
    void otherSizesAreRefused();
};

void ProgramIconTests::eachSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : ProgramIconSizes)
        QTest::addRow("%d", size) << size;
}

// Every size: the palette of the 32 x 32 picture, a grey border, brackets
// that mirror each other, three red ones and six navy zeros that stand
// clear of the brackets.
void ProgramIconTests::eachSize()
{
    QFETCH(int, size);
    const QImage icon = ProgramIconImage(size);
    QCOMPARE(icon.size(), QSize(size, size));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QCOMPARE(icon.colorTable(), ProgramIconImage().colorTable());
    const int border = size / 32 > 0 ? size / 32 : 1;
    int red = 0, navy = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int index = icon.pixelIndex(x, y);
            QVERIFY2(std::set<int>({Black, Navy, Grey, Red, White}).count(index),
                     qPrintable(QStringLiteral("colour %1 at %2, %3").arg(index).arg(x).arg(y)));
            const bool onBorder = x < border || y < border || x >= size - border || y >= size - border;
            QCOMPARE(index == Grey, onBorder);
            QCOMPARE(index == Black, icon.pixelIndex(size - 1 - x, y) == Black);
            if (index == Red || index == Navy) {
                (index == Red ? red : navy) += 1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        QVERIFY2(
                            icon.pixelIndex(x + dx, y + dy) != Black,
                            qPrintable(QStringLiteral("digit touches a bracket at %1, %2").arg(x).arg(y)));
            }
        }
    QVERIFY(red > 0);
    QVERIFY(navy > red);
}

void ProgramIconTests::largeSizesAreBlocksOfThe32By32Picture()
{
    const QImage picture = ProgramIconImage();
    for (int size : {64, 128, 256}) {
        const QImage icon = ProgramIconImage(size);
        const int factor = size / 32;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (icon.pixelIndex(x, y) != picture.pixelIndex(x / factor, y / factor))
                    QFAIL(qPrintable(QStringLiteral("%1: pixel %2, %3").arg(size).arg(x).arg(y)));
    }
}

// The about box's picture as it was drawn before the other sizes joined it.
void ProgramIconTests::picture32By32IsUnchanged()
{
    QCOMPARE(ProgramIconImage(), ProgramIconImage(32));
    QCOMPARE(Fingerprint(ProgramIconImage()), Q_UINT64_C(1842970757960651403));
}

void ProgramIconTests::windowIconHoldsEverySize()
{
    const QIcon icon = ProgramWindowIcon();
    QList<QSize> expected;
    for (int size : ProgramIconSizes)
        expected.append(QSize(size, size));
    QCOMPARE(icon.availableSizes(), expected);
    for (int size : ProgramIconSizes)
        QCOMPARE(icon.pixmap(size).toImage(), ProgramIconImage(size).convertToFormat(QImage::Format_RGB32));
}

void ProgramIconTests::otherSizesAreRefused()
{
    for (int size : {0, 20, 33, 96 + 1})
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ProgramIconImage(size));
}

QTEST_MAIN(ProgramIconTests)
#include "ProgramIconTests.moc"
