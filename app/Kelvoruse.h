// The main window: the matrix engine Kelvor1, the menu of commands, the text
// area Memo1 in which every command writes its lines, and the status line
// that shows the hint of the highlighted menu item.
#pragma once

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "Accessibility.h"
#include "Kelvor.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class TAboutKelvorBox;
class TAccuracyDlg;
class TDimensionDlg;
class TEnterMatDlg;

// The kinds of modal message box the window shows.
enum class TMessageKind { Warning, Error };

// Shows a modal message box and returns the button that closed it. The
// window's own shows a QMessageBox; tests install one that records the box
// and answers it at once.
using TMessageBoxHandler = std::function<QMessageBox::StandardButton(
    TMessageKind Kind, const QString& Title, const QString& Text, QMessageBox::StandardButtons Buttons)>;

// One random draw: an integer in 0..k-1. The window's own draws come from a
// generator re-seeded from the time of day by every drawing command; tests
// install a fixed sequence.
using TDrawSource = std::function<int(int k)>;

// Shows one of the window's own dialogs modally and returns how it closed,
// QDialog::Accepted or QDialog::Rejected. The window's own runs the dialog's
// exec(); tests install one that fills the dialog's fields and answers at
// once.
using TDialogRunner = std::function<int(QDialog& Dialog)>;

// The standard font and colour dialogs: given the dialog's current choice,
// return the choice the user confirms, or nothing when the user cancels.
using TFontChooser = std::function<std::optional<QFont>(const QFont& Current)>;
using TColorChooser = std::function<std::optional<QColor>(const QColor& Current)>;

// The print dialog: sets up the printer (or a file to print to) and returns
// false when the user cancels.
using TPrintSetup = std::function<bool(QPrinter& Printer)>;

// Restores published properties of `Component` from a stored description:
// one "Component.Property = Value" per line; blank lines and lines starting
// with '#' are skipped, and lines for other components are ignored. Throws
// std::runtime_error naming the line for a malformed line, an unknown
// property or a value the property cannot hold.
void RestoreProperties(Kelvor::TComponent& Component, const QString& ComponentName,
                       const QString& Description);

class TMatrixForm : public QMainWindow {
    Q_OBJECT

public:
    // A draw source given here already serves the first random matrix that
    // the window writes when it is created.
    explicit TMatrixForm(QWidget* parent = nullptr, TDrawSource DrawSource = {});
    ~TMatrixForm() override;

    // Components.
    std::unique_ptr<Kelvor::TKelvor> Kelvor1;
    QPlainTextEdit* Memo1 = nullptr;
    TStatusLine* Statusline = nullptr;
    QMenuBar* MainMenu1 = nullptr;

    // The dialogs, created hidden right after the window in this order and
    // shown again by every use, so their fields keep what was typed last.
    // The window owns them.
    TAboutKelvorBox* AboutKelvorBox = nullptr;
    TAccuracyDlg* AccuracyDlg = nullptr;
    TEnterMatDlg* EnterMatDlg = nullptr;
    TDimensionDlg* DimensionDlg = nullptr;

    // Menus and their items, named after their captions.
    QMenu* Edit1 = nullptr;
    QAction* Entermatrix1 = nullptr;
    QAction* Randommatrix1 = nullptr;
    QMenu* Specialmatrices1 = nullptr;
    QAction* Identity1 = nullptr;
    QAction* Hilbert1 = nullptr;
    QAction* Vandermonde1 = nullptr;
    QAction* Accuracy1 = nullptr;
    QAction* Clear1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* Font1 = nullptr;
    QAction* Backgroundcolor1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Matrixprocedures1 = nullptr;
    QAction* Inversematrix1 = nullptr;
    QAction* Adjointmatrix1 = nullptr;
    QAction* Transpose1 = nullptr;
    QAction* Gauss1 = nullptr;
    QAction* Hermite1 = nullptr;
    QAction* LUFactorization1 = nullptr;
    QAction* QRFactorization1 = nullptr;
    QMenu* Matrixfunctions1 = nullptr;
    QAction* Trace1 = nullptr;
    QAction* Determinant1 = nullptr;
    QAction* Rank1 = nullptr;
    QAction* Chareq1 = nullptr;
    QAction* Eigenvalues1 = nullptr;
    QAction* VectorDot1 = nullptr;
    QAction* VectorCross1 = nullptr;
    QAction* Absvalue1 = nullptr;
    QMenu* Arithmetic1 = nullptr;
    QAction* Sum1 = nullptr;
    QAction* Subtraction1 = nullptr;
    QAction* Product1 = nullptr;
    QAction* Scalarmult1 = nullptr;
    QAction* MatrixtoPower1 = nullptr;
    QAction* Sysofequations1 = nullptr;
    QMenu* About1 = nullptr;
    QAction* Info1 = nullptr;
    QAction* Author1 = nullptr;

