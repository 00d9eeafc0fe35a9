// The program's own picture, drawn pixel by pixel.
#include "ProgramIcon.h"

#include <QList>

namespace {

// Palette indices of the 16 classic display colours used by the icon.
enum : uint {
    Black = 0, Navy = 4, Grey = 8, Red = 9, White = 15,
};

const QList<QRgb> SixteenColours = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// 3 x 5 pixel digits, one string per row, '#' set.
constexpr const char* DigitZero[5] = {"###", "#.#", "#.#", "#.#", "###"};
constexpr const char* DigitOne[5] = {".#.", "##.", ".#.", ".#.", "###"};

void FillRect(QImage& image, int x, int y, int width, int height, uint colour)
{
    for (int row = y; row < y + height; ++row)
        for (int col = x; col < x + width; ++col)
            image.setPixel(col, row, colour);
}

void DrawDigit(QImage& image, const char* const (&glyph)[5], int x, int y, uint colour)
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (glyph[row][col] == '#')
                image.setPixel(x + col, y + row, colour);
}

}  // namespace

QImage ProgramIconImage()
{
    QImage icon(32, 32, QImage::Format_Indexed8);
    icon.setColorTable(SixteenColours);
    icon.fill(White);
    // Grey border, then the two brackets with their serifs.
    FillRect(icon, 0, 0, 32, 1, Grey);
    FillRect(icon, 0, 31, 32, 1, Grey);
    FillRect(icon, 0, 0, 1, 32, Grey);
    FillRect(icon, 31, 0, 1, 32, Grey);
    FillRect(icon, 3, 3, 2, 26, Black);
    FillRect(icon, 3, 3, 5, 2, Black);
    FillRect(icon, 3, 27, 5, 2, Black);
    FillRect(icon, 27, 3, 2, 26, Black);
    FillRect(icon, 24, 3, 5, 2, Black);
    FillRect(icon, 24, 27, 5, 2, Black);
    // The identity: red ones on the diagonal, navy zeros elsewhere.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int x = 9 + 6 * col, y = 7 + 7 * row;
            if (row == col)
                DrawDigit(icon, DigitOne, x, y, Red);
            else
                DrawDigit(icon, DigitZero, x, y, Navy);
        }
    return icon;
}
