// Renders the program's dialogs to PNG files without a display:
//   QT_QPA_PLATFORM=offscreen RenderDialogs <outdir>
// writes DimensionDlg.png, EnterMatDlg.png (readied for a 2 x 3 matrix with
// a few cells filled), EnterMatDlgPasted.png (a 3 x 4 block pasted into the
// 2 x 3 grid, with the note on what was left out), AccuracyDlg.png,
// AboutKelvorBox.png and the icon ProgramIcon.png.
#include "Abkelvor.h"
#include "Acdial.h"
#include "Dimdlg.h"
#include "Entmat.h"
#include "ProgramIcon.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <cstdio>

namespace {

bool Save(QWidget& dialog, const QDir& dir, const QString& suffix = QString())
{
    dialog.show();
    QApplication::processEvents();
    const QString file = dir.filePath(dialog.objectName() + suffix + QStringLiteral(".png"));
    const bool saved = dialog.grab().save(file);
    dialog.hide();
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
    return saved;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: RenderDialogs <outdir>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    TDimensionDlg dimensions;
    dimensions.RowEdit->setText(QStringLiteral("2"));
    dimensions.ColEdit->setText(QStringLiteral("3"));
    ok &= Save(dimensions, dir);

    TEnterMatDlg entry;
    entry.Prepare(2, 3);
    entry.MatrixGrid->SetCell(1, 1, QStringLiteral("1"));
    entry.MatrixGrid->SetCell(2, 1, QStringLiteral("0.5"));
    entry.MatrixGrid->SetCell(1, 2, QStringLiteral("-4.25E2"));
    ok &= Save(entry, dir);
    entry.Prepare(2, 3);
    entry.MatrixGrid->PasteText(entry.MatrixGrid->CellEditor(1, 1),
                                QStringLiteral("[ 1 2.50E-01 3 4 ]\n[ 5 6 7 8 ]\n[ 9 10 11 12 ]"));
    ok &= Save(entry, dir, QStringLiteral("Pasted"));

    TAccuracyDlg accuracy;
    accuracy.Edit1->setText(QStringLiteral("4"));
    ok &= Save(accuracy, dir);

    TAboutKelvorBox about;
    ok &= Save(about, dir);

    const QString icon = dir.filePath(QStringLiteral("ProgramIcon.png"));
    const bool iconSaved = ProgramIconImage().save(icon);
    std::printf("%s %s\n", iconSaved ? "wrote" : "FAILED", qPrintable(icon));
    return ok && iconSaved ? 0 : 1;
}
