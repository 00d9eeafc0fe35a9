// Renders the main window, after a few commands and with the Arithmetic menu
// open on its first item, to a PNG file, so that the window can be looked at
// without a display:
//
//   QT_QPA_PLATFORM=offscreen build-app/tools/RenderMainWindow window.png
//
// The random draws come from a fixed sequence, so every run draws the same.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <random>

#include "Kelvoruse.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }

    std::mt19937 generator(20240601);
    TMatrixForm form(nullptr, [&generator](int k) {
        return std::uniform_int_distribution<int>(0, k - 1)(generator);
    });
    for (QAction* item : {form.Sum1, form.Determinant1, form.Eigenvalues1, form.VectorCross1,
                          form.Scalarmult1, form.LUFactorization1})
        item->trigger();
    form.show();
    QApplication::processEvents();

    // Highlight an item as the user would: the status line shows its hint.
    form.MainMenu1->setActiveAction(form.Arithmetic1->menuAction());
    form.Arithmetic1->setActiveAction(form.Sum1);
    QApplication::processEvents();

    QPixmap picture = form.grab();
    if (form.Arithmetic1->isVisible()) {
        QPainter painter(&picture);
        painter.drawPixmap(form.mapFromGlobal(form.Arithmetic1->pos()), form.Arithmetic1->grab());
    }
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
