// Writes the program's icon, the picture of the about box, to a PNG file:
//
//   ExportIcon matrixapp.png
//
// The build runs it to produce the icon that is installed for the desktop.
#include <QImage>

#include <cstdio>

#include "ProgramIcon.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    if (!ProgramIconImage().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
