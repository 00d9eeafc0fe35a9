// The program's own sixteen-colour icon, at every size a desktop asks for.
#pragma once

#include <QIcon>
#include <QImage>

#include <array>

// The sizes of the picture in pixels, as installed in the icon theme.
inline constexpr std::array<int, 8> ProgramIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// A bracketed 3 x 3 identity matrix on white: 32 x 32 pixels, 8 bits per
// pixel indexing a palette of the 16 classic display colours. The about box
// shows it.
QImage ProgramIconImage();

// The same picture at one of ProgramIconSizes, in the same palette: 64, 128
// and 256 are the 32 x 32 picture with each pixel made a square block, 48 is
// drawn with the 32 x 32 picture's proportions and two-by-two digits, and 16,
// 22 and 24 are drawn with smaller digits that still read at that size.
QImage ProgramIconImage(int size);

// The window icon: the picture at every one of ProgramIconSizes.
QIcon ProgramWindowIcon();
