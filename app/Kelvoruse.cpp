// The main window and its commands. A command fills the engine's fields
// (often with random operands that it prints first), calls an entry point,
// and writes a caption line and the result into Memo1.
#include "Kelvoruse.h"

#include <QColorDialog>
#include <QEvent>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Abkelvor.h"
#include "Acdial.h"
#include "Dimdlg.h"
#include "Entmat.h"
#include "NumberFormat.h"
#include "ProgramIcon.h"
#include "TextToNumber.h"

// Resources of a static library are linked in only when initialised by name,
// which must happen outside any namespace.
static void InitialiseFormResources()
{
    Q_INIT_RESOURCE(Kelvoruse);
}

using namespace Kelvor;

namespace {

constexpr int MaxLineLength = 255;
constexpr long double TinyElement = 1e-10L;    // printed and stored as 0
constexpr long double TinyEigenPart = 1e-8L;   // real parts set to 0, imaginary parts ignored

const char* const FormDescription = ":/forms/MatrixForm.txt";

// A count of rows, columns or elements as far as the containers reach.
int Within(int count)
{
    return std::clamp(count, 0, MaxDim);
}

QString IntegerText(long long value)
{
    return QString::number(value);
}

}  // namespace

void RestoreProperties(TComponent& Component, const QString& ComponentName, const QString& Description)
{
    const QStringList lines = Description.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        const QString line = lines[k].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("Stored window description, line %1: ").arg(k + 1);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const qsizetype dot = line.indexOf(QLatin1Char('.'));
        if (equals < 0 || dot < 0 || dot > equals)
            throw std::runtime_error((where + QStringLiteral("expected Component.Property = Value"))
                                         .toStdString());
        if (line.left(dot).trimmed() != ComponentName)
            continue;
        const std::string name = line.mid(dot + 1, equals - dot - 1).trimmed().toStdString();
        const std::string value = line.mid(equals + 1).trimmed().toStdString();
        if (!Component.HasProperty(name))
            throw std::runtime_error(
                (where + QStringLiteral("unknown property ")).toStdString() + name);
        try {
            Component.SetPropertyText(name, value);
        } catch (const std::exception& e) {
            throw std::runtime_error(where.toStdString() + e.what());
        }
    }
}

