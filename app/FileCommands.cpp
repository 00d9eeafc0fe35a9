/*
 * Carries out the File menu. Each command asks for a path through the window services and returns
 * quietly when the dialog is cancelled; failures are reported by throwing EFileError. Reads go
 * through ReadLimited, so an oversized file is refused by its reader without being read whole, and
 * writes go through WriteFileAtomically. Workspace files and named CSV imports need the workspace
 * given by SetWorkspace, while an unnamed import and the export work on Matrix1 and its dimensions
 * directly.
 */
#include "FileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include "CsvReader.h"
#include "ExactForm.h"
#include "ExactText.h"
#include "Interpreter.h"
#include "Limits.h"
#include "MatrixOutput.h"
#include "MatrixText.h"
#include "WorkspaceFile.h"

using namespace Kelvor;

namespace {

const QString CsvFilter = QStringLiteral("CSV files (*.csv);;All files (*)");
const QString TextFilter = QStringLiteral("Text files (*.txt);;All files (*)");
const QString WorkspaceFilter = QStringLiteral("Workspace files (*.mws);;All files (*)");

// Paths in messages use the platform's separators.
QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// At most Limit + 1 bytes of the file at Path: one beyond the limit is
// enough for a reader to refuse the file.
QByteArray ReadLimited(const QString& Path, std::size_t Limit)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file %1").arg(Shown(Path)));
    const QByteArray bytes = file.read(static_cast<qint64>(Limit) + 1);
    // A read error throws instead of handing a partial file to the reader.
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read %1: %2").arg(Shown(Path), file.errorString()));
    return bytes;
}

// The table as a value of the language; exact, as typed numbers are, when
// every cell's text has an exact value.
Language::TValue TableValue(const Exchange::TCsvTable& Table)
{
    // The decimal values are always filled. The exact form is attached only when every cell was
    // exact, so a single inexact cell makes the whole value decimal.
    Language::TValue value(Table.Rows, Table.Cols);
    Exact::TRationalMatrix exact(Table.Rows, Table.Cols);
    bool allExact = true;
    for (int i = 1; i <= Table.Rows; ++i)
        for (int j = 1; j <= Table.Cols; ++j) {
            // Values and Texts are row-major: cell (2, 3) of a 4-column table is at index 1*4 + 2
            // = 6.
            const auto k = static_cast<std::size_t>((i - 1) * Table.Cols + (j - 1));
            value(i, j) = Table.Values[k];
            // A semicolon table may write a decimal comma or point.
            Exact::TTextValue cell = Exact::ReadDecimal(Table.Texts[k]);
            if (cell.Status != Exact::TTextStatus::Exact && Table.Separator == ';')
                cell = Exact::ReadDecimal(Table.Texts[k], ',');
            allExact = allExact && cell.Status == Exact::TTextStatus::Exact;
            // After the first inexact cell, no more cells are stored in exact, and exact is then
            // discarded.
            if (allExact)
                exact.Set(i, j, cell.Value);
        }
    if (allExact)
        value.Exact =
            std::make_shared<const Language::TExactForm>(Language::TExactForm{std::move(exact), true});
    return value;
}

}  // namespace

EFileError::EFileError(const QString& Message) : std::runtime_error(Message.toStdString()) {}

void WriteFileAtomically(const QString& Path, const QByteArray& Bytes)
{
    // The flush is checked here: the toolkit's commit() replaces the file
    // even after a write that stopped part way (a full disk, the file size
    // limit), and would leave it cut short.
    QSaveFile file(Path);
    // The write counts as done only if the open, a write of every byte and the flush all succeed,
    // and the checks stop at the first failure.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size() && file.flush();
    // The reason comes from the failed step. When only commit fails, the reason is read again
    // after it.
    QString reason = file.errorString();
    if (written && file.commit())
        return;
    if (written)
        reason = file.errorString();
    else
        file.cancelWriting();  // the temporary file goes with the object
    throw EFileError(
        QStringLiteral("Cannot write %1: %2. The file was left as it was.").arg(Shown(Path), reason));
}

