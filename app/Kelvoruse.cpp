/*
 * Main window of the matrix calculator. It creates the calculation core, the matrix commands that
 * write into the output text, the file commands, and the expression session with its line and
 * Workspace dock. It also builds the nested menu bar from a flat table and keeps one instance of
 * each dialog for reuse. Every menu command runs through RunCommand, which turns exceptions into
 * an error message and afterwards lets the session follow any change to the current matrix.
 * Settings are read once, after the menu and the line exist, and written back when the window
 * closes.
 */
#include "Kelvoruse.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

#include "Abkelvor.h"
#include "Accessibility.h"
#include "Acdial.h"
#include "AppSettings.h"
#include "Dimdlg.h"
#include "Entmat.h"
#include "ExpressionLine.h"
#include "ExpressionSession.h"
#include "FileCommands.h"
#include "FixedDialog.h"
#include "LinePrinter.h"
#include "MatrixCommands.h"
#include "ProgramIcon.h"
#include "StoredDescription.h"
#include "TextFile.h"
#include "WorkspacePanel.h"

using namespace Kelvor;

namespace {

// The window's outer size, frame included.
constexpr QSize WindowSize(506, 386);

// The Workspace dock's width at start: a name and its size.
constexpr int WorkspacePanelWidth = 110;

// A relative name, looked up by ReadTextLines with the limit below: 4 × 1024 × 1024 = 4,194,304
// bytes.
const char* const ReadMeName = "KELVOR.TXT";
// Info refuses a longer read-me rather than show part of it.
constexpr qint64 ReadMeLimit = 4 * 1024 * 1024;

// One line of the menu table: a menu (its hint is its accessible
// description) and the End that closes it, a separator, or an item with the
// command it runs, a computing command or a window utility. An item with
// neither does nothing.
struct TMenuEntry {
    // Kind decides which of the other fields count: End and Separator use none, and Menu uses
    // Name, Caption and Hint.
    enum TKind { Menu, End, Separator, Item } Kind;
    const char* Name = nullptr;
    const char* Caption = nullptr;
    const char* Hint = nullptr;
    // Set by Item for a computing command; the utility helper in CreateMenu leaves it null and
    // sets Utility instead, so an entry carries at most one handler.
    void (TMatrixCommands::*Command)() = nullptr;
    void (TMatrixForm::*Utility)() = nullptr;
};

// The aggregate initialisation leaves both handler pointers null.
TMenuEntry Menu(const char* name, const char* caption, const char* description)
{
    return {TMenuEntry::Menu, name, caption, description};
}

TMenuEntry End()
{
    return {TMenuEntry::End};
}

TMenuEntry Separator()
{
    return {TMenuEntry::Separator};
}

// Items created without a command, such as the Show steps choices and Workspacepanel1, get their
// behaviour wired up by name in CreateMenu.
TMenuEntry Item(const char* name, const char* caption, const char* hint,
                void (TMatrixCommands::*command)() = nullptr)
{
    return {TMenuEntry::Item, name, caption, hint, command};
}

}  // namespace

