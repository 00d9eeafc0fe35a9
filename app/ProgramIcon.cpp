// The program's own picture, drawn pixel by pixel.
#include "ProgramIcon.h"

#include <QList>
#include <QPixmap>

#include <stdexcept>

namespace {

// Palette indices of the 16 classic display colours used by the icon.
enum : uint {
    Black = 0,
    Navy = 4,
    Grey = 8,
    Red = 9,
    White = 15,
};

const QList<QRgb> SixteenColours = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// A digit as rows of '#' (set) and '.', at most 3 x 5 pixels.
struct TGlyph {
    int Width, Height;
    const char* Rows[5];
};

constexpr TGlyph DigitZero = {3, 5, {"###", "#.#", "#.#", "#.#", "###"}};
constexpr TGlyph DigitOne = {3, 5, {".#.", "##.", ".#.", ".#.", "###"}};
// Three rows are all the small sizes have room for.
constexpr TGlyph SmallZero = {3, 3, {"###", "#.#", "###"}};
constexpr TGlyph SmallOne = {3, 3, {"##.", ".#.", "###"}};
// At 16 pixels a digit is a 2 x 2 dot in its colour.
constexpr TGlyph Dot = {2, 2, {"##", "##"}};

// Where the parts of the picture go at one size. The brackets stand Inset
// pixels in from each edge, Thickness wide with serifs Serif long; digit
// (row, col) has its top left corner at Origin + Pitch * (col, row) and each
// of its pixels is a Scale x Scale block.
struct TLayout {
    int Size;
    int Inset, Thickness, Serif;
    const TGlyph *Zero, *One;
    int Scale;
    int OriginX, OriginY, PitchX, PitchY;
};

constexpr TLayout Layouts[] = {
    {16, 2, 1, 2, &Dot, &Dot, 1, 4, 4, 3, 3},
    {22, 2, 1, 3, &SmallZero, &SmallOne, 1, 4, 4, 5, 5},
    {24, 3, 1, 3, &SmallZero, &SmallOne, 1, 5, 5, 5, 5},
    {32, 3, 2, 5, &DigitZero, &DigitOne, 1, 9, 7, 6, 7},
    {48, 4, 3, 7, &DigitZero, &DigitOne, 2, 12, 7, 9, 12},
};

void FillRect(QImage& image, int x, int y, int width, int height, uint colour)
{
    for (int row = y; row < y + height; ++row)
        for (int col = x; col < x + width; ++col)
            image.setPixel(col, row, colour);
}

void DrawGlyph(QImage& image, const TGlyph& glyph, int scale, int x, int y, uint colour)
{
    for (int row = 0; row < glyph.Height; ++row)
        for (int col = 0; col < glyph.Width; ++col)
            if (glyph.Rows[row][col] == '#')
                FillRect(image, x + scale * col, y + scale * row, scale, scale, colour);
}

QImage Draw(const TLayout& layout)
{
    const int n = layout.Size;
    QImage icon(n, n, QImage::Format_Indexed8);
    icon.setColorTable(SixteenColours);
    icon.fill(White);
    // Grey border, then the two brackets with their serifs.
    FillRect(icon, 0, 0, n, 1, Grey);
    FillRect(icon, 0, n - 1, n, 1, Grey);
    FillRect(icon, 0, 0, 1, n, Grey);
    FillRect(icon, n - 1, 0, 1, n, Grey);
    const int in = layout.Inset, t = layout.Thickness, serif = layout.Serif;
    const int length = n - 2 * in;
    FillRect(icon, in, in, t, length, Black);
    FillRect(icon, in, in, serif, t, Black);
    FillRect(icon, in, n - in - t, serif, t, Black);
    FillRect(icon, n - in - t, in, t, length, Black);
    FillRect(icon, n - in - serif, in, serif, t, Black);
    FillRect(icon, n - in - serif, n - in - t, serif, t, Black);
    // The identity: red ones on the diagonal, navy zeros elsewhere.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int x = layout.OriginX + layout.PitchX * col, y = layout.OriginY + layout.PitchY * row;
            if (row == col)
                DrawGlyph(icon, *layout.One, layout.Scale, x, y, Red);
            else
                DrawGlyph(icon, *layout.Zero, layout.Scale, x, y, Navy);
        }
    return icon;
}

// Each pixel of the picture becomes a factor x factor block: larger, with
// no new colours and no blur.
QImage ScaledUp(const QImage& picture, int factor)
{
    QImage scaled(picture.width() * factor, picture.height() * factor, QImage::Format_Indexed8);
    scaled.setColorTable(picture.colorTable());
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            scaled.setPixel(x, y, picture.pixelIndex(x / factor, y / factor));
    return scaled;
}

}  // namespace

QImage ProgramIconImage()
{
    return ProgramIconImage(32);
}

QImage ProgramIconImage(int size)
{
    for (const TLayout& layout : Layouts)
        if (layout.Size == size)
            return Draw(layout);
    if (size > 32 && size % 32 == 0)
        return ScaledUp(ProgramIconImage(32), size / 32);
    throw std::invalid_argument("no program icon of this size");
}

QIcon ProgramWindowIcon()
{
    QIcon icon;
    for (int size : ProgramIconSizes)
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}