TMatrixForm::TMatrixForm(QWidget* parent, TDrawSource DrawSource)
    : QMainWindow(parent), FDrawSource(std::move(DrawSource))
{
    CreateComponents();
    CreateMenu();
    RestoreStoredDescription();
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

    Kelvor1 = std::make_unique<TKelvor>(nullptr);
    FFontDialogFont = SystemFont();
    FColorDialogColor = Qt::black;

    setAccessibleDescription(QStringLiteral("Matrix calculator: choose a command from the menu; "
                                            "its results appear in the output"));
    auto* client = new QWidget(this);
    Describe(client, QStringLiteral("Output and status line"),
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
    layout->addWidget(Memo1);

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
    resize(506, 386);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TMatrixForm::CreateDialogs()
{
    AboutKelvorBox = new TAboutKelvorBox(this);
    AccuracyDlg = new TAccuracyDlg(this);
    EnterMatDlg = new TEnterMatDlg(this);
    DimensionDlg = new TDimensionDlg(this);
}

void TMatrixForm::CreateMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    Describe(MainMenu1, QStringLiteral("Main menu"), QStringLiteral("The commands of the program"));
    auto addMenu = [](auto* parent, const char* name, const char* caption, const char* description) {
        QMenu* menu = parent->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        Describe(menu, QString::fromLatin1(caption).remove(QLatin1Char('&')), QString::fromLatin1(description));
        return menu;
    };
    auto addItem = [this](QMenu* menu, const char* name, const char* caption, const char* hint,
                          void (TMatrixForm::*handler)()) {
        QAction* item = menu->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        item->setStatusTip(QString::fromLatin1(hint));
        if (handler)
            connect(item, &QAction::triggered, this, handler);
        return item;
    };

    Edit1 = addMenu(MainMenu1, "Edit1", "&Edit",
                    "Enter or build the current matrix; accuracy, printing and the look of the output");
    Entermatrix1 = addItem(Edit1, "Entermatrix1", "Enter &matrix", "Enter a new matrix",
                           &TMatrixForm::Entermatrix1Click);
    Randommatrix1 = addItem(Edit1, "Randommatrix1", "&Random matrix", "Generate a random matrix",
                            &TMatrixForm::Randommatrix1Click);
    Specialmatrices1 = addMenu(Edit1, "Specialmatrices1", "&Special matrices",
                               "Build an identity, Hilbert or Vandermonde matrix of random order");
    Identity1 = addItem(Specialmatrices1, "Identity1", "&Identity", "Build an identitymatrix",
                        &TMatrixForm::Identity1Click);
    Hilbert1 = addItem(Specialmatrices1, "Hilbert1", "&Hilbert", "Build a Hilbertmatrix",
                       &TMatrixForm::Hilbert1Click);
    Vandermonde1 = addItem(Specialmatrices1, "Vandermonde1", "&Vandermonde",
                           "Build a Vandermondematrix", &TMatrixForm::Vandermonde1Click);
    Edit1->addSeparator();
    Accuracy1 = addItem(Edit1, "Accuracy1", "&Accuracy", "Set accuracy of matrixcalculations",
                        &TMatrixForm::Accuracy1Click);
    Edit1->addSeparator();
    Clear1 = addItem(Edit1, "Clear1", "&Clear", "Clear this memo", &TMatrixForm::Clear1Click);
    Print1 = addItem(Edit1, "Print1", "&Print", "Print the contents of this memo",
                     &TMatrixForm::Print1Click);
    Edit1->addSeparator();
    Font1 = addItem(Edit1, "Font1", "&Font", "Change the font of the memo", &TMatrixForm::Font1Click);
    Backgroundcolor1 = addItem(Edit1, "Backgroundcolor1", "&Background color",
                               "Set the backgroundcolor for the memo",
                               &TMatrixForm::Backgroundcolor1Click);
    Edit1->addSeparator();
    Exit1 = addItem(Edit1, "Exit1", "&Exit", "Shut this program down", &TMatrixForm::Exit1Click);

    Matrixprocedures1 = addMenu(MainMenu1, "Matrixprocedures1", "&Matrixprocedures",
                                "Transform the current matrix");
    Inversematrix1 = addItem(Matrixprocedures1, "Inversematrix1", "&Inverse matrix",
                             "Invert the current active matrix", &TMatrixForm::Inversematrix1Click);
    Adjointmatrix1 = addItem(Matrixprocedures1, "Adjointmatrix1", "&Adjoint matrix",
                             "Calculate the adjointmatrix", &TMatrixForm::Adjointmatrix1Click);
    Transpose1 = addItem(Matrixprocedures1, "Transpose1", "&Transpose",
                         "Transpose the current active matrix", &TMatrixForm::Transpose1Click);
    Matrixprocedures1->addSeparator();
    Gauss1 = addItem(Matrixprocedures1, "Gauss1", "&Gauss",
                     "Reduce the matrix to his (her?) Gaussnormalform", &TMatrixForm::Gauss1Click);
    Hermite1 = addItem(Matrixprocedures1, "Hermite1", "&Hermite", "Reduce matrix to Hermitenormalform",
                       &TMatrixForm::Hermite1Click);
    Matrixprocedures1->addSeparator();
    LUFactorization1 = addItem(Matrixprocedures1, "LUFactorization1", "&LU Factorization",
                               "Factorize matrix in L and U matrices",
                               &TMatrixForm::LUFactorization1Click);
    QRFactorization1 = addItem(Matrixprocedures1, "QRFactorization1", "&QR Factorization",
                               "Not implemented", nullptr);

    Matrixfunctions1 = addMenu(MainMenu1, "Matrixfunctions1", "Matrix&functions",
                               "Compute numbers and equations from the current matrix");
    Trace1 = addItem(Matrixfunctions1, "Trace1", "&Trace",
                     "Calculate the trace of the current active matrix", &TMatrixForm::Trace1Click);
    Determinant1 = addItem(Matrixfunctions1, "Determinant1", "&Determinant",
                           "Find the determinant of the matrix", &TMatrixForm::Determinant1Click);
    Rank1 = addItem(Matrixfunctions1, "Rank1", "&Rank", "Find the rank of the matrix",
                    &TMatrixForm::Rank1Click);
    Matrixfunctions1->addSeparator();
    Chareq1 = addItem(Matrixfunctions1, "Chareq1", "&Char. eq.",
                      "Show the characteristic equation of the current matrix",
                      &TMatrixForm::Chareq1Click);
    Eigenvalues1 = addItem(Matrixfunctions1, "Eigenvalues1", "&Eigenvalues",
                           "Calculate the eigenvalues of the matrix", &TMatrixForm::Eigenvalues1Click);
    Matrixfunctions1->addSeparator();
    VectorDot1 = addItem(Matrixfunctions1, "VectorDot1", "&Vector Dot",
                         "Calculate the scalarproduct of two vectors", &TMatrixForm::VectorDot1Click);
    VectorCross1 = addItem(Matrixfunctions1, "VectorCross1", "Vector Cr&oss",
                           "Calculate the crossproduct of 2 3-dimensional vectors",
                           &TMatrixForm::VectorCross1Click);
    Absvalue1 = addItem(Matrixfunctions1, "Absvalue1", "&Abs. value",
                        "Calculate the absolute value (norm) of a matrix (vector)",
                        &TMatrixForm::Absvalue1Click);

    Arithmetic1 = addMenu(MainMenu1, "Arithmetic1", "Ar&ithmetic",
                          "Combine the current matrix with a random one or a number");
    Sum1 = addItem(Arithmetic1, "Sum1", "&Sum", "Add 2 matrices", &TMatrixForm::Sum1Click);
    Subtraction1 = addItem(Arithmetic1, "Subtraction1", "S&ubtraction", "Subtract 2 matrices",
                           &TMatrixForm::Subtraction1Click);
    Product1 = addItem(Arithmetic1, "Product1", "&Multiply", "Multiply 2 matrices",
                       &TMatrixForm::Product1Click);
    Scalarmult1 = addItem(Arithmetic1, "Scalarmult1", "&Scalar mult.",
                          "multiply a matrix with a scalar", &TMatrixForm::Scalarmult1Click);
    MatrixtoPower1 = addItem(Arithmetic1, "MatrixtoPower1", "Matrix to &Power",
                             "Raise a matrix to a power", &TMatrixForm::MatrixtoPower1Click);
    Arithmetic1->addSeparator();
    Sysofequations1 = addItem(Arithmetic1, "Sysofequations1", "Sys. of &equations",
                              "Not implemented", nullptr);

    About1 = addMenu(MainMenu1, "About1", "&About", "About this program");
    Info1 = addItem(About1, "Info1", "&Info", "Show Kelvor.txt", &TMatrixForm::Info1Click);
    About1->addSeparator();
    Author1 = addItem(About1, "Author1", "&Author", "This program is made by...",
                      &TMatrixForm::Author1Click);
}

void TMatrixForm::RestoreStoredDescription()
{
    InitialiseFormResources();
    QFile file(QString::fromLatin1(FormDescription));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(std::string("Cannot open file ") + FormDescription);
    RestoreProperties(*Kelvor1, QStringLiteral("Kelvor1"), QString::fromUtf8(file.readAll()));
}

void TMatrixForm::FormCreate()
{
    FHintHandlerInstalled = true;
    ZeroMatrix(Kelvor1->Matrix1, 10, 10);
    ZeroMatrix(Kelvor1->Matrix2, 10, 10);
    Randommatrix1Click();
}

// The menus report the hint of the highlighted item (the empty text for an
// item without one) as a status tip to the window.
bool TMatrixForm::event(QEvent* e)
{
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
    if (FOuterSizeFixed)
        return;
    FOuterSizeFixed = true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!frame.isEmpty()) {
        resize(QSize(506, 386) - frame);
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - frameGeometry().center() + pos());
    }
}