    // Output. Every line is cut after its 255th character.
    void Write_Message(const QString& S);
    // One line per row; sets elements below 1e-10 in magnitude to 0 in M.
    void Write_Matrix(Kelvor::TMatrix& M, Kelvor::Integer Rows, Kelvor::Integer Cols);
    // The number texts at the engine's MatrixAccuracy and the decimal
    // separator of the default locale.
    QString Format_Scientific(long double X) const;
    QString Format_General(long double X) const;

    // Random numbers: Randomize re-seeds from the time of day; Random(k)
    // draws an integer in 0..k-1 and throws std::out_of_range when an
    // installed draw source answers outside that range.
    void SetDrawSource(TDrawSource Source);
    void Randomize();
    int Random(int k);

    // Modal message boxes go through the handler (the window's own when none
    // is installed).
    void SetMessageBoxHandler(TMessageBoxHandler Handler);
    QMessageBox::StandardButton ShowMessage(TMessageKind Kind, const QString& Title,
                                            const QString& Text,
                                            QMessageBox::StandardButtons Buttons);

    // Runs one command: an error ends it where it arises, the lines already
    // written stay, and the error's text is shown in an error message box.
    void RunCommand(const std::function<void()>& Command);

    // The window's dialogs and the standard font, colour and print dialogs
    // go through these (the window's own when none is installed).
    void SetDialogRunner(TDialogRunner Runner);
    void SetFontChooser(TFontChooser Chooser);
    void SetColorChooser(TColorChooser Chooser);
    void SetPrintSetup(TPrintSetup Setup);
    int ShowModal(QDialog& Dialog);

public slots:
    void FormCreate();
    void UpdateStatusline(const QString& Hint);

    void Entermatrix1Click();
    void Randommatrix1Click();
    void Identity1Click();
    void Hilbert1Click();
    void Vandermonde1Click();
    void Accuracy1Click();
    void Clear1Click();
    void Print1Click();
    void Font1Click();
    void Backgroundcolor1Click();
    void Exit1Click();
    void Info1Click();
    void Author1Click();
    void Inversematrix1Click();
    void Adjointmatrix1Click();
    void Transpose1Click();
    void Gauss1Click();
    void Hermite1Click();
    void LUFactorization1Click();
    void Trace1Click();
    void Determinant1Click();
    void Rank1Click();
    void Chareq1Click();
    void Eigenvalues1Click();
    void VectorDot1Click();
    void VectorCross1Click();
    void Absvalue1Click();
    void Sum1Click();
    void Subtraction1Click();
    void Product1Click();
    void Scalarmult1Click();
    void MatrixtoPower1Click();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CreateMenu();
    void CreateComponents();
    void RestoreStoredDescription();
    void CreateDialogs();

    // Command bodies shared by several commands.
    void WriteRandomMatrix();
    void RandomSecondOperand(Kelvor::Integer Rows, Kelvor::Integer Cols);
    void RunWithRandomOperand(Kelvor::TMatrixProcedure Operation, const QString& Caption,
                              Kelvor::Integer Rows, Kelvor::Integer Cols);
    void RunMatrixProcedure(Kelvor::TMatrixProcedure Operation, const QString& Caption);
    void WriteScalarFunction(Kelvor::TMatrixFunction Function, const QString& Caption,
                             bool WholeNumber);
    void RandomVector(Kelvor::TMatrix& M, int Count, bool AsRow);
    void EnterMatrix();
    void DrawSpecialOrder(Kelvor::TMatrixProcedure Operation);
    void WriteSpecialMatrix(const QString& Name);

    TDrawSource FDrawSource;
    TMessageBoxHandler FMessageBoxHandler;
    TDialogRunner FDialogRunner;
    TFontChooser FFontChooser;
    TColorChooser FColorChooser;
    TPrintSetup FPrintSetup;
    // What the font and colour dialogs open on: the last confirmed choice.
    QFont FFontDialogFont;
    QColor FColorDialogColor;
    // Created at the first Print, so that it keeps the user's printer
    // settings from one Print to the next.
    std::unique_ptr<QPrinter> FPrinter;
    std::mt19937 FGenerator;
    bool FHintHandlerInstalled = false;
    bool FOuterSizeFixed = false;
};
