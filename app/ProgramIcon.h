// The program's own 32 x 32 sixteen-colour icon.
#pragma once

#include <QImage>

// A bracketed 3 x 3 identity matrix on white: 32 x 32 pixels, 8 bits per
// pixel indexing a palette of the 16 classic display colours. The about box
// shows it, and it is the window icon of the program.
QImage ProgramIconImage();