// --- Output --------------------------------------------------------------

void TMatrixForm::Write_Message(const QString& S)
{
    Memo1->appendPlainText(S.left(MaxLineLength));
    QTextCursor last(Memo1->document()->lastBlock());
    Memo1->setTextCursor(last);
    Memo1->ensureCursorVisible();
}

void TMatrixForm::Write_Matrix(TMatrix& M, Integer Rows, Integer Cols)
{
    const int rows = Within(Rows);
    const int cols = Within(Cols);
    for (int i = 1; i <= rows; ++i) {
        QString line = QStringLiteral("[ ");
        for (int j = 1; j <= cols; ++j) {
            const long double x = M(i, j);
            QString text;
            if (x == std::trunc(x)) {
                // Whole numbers beyond the 32-bit range are valid results too
                // (powers grow fast); they print like any other large value.
                if (x >= -2147483648.0L && x <= 2147483647.0L)
                    text = IntegerText(static_cast<long long>(x));
                else
                    text = Format_Scientific(x);
            } else if (std::fabs(x) < TinyElement) {
                M(i, j) = Real();
                text = QStringLiteral("0");
            } else {
                text = Format_Scientific(x);
            }
            line += text;
            line += QLatin1Char(' ');
        }
        line += QLatin1Char(']');
        Write_Message(line);
    }
}

QString TMatrixForm::Format_Scientific(long double X) const
{
    return ::Format_Scientific(X, Kelvor1->MatrixAccuracy, QString(LocaleDecimalSeparator()));
}

QString TMatrixForm::Format_General(long double X) const
{
    return ::Format_General(X, QString(LocaleDecimalSeparator()));
}

// --- Random numbers and message boxes -------------------------------------