TFileCommands::TFileCommands(TKelvor& Engine, TMatrixOutput& Output, const TWindowServices& Services,
                             std::function<QStringList()> OutputLines)
    : FEngine(Engine), FOutput(Output), FServices(Services), FOutputLines(std::move(OutputLines))
{
}

QString NameRefusal(const QString& Name)
{
    const QString quoted = QStringLiteral("'%1'").arg(Name);
    if (Name.isEmpty() || !(Name[0].isLetter() && Name[0].unicode() < 128))
        return quoted + QStringLiteral(" is no name: a name starts with a letter");
    for (const QChar c : Name)
        if (c.unicode() >= 128 || !(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return quoted + QStringLiteral(" is no name: a name holds letters, digits and \"_\" only");
    if (static_cast<std::size_t>(Name.size()) > Language::MaxNameLength)
        return QStringLiteral("A name has at most %1 characters").arg(Language::MaxNameLength);
    if (Language::TInterpreter::IsReserved(Name.toStdString()))
        return quoted + QStringLiteral(" is a function or command and cannot be assigned");
    return {};
}

void TFileCommands::OpenWorkspace()
{
    const std::optional<QString> path =
        FServices.ChooseOpenFile(QStringLiteral("Open Workspace"), WorkspaceFilter);
    // Without a workspace the dialog is still shown, but nothing is read.
    if (!path || !FWorkspace)
        return;
    const QByteArray bytes = ReadLimited(*path, Language::WorkspaceFileByteLimit);
    const std::string name = Shown(*path).toStdString();
    const Language::TWorkspaceFile file = Language::ReadWorkspaceText(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), name);
    // A file that fails to parse reports its parse error and never reaches LoadInto, so the
    // workspace stays untouched.
    const std::string error = file.Ok() ? Language::LoadInto(*FWorkspace, file, name) : file.Error;
    if (!error.empty())
        throw EFileError(QStringLiteral("Cannot open the workspace %1").arg(QString::fromStdString(error)));
    const qsizetype count = static_cast<qsizetype>(file.Values.size());
    FOutput.Write_Message(QStringLiteral("Opened workspace %1: %2 %3")
                              .arg(QFileInfo(*path).fileName())
                              .arg(count)
                              .arg(count == 1 ? QStringLiteral("name") : QStringLiteral("names")));
}

void TFileCommands::SaveWorkspaceAs()
{
    std::optional<QString> path =
        FServices.ChooseSaveFile(QStringLiteral("Save Workspace As"), WorkspaceFilter);
    if (!path || !FWorkspace)
        return;
    // The ".mws" suffix is added only when the chosen name has no suffix at all, so "a.txt" stays
    // as given.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".mws");
    WriteFileAtomically(*path, QByteArray::fromStdString(Language::WorkspaceText(*FWorkspace)));
}

void TFileCommands::ImportCsv()
{
    const std::optional<QString> path = FServices.ChooseOpenFile(QStringLiteral("Import CSV"), CsvFilter);
    if (!path)
        return;
    std::optional<QString> name;
    // Without a workspace or a text prompt, no name is asked for and the import goes to the
    // current matrix.
    if (FWorkspace && FServices.AskText) {
        name = FServices.AskText(QStringLiteral("Import CSV"),
                                 QStringLiteral("&Name (empty: the current matrix):"));
        // Cancelling the prompt cancels the import; an empty answer means the current matrix.
        if (!name)
            return;
        *name = name->trimmed();
        // The name is checked before the file is read, so a bad name fails without any reading.
        if (const QString refusal = NameRefusal(*name); !name->isEmpty() && !refusal.isEmpty())
            throw EFileError(QStringLiteral("Cannot import %1: %2").arg(Shown(*path), refusal));
    }
    const QByteArray bytes = ReadLimited(*path, Exchange::CsvByteLimit);
    const Exchange::TCsvResult result =
        Exchange::ReadCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!result.Ok())
        throw EFileError(
            QStringLiteral("Cannot import %1: %2").arg(Shown(*path), QString::fromStdString(result.Error)));
    const Exchange::TCsvTable& table = result.Table;
    if (name && !name->isEmpty()) {
        // A name that already exists may be replaced even when the workspace is full; only a new
        // name counts against MaxNames.
        if (!FWorkspace->Contains(name->toStdString()) && FWorkspace->Size() >= Language::MaxNames)
            throw EFileError(QStringLiteral("Cannot import %1: the workspace holds at most %2 names")
                                 .arg(Shown(*path))
                                 .arg(Language::MaxNames));
        const Language::TValue value = TableValue(table);
        FWorkspace->Set(name->toStdString(), value);
        // Write_Matrix takes a TMatrix, so the value is stored into one and written with the
        // table's own dimensions.
        auto matrix = std::make_unique<TMatrix>();
        value.StoreInto(*matrix);
        FOutput.Write_Message(
            QStringLiteral("Imported %1 from %2: ").arg(*name, QFileInfo(*path).fileName()));
        FOutput.Write_Matrix(*matrix, static_cast<Integer>(table.Rows), static_cast<Integer>(table.Cols));
        return;
    }
    // The reader takes what a named matrix may hold; the current matrix goes
    // to the engine, whose working order is smaller.
    QString tooLarge;
    // Rows are checked before columns, and the message quotes the first index past the limit. If
    // WorkingOrder were 10, an 11-row table would read "Row 11: the current matrix has at most 10
    // rows".
    if (table.Rows > WorkingOrder)
        tooLarge = QStringLiteral("Row %1: the current matrix has at most %2 rows");
    else if (table.Cols > WorkingOrder)
        tooLarge = QStringLiteral("Row 1, column %1: the current matrix has at most %2 columns");
    if (!tooLarge.isEmpty())
        throw EFileError(QStringLiteral("Cannot import %1: %2")
                             .arg(Shown(*path), tooLarge.arg(WorkingOrder + 1).arg(WorkingOrder)));
    // Every check has passed before the engine is touched, so a refused import leaves Matrix1 and
    // its dimensions as they were.
    FEngine.RowNr1 = static_cast<Integer>(table.Rows);
    FEngine.ColNr1 = static_cast<Integer>(table.Cols);
    for (int i = 0; i < table.Rows; ++i)
        for (int j = 0; j < table.Cols; ++j)
            FEngine.Matrix1(i + 1, j + 1) = table.Values[static_cast<std::size_t>(i * table.Cols + j)];
    FOutput.Write_Message(QStringLiteral("Imported matrix from %1: ").arg(QFileInfo(*path).fileName()));
    FOutput.Write_Matrix(FEngine.Matrix1, FEngine.RowNr1, FEngine.ColNr1);
}

void TFileCommands::ExportCsv()
{
    const std::optional<QString> path = FServices.ChooseSaveFile(QStringLiteral("Export CSV"), CsvFilter);
    if (!path)
        return;
    // The dimensions are clamped to the storage size, and a negative count becomes zero rows or
    // columns.
    const int rows = std::clamp<int>(FEngine.RowNr1, 0, MaxDim),
              cols = std::clamp<int>(FEngine.ColNr1, 0, MaxDim);
    Exchange::TMatrixData data{rows, cols, {}, {}};
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            data.Values.push_back(FEngine.Matrix1(i, j));
    WriteFileAtomically(*path, QByteArray::fromStdString(Exchange::CsvText(data)));
}

void TFileCommands::SaveOutputAs()
{
    const std::optional<QString> path =
        FServices.ChooseSaveFile(QStringLiteral("Save Output As"), TextFilter);
    if (!path)
        return;
    QByteArray bytes;
    // Each line is written as UTF-8 and ends with a newline, the last one included.
    for (const QString& line : FOutputLines())
        bytes += line.toUtf8() + '\n';
    WriteFileAtomically(*path, bytes);
}