// Each service the caller did not supply gets a default bound to this window as the parent, and
// supplied services are kept as they are. The order of the later steps matters: the menu must
// exist before RestoreSettings looks up actions by name, and FormCreate's first random matrix is
// then written with the restored accuracy, fractions and steps.
TMatrixForm::TMatrixForm(TWindowServices Services, QWidget* parent)
    : QMainWindow(parent), FServices(std::move(Services))
{
    if (!FServices.ShowMessage)
        FServices.ShowMessage = [this](TMessageKind Kind, const QString& Title, const QString& Text,
                                       QMessageBox::StandardButtons Buttons) {
            return StandardServices::ShowMessage(this, Kind, Title, Text, Buttons);
        };
    if (!FServices.RunDialog)
        FServices.RunDialog = StandardServices::RunDialog;
    if (!FServices.ChooseFont)
        FServices.ChooseFont = [this](const QFont& Current) {
            return StandardServices::ChooseFont(this, Current);
        };
    if (!FServices.ChooseColor)
        FServices.ChooseColor = [this](const QColor& Current) {
            return StandardServices::ChooseColor(this, Current);
        };
    if (!FServices.SetUpPrinter)
        FServices.SetUpPrinter = [this](QPrinter& Printer) {
            return StandardServices::SetUpPrinter(this, Printer);
        };
    if (!FServices.ChooseOpenFile)
        FServices.ChooseOpenFile = [this](const QString& Caption, const QString& Filter) {
            return StandardServices::ChooseOpenFile(this, Caption, Filter);
        };
    if (!FServices.ChooseSaveFile)
        FServices.ChooseSaveFile = [this](const QString& Caption, const QString& Filter) {
            return StandardServices::ChooseSaveFile(this, Caption, Filter);
        };
    if (!FServices.AskText)
        FServices.AskText = [this](const QString& Caption, const QString& Label) {
            return StandardServices::AskText(this, Caption, Label);
        };
    // Passes a null pointer to the settings object when no opener was supplied.
    FSettings = std::make_unique<TAppSettings>(FServices.OpenSettings ? FServices.OpenSettings() : nullptr);
    CreateComponents();
    CreateMenu();
    RestoreStoredDescription(*Kelvor1, QStringLiteral("Kelvor1"));
    RestoreSettings();
    // Dialogs come last; only the menu utilities use them, and those cannot run during
    // construction.
    FormCreate();
    CreateDialogs();
}

TMatrixForm::~TMatrixForm() = default;