void TMatrixForm::SetDrawSource(TDrawSource Source)
{
    FDrawSource = std::move(Source);
}

void TMatrixForm::Randomize()
{
    const QTime now = QTime::currentTime();
    const unsigned hundredths =
        ((static_cast<unsigned>(now.hour()) * 60 + now.minute()) * 60 + now.second()) * 100 +
        now.msec() / 10;
    FGenerator.seed(hundredths);
}

int TMatrixForm::Random(int k)
{
    if (k < 1)
        throw std::invalid_argument("Random draw from an empty range");
    if (!FDrawSource)
        return std::uniform_int_distribution<int>(0, k - 1)(FGenerator);
    const int r = FDrawSource(k);
    if (r < 0 || r >= k)
        throw std::out_of_range("Random draw " + std::to_string(r) + " outside 0.." +
                                std::to_string(k - 1));
    return r;
}

void TMatrixForm::SetMessageBoxHandler(TMessageBoxHandler Handler)
{
    FMessageBoxHandler = std::move(Handler);
}

QMessageBox::StandardButton TMatrixForm::ShowMessage(TMessageKind Kind, const QString& Title,
                                                     const QString& Text,
                                                     QMessageBox::StandardButtons Buttons)
{
    if (FMessageBoxHandler)
        return FMessageBoxHandler(Kind, Title, Text, Buttons);
    QMessageBox box(Kind == TMessageKind::Warning ? QMessageBox::Warning : QMessageBox::Critical,
                    Title, Text, Buttons, this);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(QStringLiteral("&OK"));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("&Cancel"));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TMatrixForm::RunCommand(const std::function<void()>& Command)
{
    QString error;
    try {
        Command();
        return;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unknown error");
    }
    ShowMessage(TMessageKind::Error, QStringLiteral("Error"), error, QMessageBox::Ok);
}

// --- Dialogs -----------------------------------------------------------------

void TMatrixForm::SetDialogRunner(TDialogRunner Runner)
{
    FDialogRunner = std::move(Runner);
}

void TMatrixForm::SetFontChooser(TFontChooser Chooser)
{
    FFontChooser = std::move(Chooser);
}

void TMatrixForm::SetColorChooser(TColorChooser Chooser)
{
    FColorChooser = std::move(Chooser);
}

void TMatrixForm::SetPrintSetup(TPrintSetup Setup)
{
    FPrintSetup = std::move(Setup);
}

int TMatrixForm::ShowModal(QDialog& Dialog)
{
    return FDialogRunner ? FDialogRunner(Dialog) : Dialog.exec();
}

// --- Commands on random matrices ------------------------------------------

void TMatrixForm::WriteRandomMatrix()
{
    TKelvor& K = *Kelvor1;
    Randomize();
    const int n = Random(5) + 1;
    K.RowNr1 = static_cast<Integer>(n);
    K.ColNr1 = K.RowNr1;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            K.Matrix1(i, j) = static_cast<long double>(Random(10));
    Write_Message(QStringLiteral("A random matrix "));
    Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

void TMatrixForm::Randommatrix1Click()
{
    RunCommand([this] { WriteRandomMatrix(); });
}

// The second operand is drawn with the shape the operation needs, and the
// operand printed is exactly the one the engine uses.
void TMatrixForm::RandomSecondOperand(Integer Rows, Integer Cols)
{
    TKelvor& K = *Kelvor1;
    Randomize();
    K.RowNr2 = Rows;
    K.ColNr2 = Cols;
    for (int i = 1; i <= Within(K.RowNr2); ++i)
        for (int j = 1; j <= Within(K.ColNr2); ++j)
            K.Matrix2(i, j) = static_cast<long double>(Random(10));
    Write_Message(QStringLiteral("Another random matrix "));
    Write_Matrix(K.Matrix2, K.RowNr2, K.ColNr2);
}

void TMatrixForm::RunWithRandomOperand(TMatrixProcedure Operation, const QString& Caption,
                                       Integer Rows, Integer Cols)
{
    TKelvor& K = *Kelvor1;
    RandomSecondOperand(Rows, Cols);
    K.MatProc = Operation;
    K.ExecProcedure(K.MatProc);
    Write_Message(Caption);
    Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

// Sum and difference need the current matrix's shape.
void TMatrixForm::Sum1Click()
{
    RunCommand([this] {
        RunWithRandomOperand(fdAddition, QStringLiteral("Sum of both = "), Kelvor1->RowNr1,
                             Kelvor1->ColNr1);
    });
}

void TMatrixForm::Subtraction1Click()
{
    RunCommand([this] {
        RunWithRandomOperand(fdSubtraction, QStringLiteral("The first minus the second = "),
                             Kelvor1->RowNr1, Kelvor1->ColNr1);
    });
}

// A square right operand of order ColNr1 keeps the current matrix's shape.
void TMatrixForm::Product1Click()
{
    RunCommand([this] {
        RunWithRandomOperand(fdMultiplication, QStringLiteral("Product of both = "),
                             Kelvor1->ColNr1, Kelvor1->ColNr1);
    });
}

void TMatrixForm::Scalarmult1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        Randomize();
        K.Scalar = static_cast<long double>(Random(100) + 1);
        K.MatProc = fdScalarmult;
        const QString caption =
            QStringLiteral("Matrix multiplied with ") + Format_General(K.Scalar) + QStringLiteral(" =");
        K.ExecProcedure(K.MatProc);
        Write_Message(caption);
        Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
    });
}

