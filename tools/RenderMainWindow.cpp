// Renders the main window to a PNG file, so that it can be looked at without
// a display:
//
//   QT_QPA_PLATFORM=offscreen build-app/tools/RenderMainWindow <output.png> [scene]
//
// Scenes:
//   menu     (the default) after a few commands, with the Arithmetic menu
//            open on its first item
//   entered  after Enter matrix of a 3 x 4 matrix and a Hilbert matrix
//   grid     the grid dialog as Enter matrix shows it, with the 3 x 4 cells
//            typed
//   info     after Info, which reads KELVOR.TXT from the current directory
//
// The random draws come from a fixed sequence, and the dialogs are answered
// by the tool, so every run draws the same.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <random>

#include "Dimdlg.h"
#include "Entmat.h"
#include "Kelvoruse.h"

namespace {

// Answers Enter matrix with a 3 x 4 matrix; in the grid scene the grid
// dialog is also captured as it is shown.
void AnswerEnterMatrix(TMatrixForm& form, QPixmap* grid)
{
    form.SetDialogRunner([grid](QDialog& dialog) {
        if (auto* d = qobject_cast<TDimensionDlg*>(&dialog)) {
            d->RowEdit->setText(QStringLiteral("3"));
            d->ColEdit->setText(QStringLiteral("4"));
        } else if (auto* d = qobject_cast<TEnterMatDlg*>(&dialog)) {
            const QStringList cells = {"1", "0.5", "-2", "1e-12", "4", "5", "6.25", "7",
                                       "-8", "9", "10", "1.5E3"};
            for (int k = 0; k < cells.size(); ++k)
                d->MatrixGrid->SetCell(1 + k % 4, 1 + k / 4, cells[k]);
            if (grid) {
                d->show();
                QApplication::processEvents();
                *grid = d->grab();
                d->hide();
            }
        }
        return int(QDialog::Accepted);
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString scene = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("menu");
    const QStringList scenes = {"menu", "entered", "grid", "info"};
    if (argc < 2 || argc > 3 || !scenes.contains(scene)) {
        std::fprintf(stderr, "usage: %s <output.png> [menu|entered|grid|info]\n", argv[0]);
        return 2;
    }

    std::mt19937 generator(20240601);
    TMatrixForm form(nullptr, [&generator](int k) {
        return std::uniform_int_distribution<int>(0, k - 1)(generator);
    });
    // Error boxes would block; their texts go to the terminal.
    form.SetMessageBoxHandler([](TMessageKind, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return QMessageBox::Ok;
    });

    QPixmap picture;
    if (scene == QLatin1String("menu")) {
        for (QAction* item : {form.Sum1, form.Determinant1, form.Eigenvalues1, form.VectorCross1,
                              form.Scalarmult1, form.LUFactorization1})
            item->trigger();
    } else if (scene == QLatin1String("entered")) {
        AnswerEnterMatrix(form, nullptr);
        form.Entermatrix1->trigger();
        form.Hilbert1->trigger();
    } else if (scene == QLatin1String("grid")) {
        AnswerEnterMatrix(form, &picture);
        form.Entermatrix1->trigger();
    } else {
        form.Info1->trigger();
    }

    if (picture.isNull()) {
        form.show();
        QApplication::processEvents();
        if (scene == QLatin1String("menu")) {
            // Highlight an item as the user would: the status line shows its hint.
            form.MainMenu1->setActiveAction(form.Arithmetic1->menuAction());
            form.Arithmetic1->setActiveAction(form.Sum1);
            QApplication::processEvents();
        }
        picture = form.grab();
        if (form.Arithmetic1->isVisible()) {
            QPainter painter(&picture);
            painter.drawPixmap(form.mapFromGlobal(form.Arithmetic1->pos()), form.Arithmetic1->grab());
        }
    }
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