void TMatrixForm::CreateComponents()
{
    setObjectName(QStringLiteral("MatrixForm"));
    setWindowTitle(QStringLiteral("Matrix application version 1.0"));
    QFont windowFont(QStringLiteral("System"));
    windowFont.setPixelSize(13);
    setFont(windowFont);
    setWindowIcon(ProgramWindowIcon());

    // Kelvor1 must exist before the commands and the session, which both hold references to it.
    // The commands write their lines to this window through the TLineSink interface, that is,
    // through AppendLine.
    Kelvor1 = std::make_unique<TKelvor>(nullptr);
    FCommands =
        std::make_unique<TMatrixCommands>(*Kelvor1, static_cast<TLineSink&>(*this), FServices.DrawSource);
    // The file commands read the output text only when they need it. An empty text gives an empty
    // list, because splitting "" would give one empty line.
    FFiles = std::make_unique<TFileCommands>(*Kelvor1, FCommands->Output(), FServices, [this] {
        const QString text = Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    });
    // Starting values for the font and colour dialogs, which RestoreSettings may replace.
    FFontDialogFont = SystemFont();
    FColorDialogColor = Qt::black;

    setAccessibleDescription(QStringLiteral("Matrix calculator: choose a command from the menu; "
                                            "its results appear in the output"));
    auto* client = new QWidget(this);
    Describe(
        client, QStringLiteral("Output and status line"),
        QStringLiteral("The lines the commands write, with the hint of the highlighted menu item below"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Describe(Memo1, QStringLiteral("Output"),
             QStringLiteral("The lines that the commands write; they can be selected and copied"));
    DescribeScrollBars(Memo1, QStringLiteral("Output"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives in a unique_ptr and is deleted as soon as exec returns.
    connect(Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        std::unique_ptr<QMenu> menu(CreateOutputMenu(*Memo1, pos));
        menu->exec(Memo1->viewport()->mapToGlobal(pos));
    });
    layout->addWidget(Memo1);
    // The layout order puts the expression line between the output and the status line.
    CreateExpressionLine(layout);

    Statusline = new TStatusLine(client);
    Statusline->setObjectName(QStringLiteral("Statusline"));
    Statusline->setFixedHeight(20);
    Statusline->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Statusline->setLineWidth(2);
    Statusline->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont statusFont(QStringLiteral("Times New Roman"));
    statusFont.setPixelSize(11);
    Statusline->setFont(statusFont);
    QPalette statusPalette = Statusline->palette();
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    Statusline->setPalette(statusPalette);
    layout->addWidget(Statusline);

    setCentralWidget(client);
    // At this point the size applies to the client area and the centring is only approximate;
    // showEvent corrects both once the frame size is known.
    resize(WindowSize);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// The line starts with the focus; the dock lists the workspace it uses.
void TMatrixForm::CreateExpressionLine(QVBoxLayout* Layout)
{
    // The session needs both Kelvor1 and FCommands, so it is created after them; the file commands
    // then share its workspace.
    FSession = std::make_unique<TExpressionSession>(*Kelvor1, *FCommands, FServices.DrawSource);
    FFiles->SetWorkspace(&FSession->Workspace());
    ExpressionLine = new TExpressionLine(Layout->parentWidget());
    Layout->addWidget(ExpressionLine);
    // A line reports its own errors, and names only what it assigns.
    connect(ExpressionLine, &TExpressionLine::Submitted, this,
            [this](const QString& line) { FSession->Evaluate(line); });
    ExpressionLine->setFocus();
    // The removal callback returns true only when the user answers Ok, so closing the message box
    // keeps the name.
    WorkspacePanel = new TWorkspacePanel(
        FSession->Workspace(),
        [this](const QString& name) {
            return FServices.ShowMessage(TMessageKind::Warning, QStringLiteral("Workspace"),
                                         QStringLiteral("Remove the name %1?").arg(name),
                                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        },
        this);
    // Choosing a name in the dock inserts it at the cursor of the expression line.
    connect(WorkspacePanel, &TWorkspacePanel::NameChosen, ExpressionLine, &TExpressionLine::InsertAtCursor);
    addDockWidget(Qt::RightDockWidgetArea, WorkspacePanel);
    // Narrow, so that the text area keeps most of the window.
    resizeDocks({WorkspacePanel}, {WorkspacePanelWidth}, Qt::Horizontal);
}

// Each dialog is created once, as a child of the window, and reused every time its utility runs.
void TMatrixForm::CreateDialogs()
{
    AboutKelvorBox = new TAboutKelvorBox(this);
    AccuracyDlg = new TAccuracyDlg(this);
    EnterMatDlg = new TEnterMatDlg(this);
    DimensionDlg = new TDimensionDlg(this);
}

// The table is flat. A Menu entry opens a submenu, either on the menu bar or inside the innermost
// menu still open, and End closes the innermost one. For example, Edit1 opens on the bar,
// Specialmatrices1 opens inside it, and the End after Vandermonde1 returns to Edit1. Menu and End
// entries must balance, and every Item and Separator must lie inside a Menu.
void TMatrixForm::CreateMenu()
{
    // A window utility in the table: an item whose handler is the window's.
    auto utility = [](const char* name, const char* caption, const char* hint,
                      void (TMatrixForm::*handler)()) {
        TMenuEntry entry = Item(name, caption, hint);
        entry.Utility = handler;
        return entry;
    };
    using C = TMatrixCommands;
    using W = TMatrixForm;
    const std::vector<TMenuEntry> table = {
        Menu("File1", "Fi&le", "Open and save workspaces; import and export CSV files; save the output"),
        utility("OpenWorkspace1", "&Open Workspace...", "Add the names of a workspace file to the workspace",
                &W::OpenWorkspace1Click),
        utility("SaveWorkspaceAs1", "&Save Workspace As...", "Write every name of the workspace to a file",
                &W::SaveWorkspaceAs1Click),
        Separator(),
        utility("ImportCSV1", "&Import CSV...", "Read a CSV file into a name or the current matrix",
                &W::ImportCSV1Click),
        utility("ExportCSV1", "E&xport CSV...", "Write the current matrix to a CSV file",
                &W::ExportCSV1Click),
        Separator(),
        utility("SaveOutputAs1", "Save O&utput As...", "Save the lines of this memo as a text file",
                &W::SaveOutputAs1Click),
        End(),

        Menu("Edit1", "&Edit",
             "Enter or build the current matrix; accuracy, printing and the look of the output"),
        utility("Entermatrix1", "Enter &matrix", "Enter a new matrix", &W::Entermatrix1Click),
        Item("Randommatrix1", "&Random matrix", "Generate a random matrix", &C::Randommatrix1Click),
        Menu("Specialmatrices1", "&Special matrices",
             "Build an identity, Hilbert or Vandermonde matrix of random order"),
        Item("Identity1", "&Identity", "Build an identitymatrix", &C::Identity1Click),
        Item("Hilbert1", "&Hilbert", "Build a Hilbertmatrix", &C::Hilbert1Click),
        Item("Vandermonde1", "&Vandermonde", "Build a Vandermondematrix", &C::Vandermonde1Click),
        End(),
        Separator(),
        utility("Accuracy1", "&Accuracy", "Set accuracy of matrixcalculations", &W::Accuracy1Click),
        utility("Fractions1", "Fractio&ns", "Show exact fractions where a result is rational",
                &W::Fractions1Click),
        Menu("Showsteps1", "Show s&teps", "Write the row operations of the elimination commands"),
        Item("StepsOff1", "&Off", "Write the results only"),
        Item("StepsOperations1", "O&perations", "Write the row operations before the results"),
        Item("StepsMatrices1", "Operations &and matrices",
             "Write the row operations and the matrix after each pivot column, at every order"),
        End(),
        Separator(),
        utility("Clear1", "&Clear", "Clear this memo", &W::Clear1Click),
        utility("Print1", "&Print", "Print the contents of this memo", &W::Print1Click),
        Menu("Copymatrix1", "C&opy matrix", "Copy the current matrix to the clipboard"),
        utility("CopyAsText1", "Copy as &Text", "Copy the current matrix as the memo shows it",
                &W::CopyAsText1Click),
        utility("CopyAsOctave1", "Copy as &Octave", "Copy the current matrix as [1 2; 3 4]",
                &W::CopyAsOctave1Click),
        utility("CopyAsCSV1", "Copy as C&SV", "Copy the current matrix as comma-separated values",
                &W::CopyAsCSV1Click),
        utility("CopyAsLaTeX1", "Copy as &LaTeX", "Copy the current matrix as a LaTeX bmatrix",
                &W::CopyAsLaTeX1Click),
        End(),
        Separator(),
        utility("Font1", "&Font", "Change the font of the memo", &W::Font1Click),
        utility("Backgroundcolor1", "&Background color", "Set the backgroundcolor for the memo",
                &W::Backgroundcolor1Click),
        Item("Workspacepanel1", "&Workspace panel", "Show or hide the names of the expression line"),
        Separator(),
        utility("Exit1", "&Exit", "Shut this program down", &W::Exit1Click),
        End(),

        Menu("Matrixprocedures1", "&Matrixprocedures", "Transform the current matrix"),
        Item("Inversematrix1", "&Inverse matrix", "Invert the current active matrix",
             &C::Inversematrix1Click),
        Item("Adjointmatrix1", "&Adjoint matrix", "Calculate the adjointmatrix", &C::Adjointmatrix1Click),
        Item("Transpose1", "&Transpose", "Transpose the current active matrix", &C::Transpose1Click),
        Separator(),
        Item("Gauss1", "&Gauss", "Reduce the matrix to his (her?) Gaussnormalform", &C::Gauss1Click),
        Item("Hermite1", "&Hermite", "Reduce matrix to Hermitenormalform", &C::Hermite1Click),
        Separator(),
        Item("LUFactorization1", "&LU Factorization", "Factorize matrix in L and U matrices",
             &C::LUFactorization1Click),
        Item("QRFactorization1", "&QR Factorization",
             "Factor the matrix into an orthogonal Q and an upper triangular R", &C::QRFactorization1Click),
        End(),

        Menu("Matrixfunctions1", "Matrix&functions", "Compute numbers and equations from the current matrix"),
        Item("Trace1", "&Trace", "Calculate the trace of the current active matrix", &C::Trace1Click),
        Item("Determinant1", "&Determinant", "Find the determinant of the matrix", &C::Determinant1Click),
        Item("Rank1", "&Rank", "Find the rank of the matrix", &C::Rank1Click),
        Separator(),
        Item("Chareq1", "&Char. eq.", "Show the characteristic equation of the current matrix",
             &C::Chareq1Click),
        Item("Eigenvalues1", "&Eigenvalues", "Calculate the eigenvalues of the matrix",
             &C::Eigenvalues1Click),
        Item("Eigenvectors1", "Ei&genvectors", "Calculate the eigenvectors of the matrix",
             &C::Eigenvectors1Click),
        Separator(),
        Item("VectorDot1", "&Vector Dot", "Calculate the scalarproduct of two vectors", &C::VectorDot1Click),
        Item("VectorCross1", "Vector Cr&oss", "Calculate the crossproduct of 2 3-dimensional vectors",
             &C::VectorCross1Click),
        Item("Absvalue1", "&Abs. value", "Calculate the absolute value (norm) of a matrix (vector)",
             &C::Absvalue1Click),
        End(),

        Menu("Arithmetic1", "Ar&ithmetic", "Combine the current matrix with a random one or a number"),
        Item("Sum1", "&Sum", "Add 2 matrices", &C::Sum1Click),
        Item("Subtraction1", "S&ubtraction", "Subtract 2 matrices", &C::Subtraction1Click),
        Item("Product1", "&Multiply", "Multiply 2 matrices", &C::Product1Click),
        Item("Scalarmult1", "&Scalar mult.", "multiply a matrix with a scalar", &C::Scalarmult1Click),
        Item("MatrixtoPower1", "Matrix to &Power", "Raise a matrix to a power", &C::MatrixtoPower1Click),
        Separator(),
        Item("Sysofequations1", "Sys. of &equations",
             "Solve the system whose augmented matrix [A | b] is the current matrix",
             &C::Sysofequations1Click),
        End(),

        Menu("About1", "&About", "About this program"),
        utility("Info1", "&Info", "Show Kelvor.txt", &W::Info1Click),
        Separator(),
        utility("Author1", "&Author", "This program is made by...", &W::Author1Click),
        End(),
    };

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    Describe(bar, QStringLiteral("Main menu"), QStringLiteral("The commands of the program"));
    std::vector<QMenu*> open;  // the menus being filled, innermost last
    // Names and captions are ASCII literals, so reading them as Latin-1 gives the same text.
    for (const TMenuEntry& entry : table) {
        const QString name = QString::fromLatin1(entry.Name);
        const QString caption = QString::fromLatin1(entry.Caption);
        switch (entry.Kind) {
        case TMenuEntry::Menu: {
            QMenu* menu = open.empty() ? bar->addMenu(caption) : open.back()->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            // The accessible name is the caption without its mnemonic ampersand; for example
            // "Fi&le" becomes "File".
            Describe(menu, QString(caption).remove(QLatin1Char('&')), QString::fromLatin1(entry.Hint));
            open.push_back(menu);
            break;
        }
        case TMenuEntry::End: open.pop_back(); break;
        case TMenuEntry::Separator: open.back()->addSeparator(); break;
        case TMenuEntry::Item: {
            QAction* item = open.back()->addAction(caption);
            item->setObjectName(name);
            // Only Fractions1 becomes checkable here. The steps items and Workspacepanel1 are made
            // checkable below.
            item->setCheckable(entry.Utility == &W::Fractions1Click);
            item->setStatusTip(QString::fromLatin1(entry.Hint));
            // Steps items are recognised by their parent menu, and their order in the table
            // decides which choice each one stands for.
            if (open.back()->objectName() == QLatin1String("Showsteps1"))
                AddStepsItem(item);
            // Every command runs under the same error handling.
            if (entry.Command)
                connect(item, &QAction::triggered, this, [this, command = entry.Command] {
                    // The outer lambda holds a copy of the member pointer, and the inner lambda
                    // refers to that copy for the duration of RunCommand.
                    RunCommand([&] { (FCommands.get()->*command)(); });
                });
            else if (entry.Utility)
                connect(item, &QAction::triggered, this,
                        [this, utility = entry.Utility] { RunCommand([&] { (this->*utility)(); }); });
            // Workspacepanel1 has no handler in the table; its behaviour is wired up here.
            if (name == QLatin1String("Workspacepanel1")) {
                // Checked while the dock shows; closing the dock clears it.
                item->setCheckable(true);
                item->setChecked(true);
                connect(item, &QAction::toggled, WorkspacePanel, &QDockWidget::setVisible);
                // The dock, not the window: it also reports while the window is torn down.
                connect(WorkspacePanel, &QDockWidget::visibilityChanged, item,
                        [item, panel = WorkspacePanel](bool) { item->setChecked(!panel->isHidden()); });
            }
            break;
        }
        }
    }
}

// The Show steps items are radio items, one for each choice in the order of
// TStepsChoice.
void TMatrixForm::AddStepsItem(QAction* Item)
{
    // The group is created on the first steps item. A QActionGroup is exclusive by default, so
    // checking one item unchecks the others.
    if (!FStepsItems)
        FStepsItems = new QActionGroup(this);
    // The number of items already in the group gives the choice: the first item is 0, the second 1
    // and the third 2.
    const auto choice = static_cast<TStepsChoice>(FStepsItems->actions().size());
    Item->setCheckable(true);
    Item->setChecked(choice == StepsChoice());
    FStepsItems->addAction(Item);
    // triggered fires only on a user action, not on setChecked, so marking an item in code does
    // not call SetStepsChoice again.
    connect(Item, &QAction::triggered, this, [this, choice] { SetStepsChoice(choice); });
}

void TMatrixForm::SetStepsChoice(TStepsChoice Choice)
{
    // The commands take any value. The bounds check below only decides which item gets marked, so
    // a stored value with no matching item marks none.
    FCommands->SetStepsChoice(Choice);
    const QList<QAction*> items = FStepsItems->actions();
    const auto k = static_cast<qsizetype>(Choice);
    if (k >= 0 && k < items.size())
        items[k]->setChecked(true);
}

TStepsChoice TMatrixForm::StepsChoice() const
{
    return FCommands->StepsChoice();
}

void TMatrixForm::SetFractions(bool On)
{
    // Assumes CreateMenu has already made Fractions1. setChecked does not emit triggered, so this
    // does not run Fractions1Click again.
    findChild<QAction*>(QStringLiteral("Fractions1"))->setChecked(On);
    FCommands->SetFractions(On);
    WorkspacePanel->SetMarkExact(On);
}

bool TMatrixForm::Fractions() const
{
    return FCommands->Fractions();
}

void TMatrixForm::Fractions1Click()
{
    // On a trigger, Qt has already toggled the check state, so the action now holds the new value.
    SetFractions(findChild<QAction*>(QStringLiteral("Fractions1"))->isChecked());
}

void TMatrixForm::FormCreate()
{
    // Up to this point, status tips fall through to QMainWindow's own handling.
    FHintHandlerInstalled = true;
    FCommands->ClearOperands();
    // Runs through RunCommand so that a failure shows as an error message and the session follows
    // the new current matrix.
    RunCommand([this] { FCommands->Randommatrix1Click(); });
}

// The menus report the hint of the highlighted item (the empty text for an
// item without one) as a status tip to the window.
bool TMatrixForm::event(QEvent* e)
{
    // Consuming the event keeps it away from QMainWindow's own handling.
    if (e->type() == QEvent::StatusTip && FHintHandlerInstalled) {
        UpdateStatusline(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TMatrixForm::UpdateStatusline(const QString& Hint)
{
    Statusline->ShowHint(Hint);
}

// The outer size includes the frame, which is known only once the window is
// shown.
void TMatrixForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Runs only once. A restored geometry has already set the flag, so no correction is made then.
    if (FOuterSizeFixed)
        return;
    FOuterSizeFixed = true;
    // Outer size minus client size gives the frame. For example, with a client of 506×386 and a
    // frame of 8×31, the client is resized to 498×355 so that the outer size becomes 506×386.
    // isEmpty is true when either side is zero or less, so a window with no reported frame is left
    // alone.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!frame.isEmpty()) {
        resize(WindowSize - frame);
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - frameGeometry().center() + pos());
    }
}

// --- Output ------------------------------------------------------------------

void TMatrixForm::AppendLine(const QString& Line)
{
    Memo1->appendPlainText(Line);
    // Putting the cursor on the last block and scrolling to it keeps the newest line in view; any
    // selection the user made is dropped.
    QTextCursor last(Memo1->document()->lastBlock());
    Memo1->setTextCursor(last);
    Memo1->ensureCursorVisible();
}

void TMatrixForm::Write_Message(const QString& S)
{
    FCommands->Output().Write_Message(S);
}

void TMatrixForm::Write_Matrix(TMatrix& M, Integer Rows, Integer Cols)
{
    FCommands->Output().Write_Matrix(M, Rows, Cols);
}

// --- Message boxes and dialogs ---------------------------------------------

void TMatrixForm::RunCommand(const std::function<void()>& Command)
{
    // A command that changes the current matrix leaves it named "ans".
    const TExpressionSession::TCurrent before = FSession->Current();
    // The destructor runs on every exit, including after the error message is shown. Before refers
    // to a local that was declared earlier and is therefore destroyed later, so the reference is
    // still valid when the destructor runs.
    struct TFollow {
        TExpressionSession& Session;
        const TExpressionSession::TCurrent& Before;
        ~TFollow() { Session.FollowCurrentMatrix(Before); }
    } follow{*FSession, before};
    QString error;
    try {
        Command();
        return;
    } catch (const std::exception& e) {
        // The exception text is read as UTF-8.
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unknown error");
    }
    // Reached only when the command threw, because the success path returns inside the try block.
    FServices.ShowMessage(TMessageKind::Error, QStringLiteral("Error"), error, QMessageBox::Ok);
}

// --- Commands with a dialog, and the window utilities ------------------------

void TMatrixForm::Entermatrix1Click()
{
    if (FServices.RunDialog(*DimensionDlg) != QDialog::Accepted)
        return;
    // The matrix dialog is prepared from the dimensions the commands stored. If the text cannot be
    // used, EnterDimensions can throw, and RunCommand then reports it.
    FCommands->EnterDimensions(DimensionDlg->RowEdit->text(), DimensionDlg->ColEdit->text());
    EnterMatDlg->Prepare(Kelvor1->RowNr1, Kelvor1->ColNr1);
    if (FServices.RunDialog(*EnterMatDlg) != QDialog::Accepted)
        return;  // the new dimensions over the old elements
    const TMatrixGrid& grid = *EnterMatDlg->MatrixGrid;
    // The grid is indexed column first, so row and col are swapped here. The lambda reads the grid
    // while EnterElements runs.
    FCommands->EnterElements([&grid](int row, int col) { return grid.Cell(col, row); });
}

void TMatrixForm::Accuracy1Click()
{
    if (FServices.RunDialog(*AccuracyDlg) != QDialog::Accepted)
        return;
    FCommands->SetAccuracy(AccuracyDlg->Edit1->text());
    // Stores the accuracy as the core holds it after parsing. If SetAccuracy throws, nothing is
    // stored.
    FSettings->SetAccuracy(Kelvor1->MatrixAccuracy);
}

// The font and colour dialogs open on the choice last confirmed in them (at
// first "System" 13 pixels and black), not on what the text area shows.
void TMatrixForm::Font1Click()
{
    // An empty optional means the dialog was cancelled.
    const std::optional<QFont> chosen = FServices.ChooseFont(FFontDialogFont);
    if (!chosen)
        return;
    FFontDialogFont = *chosen;
    Memo1->setFont(*chosen);
    FSettings->SetFont(*chosen);
}

void TMatrixForm::Backgroundcolor1Click()
{
    const std::optional<QColor> chosen = FServices.ChooseColor(FColorDialogColor);
    // An invalid colour is treated like a cancelled dialog.
    if (!chosen || !chosen->isValid())
        return;
    FColorDialogColor = *chosen;
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, *chosen);
    Memo1->setPalette(palette);
    FSettings->SetBackground(*chosen);
}

void TMatrixForm::Clear1Click()
{
    const QMessageBox::StandardButton answer =
        FServices.ShowMessage(TMessageKind::Warning, QStringLiteral("Warning"),
                              QStringLiteral("You're about to erase the contents of this memo! Continu?"),
                              QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok)
        Memo1->clear();
}

void TMatrixForm::Print1Click()
{
    // The printer is created on first use and kept, so the settings made in the setup dialog carry
    // over to the next print.
    if (!FPrinter)
        FPrinter = std::make_unique<QPrinter>();
    if (!FServices.SetUpPrinter(*FPrinter))
        return;
    const QString text = Memo1->toPlainText();
    // An empty text prints no lines instead of one empty line.
    PrintLines(*FPrinter, Memo1->font(), text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

// The text area keeps its content unless the whole file could be read.
void TMatrixForm::Info1Click()
{
    // Runs under RunCommand, so anything ReadTextLines throws is shown as an error message.
    Memo1->setPlainText(ReadTextLines(QString::fromLatin1(ReadMeName), ReadMeLimit));
}

void TMatrixForm::Author1Click()
{
    // The result is ignored; the box only informs.
    FServices.RunDialog(*AboutKelvorBox);
}

void TMatrixForm::Exit1Click()
{
    // Goes through closeEvent, which stores the settings.
    close();
}

// --- File menu, copies and settings --------------------------------------------

void TMatrixForm::OpenWorkspace1Click()
{
    FFiles->OpenWorkspace();
}

void TMatrixForm::SaveWorkspaceAs1Click()
{
    FFiles->SaveWorkspaceAs();
}

void TMatrixForm::ImportCSV1Click()
{
    FFiles->ImportCsv();
}

void TMatrixForm::ExportCSV1Click()
{
    FFiles->ExportCsv();
}

void TMatrixForm::SaveOutputAs1Click()
{
    FFiles->SaveOutputAs();
}

void TMatrixForm::CopyCurrentMatrix(TCopyFormat Format)
{
    // CurrentMatrixCopy formats the matrix using the output settings of the commands.
    QGuiApplication::clipboard()->setText(CurrentMatrixCopy(*Kelvor1, FCommands->Output(), Format));
}

void TMatrixForm::CopyAsText1Click()
{
    CopyCurrentMatrix(TCopyFormat::Text);
}

void TMatrixForm::CopyAsOctave1Click()
{
    CopyCurrentMatrix(TCopyFormat::Octave);
}

void TMatrixForm::CopyAsCSV1Click()
{
    CopyCurrentMatrix(TCopyFormat::Csv);
}

void TMatrixForm::CopyAsLaTeX1Click()
{
    CopyCurrentMatrix(TCopyFormat::Latex);
}

// What the last run kept; anything missing or unreadable keeps its default.
void TMatrixForm::RestoreSettings()
{
    if (const std::optional<int> accuracy = FSettings->Accuracy())
        Kelvor1->MatrixAccuracy = static_cast<Integer>(*accuracy);
    if (const std::optional<QFont> font = FSettings->Font()) {
        FFontDialogFont = *font;
        Memo1->setFont(*font);
    }
    if (const std::optional<QColor> color = FSettings->Background()) {
        FColorDialogColor = *color;
        QPalette palette = Memo1->palette();
        palette.setColor(QPalette::Base, *color);
        Memo1->setPalette(palette);
    }
    // A geometry that restores replaces the first showing's size and place.
    if (const std::optional<QByteArray> geometry = FSettings->Geometry())
        FOuterSizeFixed = restoreGeometry(*geometry);
    if (const std::optional<bool> visible = FSettings->WorkspacePanelVisible(); visible && !*visible)
        if (auto* item = findChild<QAction*>(QStringLiteral("Workspacepanel1")))
            item->setChecked(false);  // hides the dock
    if (const std::optional<QStringList> history = FSettings->ExpressionHistory())
        ExpressionLine->SetHistory(*history);
    if (const std::optional<bool> fractions = FSettings->Fractions())
        SetFractions(*fractions);
    // The stored integer is cast without a check; SetStepsChoice only marks an item when the value
    // falls within the item list.
    if (const std::optional<int> steps = FSettings->StepsChoice())
        SetStepsChoice(static_cast<TStepsChoice>(*steps));
}

void TMatrixForm::closeEvent(QCloseEvent* e)
{
    // Stores the state before the base class handles the close. This happens on every close
    // request the window receives.
    FSettings->SetGeometry(saveGeometry());
    FSettings->SetWorkspacePanelVisible(!WorkspacePanel->isHidden());
    FSettings->SetExpressionHistory(ExpressionLine->History());
    FSettings->SetFractions(Fractions());
    FSettings->SetStepsChoice(static_cast<int>(StepsChoice()));
    QMainWindow::closeEvent(e);
}