// The one command that turns the floating-point errors into an output line.
void TMatrixForm::MatrixtoPower1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        Randomize();
        K.MatPower = static_cast<Integer>(Random(10));
        K.MatProc = fdMatrixpower;
        const QString caption =
            QStringLiteral("Matrix to power ") + IntegerText(K.MatPower) + QStringLiteral(" =");
        try {
            K.ExecProcedure(K.MatProc);
            Write_Message(caption);
            Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
        } catch (const EFloatingPointError&) {
            Write_Message(QStringLiteral("Error occured!"));
        }
    });
}

// --- Vector commands -------------------------------------------------------

// Count random digits into the first row (AsRow) or first column of M.
void TMatrixForm::RandomVector(TMatrix& M, int Count, bool AsRow)
{
    for (int k = 1; k <= Count; ++k) {
        Real& element = AsRow ? M(1, k) : M(k, 1);
        element = static_cast<long double>(Random(10));
    }
}

void TMatrixForm::VectorDot1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        Randomize();
        const Integer n = static_cast<Integer>(Random(9) + 1);
        const bool asRow = n % 2 == 1;  // odd lengths are rows, even ones columns
        RandomVector(K.Matrix1, n, asRow);
        K.RowNr1 = asRow ? 1 : n;
        K.ColNr1 = asRow ? n : 1;
        Write_Message(QStringLiteral("First vector: "));
        Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
        RandomVector(K.Matrix2, n, asRow);
        K.RowNr2 = asRow ? 1 : n;
        K.ColNr2 = asRow ? n : 1;
        Write_Message(QStringLiteral("Second vector: "));
        Write_Matrix(K.Matrix2, K.RowNr2, K.ColNr2);
        K.MatFunc = fdDotproduct;
        const Real v = K.ExecFunction(K.MatFunc);
        Write_Message(QStringLiteral("Dotproduct of both vectors = ") + Format_Scientific(v));
    });
}

void TMatrixForm::VectorCross1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        Randomize();
        RandomVector(K.Matrix1, 3, true);
        K.RowNr1 = 1;
        K.ColNr1 = 3;
        Write_Message(QStringLiteral("First vector: "));
        Write_Matrix(K.Matrix1, 1, 3);
        RandomVector(K.Matrix2, 3, true);
        K.RowNr2 = 1;
        K.ColNr2 = 3;
        Write_Message(QStringLiteral("Second vector: "));
        Write_Matrix(K.Matrix2, 1, 3);
        K.MatProc = fdCrossProduct;
        K.ExecProcedure(K.MatProc);
        Write_Message(QStringLiteral("Crossproduct (vector) of both vectors: "));
        Write_Message(QStringLiteral("[") + Format_Scientific(K.Vector(1)) + QLatin1Char(' ') +
                      Format_Scientific(K.Vector(2)) + QLatin1Char(' ') +
                      Format_Scientific(K.Vector(3)) + QStringLiteral("]"));
    });
}

void TMatrixForm::Absvalue1Click()
{
    RunCommand([this] {
        WriteRandomMatrix();
        Kelvor1->MatFunc = fdAbsvalue;
        const Real v = Kelvor1->ExecFunction(Kelvor1->MatFunc);
        Write_Message(QStringLiteral("Absolute value (norm) of matrix (vector) = ") +
                      Format_Scientific(v));
    });
}

// --- Commands on the current matrix ----------------------------------------

