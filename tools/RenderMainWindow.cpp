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
//   file     after a few commands, with the File menu open on Import CSV
//   expression  a few lines typed into the expression line, with the
//            Workspace panel listing the names
//
// The random draws come from a fixed sequence, and the dialogs are answered
// by the tool, so every run draws the same.
#include <QApplication>
#include <QKeyEvent>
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

// Answers Enter matrix with a 3 x 4 matrix; when `grid` is given, the grid
// dialog is also captured as it is shown.
TDialogRunner AnswerEnterMatrix(QPixmap* grid)
{
    return [grid](QDialog& dialog) {
        if (auto* d = qobject_cast<TDimensionDlg*>(&dialog)) {
            d->RowEdit->setText(QStringLiteral("3"));
            d->ColEdit->setText(QStringLiteral("4"));
        } else if (auto* d = qobject_cast<TEnterMatDlg*>(&dialog)) {
            const QStringList cells = {"1",    "0.5", "-2", "1e-12", "4",  "5",
                                       "6.25", "7",   "-8", "9",     "10", "1.5E3"};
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
    };
}

template <typename T>
T* Child(const QObject& parent, const char* name)
{
    return parent.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString scene = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("menu");
    const QStringList scenes = {"menu", "entered", "grid", "info", "solve", "file", "expression"};
    if (argc < 2 || argc > 3 || !scenes.contains(scene)) {
        std::fprintf(stderr, "usage: %s <output.png> [menu|entered|grid|info|solve|file|expression]\n", argv[0]);
        return 2;
    }

    QPixmap picture;
    std::mt19937 generator(20240601);
    TWindowServices services;
    services.DrawSource = [&generator](int k) {
        return std::uniform_int_distribution<int>(0, k - 1)(generator);
    };
    // Error boxes would block; their texts go to the terminal.
    services.ShowMessage = [](TMessageKind, const QString& title, const QString& text,
                              QMessageBox::StandardButtons) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return QMessageBox::Ok;
    };
    services.RunDialog = AnswerEnterMatrix(scene == QLatin1String("grid") ? &picture : nullptr);
    TMatrixForm form(services);
    auto trigger = [&form](const char* name) { Child<QAction>(form, name)->trigger(); };

    if (scene == QLatin1String("menu") || scene == QLatin1String("file")) {
        for (const char* item :
             {"Sum1", "Determinant1", "Eigenvalues1", "VectorCross1", "Scalarmult1", "LUFactorization1"})
            trigger(item);
    } else if (scene == QLatin1String("entered")) {
        trigger("Entermatrix1");
        trigger("Hilbert1");
    } else if (scene == QLatin1String("grid")) {
        trigger("Entermatrix1");
    } else if (scene == QLatin1String("solve")) {
        // The entered 3 x 4 matrix as a system, then its Q, whose
        // eigenvalues lie on the unit circle.
        for (const char* item :
             {"Entermatrix1", "Sysofequations1", "QRFactorization1", "Eigenvalues1", "Eigenvectors1"})
            trigger(item);
    } else if (scene == QLatin1String("expression")) {
        auto* line = Child<QLineEdit>(form, "ExpressionLine");
        for (const char* typed : {"A = [4 -2; 1 1]", "b = [2; 3];", "x = A \\ b", "k = det(A)", "B = A^2 - k*eye(2)",
                                  "C + 1"}) {
            line->setText(QString::fromLatin1(typed));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(line, &enter);
        }
        line->setText(QStringLiteral("inv(A)*b"));
    } else {
        trigger("Info1");
    }

    if (picture.isNull()) {
        form.show();
        QApplication::processEvents();
        // Highlight an item as the user would: the status line shows its hint.
        QMenu* open = nullptr;
        const QStringList menuScenes = {"menu", "solve", "file"};
        if (menuScenes.contains(scene)) {
            const int k = static_cast<int>(menuScenes.indexOf(scene));
            const char* const menus[] = {"Arithmetic1", "Matrixfunctions1", "File1"};
            const char* const items[] = {"Sum1", "Eigenvectors1", "ImportCSV1"};
            open = Child<QMenu>(form, menus[k]);
            Child<QMenuBar>(form, "MainMenu1")->setActiveAction(open->menuAction());
            open->setActiveAction(Child<QAction>(form, items[k]));
            QApplication::processEvents();
        }
        picture = form.grab();
        if (open && open->isVisible()) {
            QPainter painter(&picture);
            painter.drawPixmap(form.mapFromGlobal(open->pos()), open->grab());
        }
    }
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
