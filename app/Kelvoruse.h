// The main window: the matrix engine Kelvor1, the menu of commands, the text
// area Memo1 in which every command writes its lines, and the status line
// that shows the hint of the highlighted menu item. The commands that compute
// live in TMatrixCommands; the window runs them from its menu, shows their
// errors, and holds the window utilities (font, colour, clear, print, read-me,
// about box, exit) and the dialogs.
#pragma once

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

#include "Kelvor.h"
#include "MatrixCopy.h"
#include "MatrixOutput.h"
#include "StepsChoice.h"
#include "WindowServices.h"

class QAction;
class QActionGroup;
class QPlainTextEdit;
class QPrinter;
class TAboutKelvorBox;
class TAccuracyDlg;
class TAppSettings;
class TDimensionDlg;
class TEnterMatDlg;
class TFileCommands;
class TExpressionLine;
class TExpressionSession;
class TMatrixCommands;
class TStatusLine;
class TWorkspacePanel;

class TMatrixForm : public QMainWindow, private TLineSink {
    Q_OBJECT

public:
    // The services given here serve the window from its first random matrix
    // on; each one left empty is the window's own standard one.
    explicit TMatrixForm(TWindowServices Services = {}, QWidget* parent = nullptr);
    ~TMatrixForm() override;

    // The engine whose fields are the document: the current matrix is
    // Matrix1 with RowNr1 rows and ColNr1 columns.
    Kelvor::TKelvor& Engine() { return *Kelvor1; }

    // Fractions (Edit menu, off at the start): exact results as fractions.
    void SetFractions(bool On);
    bool Fractions() const;

    // Output. Every line is cut after its 255th character.
    void Write_Message(const QString& S);
    // One line per row; sets elements below 1e-10 in magnitude to 0 in M.
    void Write_Matrix(Kelvor::TMatrix& M, Kelvor::Integer Rows, Kelvor::Integer Cols);

    // Edit > Show steps: Off at start; setting it checks its radio item.
    void SetStepsChoice(TStepsChoice Choice);
    TStepsChoice StepsChoice() const;

public slots:
    void UpdateStatusline(const QString& Hint);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CreateComponents();
    void CreateMenu();
    void AddStepsItem(QAction* Item);
    void CreateDialogs();
    void CreateExpressionLine(class QVBoxLayout* Layout);
    void FormCreate();
    void AppendLine(const QString& Line) override;

    // Runs one command: an error ends it where it arises, the lines already
    // written stay, and the error's text is shown in an error message box.
    void RunCommand(const std::function<void()>& Command);

    // The window utilities and the commands that need a dialog.
    void Entermatrix1Click();
    void Accuracy1Click();
    void Fractions1Click();
    void Clear1Click();
    void Print1Click();
    void Font1Click();
    void Backgroundcolor1Click();
    void Exit1Click();
    void Info1Click();
    void Author1Click();

    // The File menu, the copies of the current matrix (MatrixCopy), and the
    // settings kept between runs (AppSettings).
    void OpenWorkspace1Click();
    void SaveWorkspaceAs1Click();
    void ImportCSV1Click();
    void ExportCSV1Click();
    void SaveOutputAs1Click();
    void CopyAsText1Click();
    void CopyAsOctave1Click();
    void CopyAsCSV1Click();
    void CopyAsLaTeX1Click();
    void CopyCurrentMatrix(TCopyFormat Format);
    void RestoreSettings();

    std::unique_ptr<Kelvor::TKelvor> Kelvor1;
    QPlainTextEdit* Memo1 = nullptr;
    TStatusLine* Statusline = nullptr;
    std::unique_ptr<TMatrixCommands> FCommands;
    std::unique_ptr<TFileCommands> FFiles;
    std::unique_ptr<TAppSettings> FSettings;
    // The expression line under the text area and the Workspace dock.
    std::unique_ptr<TExpressionSession> FSession;
    TExpressionLine* ExpressionLine = nullptr;
    TWorkspacePanel* WorkspacePanel = nullptr;
    QActionGroup* FStepsItems = nullptr;

    // The dialogs, created hidden right after the window in this order and
    // shown again by every use, so their fields keep what was typed last.
    // The window owns them.
    TAboutKelvorBox* AboutKelvorBox = nullptr;
    TAccuracyDlg* AccuracyDlg = nullptr;
    TEnterMatDlg* EnterMatDlg = nullptr;
    TDimensionDlg* DimensionDlg = nullptr;

    TWindowServices FServices;
    // What the font and colour dialogs open on: the last confirmed choice.
    QFont FFontDialogFont;
    QColor FColorDialogColor;
    // Created at the first Print, so that it keeps the user's printer
    // settings from one Print to the next.
    std::unique_ptr<QPrinter> FPrinter;
    bool FHintHandlerInstalled = false;
    bool FOuterSizeFixed = false;
};