void TMatrixForm::RunMatrixProcedure(TMatrixProcedure Operation, const QString& Caption)
{
    TKelvor& K = *Kelvor1;
    K.MatProc = Operation;
    K.ExecProcedure(K.MatProc);
    Write_Message(Caption);
    Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

void TMatrixForm::WriteScalarFunction(TMatrixFunction Function, const QString& Caption,
                                      bool WholeNumber)
{
    TKelvor& K = *Kelvor1;
    K.MatFunc = Function;
    const Real v = K.ExecFunction(K.MatFunc);
    Write_Message(Caption + (WholeNumber ? Format_General(v) : Format_Scientific(v)));
}

void TMatrixForm::Transpose1Click()
{
    RunCommand([this] { RunMatrixProcedure(fdTranspose, QStringLiteral("Transposed matrix = ")); });
}

void TMatrixForm::Trace1Click()
{
    RunCommand([this] { WriteScalarFunction(fdTrace, QStringLiteral("Trace of matrix = "), false); });
}

void TMatrixForm::Determinant1Click()
{
    RunCommand([this] {
        WriteScalarFunction(fdDeterminant, QStringLiteral("Determinant of matrix = "), false);
    });
}

void TMatrixForm::Rank1Click()
{
    RunCommand([this] { WriteScalarFunction(fdRank, QStringLiteral("Rank of matrix = "), true); });
}

void TMatrixForm::Gauss1Click()
{
    RunCommand([this] { RunMatrixProcedure(fdGauss, QStringLiteral("Gaussreduced matrix = ")); });
}

void TMatrixForm::Hermite1Click()
{
    RunCommand([this] { RunMatrixProcedure(fdHermite, QStringLiteral("Hermitereduced matrix = ")); });
}

void TMatrixForm::Inversematrix1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        K.MatProc = fdInverse;
        K.ExecProcedure(K.MatProc);
        if (K.MatError) {
            Write_Message(QStringLiteral("Matrix is singular, no inverse available. "));
            return;
        }
        Write_Message(QStringLiteral("Inverse of matrix = "));
        Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
    });
}

void TMatrixForm::LUFactorization1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        K.MatProc = fdLUFactor;
        K.ExecProcedure(K.MatProc);
        if (K.MatError) {
            Write_Message(QStringLiteral("Matrix is singular, not LU factorizable. "));
            return;
        }
        Write_Message(QStringLiteral("L matrix = "));
        Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
        Write_Message(QStringLiteral("U matrix = "));
        Write_Matrix(K.Matrix2, K.RowNr2, K.ColNr2);
    });
}

void TMatrixForm::Adjointmatrix1Click()
{
    RunCommand([this] { RunMatrixProcedure(fdAdjoint, QStringLiteral("Adjointmatrix = ")); });
}

// X^n +c1*X^n-1 ... +cn = 0 with the coefficients that the engine leaves in
// Vector. A coefficient outside Vector (an order below 1 or above the
// container size) reads as 0.
void TMatrixForm::Chareq1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        K.MatProc = fdCharEq;
        K.ExecProcedure(K.MatProc);
        const int n = K.RowNr1;
        auto coefficient = [&K](int k) -> long double {
            return k >= 1 && k <= MaxDim ? static_cast<long double>(K.Vector(k)) : 0.0L;
        };
        auto term = [this](long double v) {
            return (v >= 0 ? QStringLiteral(" +") : QStringLiteral(" -")) +
                   Format_Scientific(std::fabs(v));
        };
        QString line = QStringLiteral("Characteristic equation: X^") + IntegerText(n);
        // Terms past the line's cut cannot show.
        for (int i = 1; i <= n - 1 && line.size() <= MaxLineLength; ++i)
            line += term(coefficient(i)) + QStringLiteral("*X^") + IntegerText(n - i);
        line += term(coefficient(n)) + QStringLiteral(" = 0");
        Write_Message(line);
    });
}

void TMatrixForm::Eigenvalues1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        if (K.RowNr1 != K.ColNr1) {
            Write_Message(QStringLiteral("Matrix must be square to have eigenvalues!!!"));
            return;
        }
        const int n = K.RowNr1;
        if (n < 1 || n > 3) {
            Write_Message(
                QStringLiteral("This program only calculates eigenvalues of matrices up to order 3!"));
            return;
        }
        K.MatProc = fdEigenvalue;
        K.ExecProcedure(K.MatProc);
        if (n == 1) {
            Write_Message(QStringLiteral("Eigenvalue of matrix: ") + Format_Scientific(K.EigenValue));
            return;
        }
        for (int k = 1; k <= n; ++k)
            if (std::fabs(static_cast<long double>(K.Eigen(k).Re)) < TinyEigenPart)
                K.Eigen(k).Re = Real();
        auto eigenLine = [&](int k, bool complex) {
            QString line = QStringLiteral("Eigenvalue %1: ").arg(k) + Format_Scientific(K.Eigen(k).Re);
            if (complex)
                line += QStringLiteral(" + i*(") + Format_Scientific(K.Eigen(k).Im) + QStringLiteral(")");
            return line;
        };
        auto isComplex = [&](int k) {
            return std::fabs(static_cast<long double>(K.Eigen(k).Im)) >= TinyEigenPart;
        };
        if (n == 2) {
            // The roots of a real 2 x 2 matrix are conjugate: the first decides for both.
            const bool complex = isComplex(1);
            Write_Message(eigenLine(1, complex));
            Write_Message(eigenLine(2, complex));
            return;
        }
        QStringList lines;
        for (int k = 1; k <= 3; ++k)
            lines << eigenLine(k, isComplex(k));
        for (const QString& line : lines)
            Write_Message(line);
    });
}

// --- Matrix entry and special matrices ---------------------------------------

namespace {

// Dimensions reach the engine only within its working order, so the grid and
// every later command stay inside the containers and the scratch the engine
// clears.
void RequireWorkingDimension(std::int32_t Dimension)
{
    if (Dimension < 1 || Dimension > WorkingOrder)
        throw std::runtime_error("Dimensions must lie between 1 and " + std::to_string(WorkingOrder));
}

}  // namespace

void TMatrixForm::EnterMatrix()
{
    TKelvor& K = *Kelvor1;
    if (ShowModal(*DimensionDlg) != QDialog::Accepted)
        return;
    const std::int32_t rows = TextToInteger(DimensionDlg->RowEdit->text());
    RequireWorkingDimension(rows);
    std::int32_t cols = 0;
    try {
        cols = TextToInteger(DimensionDlg->ColEdit->text());
    } catch (const EConvertError&) {
        // The row count is stored before the column text is read.
        K.RowNr1 = static_cast<Integer>(rows);
        throw;
    }
    RequireWorkingDimension(cols);
    K.RowNr1 = static_cast<Integer>(rows);
    K.ColNr1 = static_cast<Integer>(cols);

    EnterMatDlg->Prepare(K.RowNr1, K.ColNr1);
    if (ShowModal(*EnterMatDlg) != QDialog::Accepted)
        return;  // the new dimensions over the old elements
    // Column by column; a bad cell ends the command, and the cells read
    // before it keep their new values.
    const TMatrixGrid& grid = *EnterMatDlg->MatrixGrid;
    for (int c = 1; c <= K.ColNr1; ++c)
        for (int r = 1; r <= K.RowNr1; ++r)
            K.Matrix1(r, c) = TextToFloat(grid.Cell(c, r));
    Write_Message(QStringLiteral("Entered matrix: "));
    Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

void TMatrixForm::Entermatrix1Click()
{
    RunCommand([this] { EnterMatrix(); });
}

// A special matrix has a random order from 1 to 9.
void TMatrixForm::DrawSpecialOrder(TMatrixProcedure Operation)
{
    TKelvor& K = *Kelvor1;
    Randomize();
    K.MatOrder = static_cast<Integer>(Random(9) + 1);
    K.MatProc = Operation;
}

void TMatrixForm::WriteSpecialMatrix(const QString& Name)
{
    TKelvor& K = *Kelvor1;
    const QString caption =
        Name + QStringLiteral("matrix of order ") + IntegerText(K.MatOrder) + QStringLiteral(" =");
    K.ExecProcedure(K.MatProc);
    Write_Message(caption);
    Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

void TMatrixForm::Identity1Click()
{
    RunCommand([this] {
        DrawSpecialOrder(fdIdentity);
        WriteSpecialMatrix(QStringLiteral("Identity"));
    });
}

void TMatrixForm::Hilbert1Click()
{
    RunCommand([this] {
        DrawSpecialOrder(fdHilbert);
        WriteSpecialMatrix(QStringLiteral("Hilbert"));
    });
}

// The elements are random whole numbers 1..5, listed before the matrix.
void TMatrixForm::Vandermonde1Click()
{
    RunCommand([this] {
        TKelvor& K = *Kelvor1;
        DrawSpecialOrder(fdVandermonde);
        for (int k = 1; k <= K.MatOrder; ++k)
            K.Vector(k) = static_cast<long double>(Random(5) + 1);
        Write_Message(QStringLiteral("List of Vandermonde elements: "));
        for (int k = 1; k <= K.MatOrder; ++k)
            Write_Message(QStringLiteral("Vandermonde element ") + IntegerText(k) + QStringLiteral(": ") +
                          Format_General(K.Vector(k)));
        WriteSpecialMatrix(QStringLiteral("Vandermonde"));
    });
}

// --- Window utilities --------------------------------------------------------

namespace {

const char* const ReadMeName = "KELVOR.TXT";
// Info refuses a longer read-me rather than show part of it.
constexpr qint64 ReadMeLimit = 4 * 1024 * 1024;

// The lines of a plain-text file, each ended by CR LF, LF or CR, as one text
// with "\n" between them. UTF-8, or Latin-1 when the bytes are no UTF-8.
QString ReadTextLines(const QString& Name, qint64 Limit)
{
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Cannot open file " + Name).toStdString());
    const QByteArray bytes = file.read(Limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(("Cannot read file " + Name).toStdString());
    if (bytes.size() > Limit)
        throw std::runtime_error(("File " + Name + " is too large to show (more than %1 bytes)")
                                     .arg(Limit)
                                     .toStdString());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);  // the last line's end starts no further line
    return text;
}

// Prints the lines as a line printer would, in the given font: one printed
// line per text line from the top of the page down, and a new page when the
// next line does not fit. A line wider than the page is cut at its edge.
void PrintLines(QPrinter& Printer, const QFont& Font, const QStringList& Lines)
{
    QPainter painter;
    if (!painter.begin(&Printer))
        throw std::runtime_error(Printer.outputFileName().isEmpty()
                                     ? std::string("Cannot start the print job")
                                     : ("Cannot open file " + Printer.outputFileName()).toStdString());
    painter.setFont(QFont(Font, &Printer));
    const QFontMetrics metrics = painter.fontMetrics();
    const int pageHeight = Printer.pageLayout().paintRectPixels(Printer.resolution()).height();
    int y = 0;
    for (const QString& line : Lines) {
        // A line taller than a whole page still gets a page of its own.
        if (y > 0 && y + metrics.height() > pageHeight) {
            if (!Printer.newPage()) {
                painter.end();
                throw std::runtime_error("Printing failed: the printer refused a new page");
            }
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), line);
        y += metrics.lineSpacing();
    }
    if (!painter.end())
        throw std::runtime_error("Printing failed: the print job could not be completed");
}

}  // namespace

// The text typed is the number of decimals; the number format shows one
// digit more. The sum is formed in 64 bits and kept within the field's range.
void TMatrixForm::Accuracy1Click()
{
    RunCommand([this] {
        if (ShowModal(*AccuracyDlg) != QDialog::Accepted)
            return;
        const std::int64_t digits = std::int64_t{TextToInteger(AccuracyDlg->Edit1->text())} + 1;
        Kelvor1->MatrixAccuracy = static_cast<Integer>(std::clamp<std::int64_t>(
            digits, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
    });
}

// The font and colour dialogs open on the choice last confirmed in them (at
// first "System" 13 pixels and black), not on what the text area shows.
void TMatrixForm::Font1Click()
{
    RunCommand([this] {
        std::optional<QFont> chosen;
        if (FFontChooser) {
            chosen = FFontChooser(FFontDialogFont);
        } else {
            bool confirmed = false;
            const QFont font = QFontDialog::getFont(&confirmed, FFontDialogFont, this);
            if (confirmed)
                chosen = font;
        }
        if (!chosen)
            return;
        FFontDialogFont = *chosen;
        Memo1->setFont(*chosen);
    });
}

void TMatrixForm::Backgroundcolor1Click()
{
    RunCommand([this] {
        const QColor chosen = FColorChooser ? FColorChooser(FColorDialogColor).value_or(QColor())
                                            : QColorDialog::getColor(FColorDialogColor, this);
        if (!chosen.isValid())
            return;
        FColorDialogColor = chosen;
        QPalette palette = Memo1->palette();
        palette.setColor(QPalette::Base, chosen);
        Memo1->setPalette(palette);
    });
}

void TMatrixForm::Clear1Click()
{
    RunCommand([this] {
        const QMessageBox::StandardButton answer =
            ShowMessage(TMessageKind::Warning, QStringLiteral("Warning"),
                        QStringLiteral("You're about to erase the contents of this memo! Continu?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Ok)
            Memo1->clear();
    });
}

void TMatrixForm::Print1Click()
{
    RunCommand([this] {
        if (!FPrinter)
            FPrinter = std::make_unique<QPrinter>();
        const bool chosen = FPrintSetup ? FPrintSetup(*FPrinter)
                                        : QPrintDialog(FPrinter.get(), this).exec() == QDialog::Accepted;
        if (!chosen)
            return;
        const QString text = Memo1->toPlainText();
        PrintLines(*FPrinter, Memo1->font(),
                   text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    });
}

// The text area keeps its content unless the whole file could be read.
void TMatrixForm::Info1Click()
{
    RunCommand([this] {
        Memo1->setPlainText(ReadTextLines(QString::fromLatin1(ReadMeName), ReadMeLimit));
    });
}

void TMatrixForm::Author1Click()
{
    RunCommand([this] { ShowModal(*AboutKelvorBox); });
}

void TMatrixForm::Exit1Click()
{
    close();
}
