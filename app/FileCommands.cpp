#include "FileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include "CsvReader.h"
#include "MatrixOutput.h"
#include "MatrixText.h"

using namespace Kelvor;

namespace {

const QString CsvFilter = QStringLiteral("CSV files (*.csv);;All files (*)");
const QString TextFilter = QStringLiteral("Text files (*.txt);;All files (*)");

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

EFileError::EFileError(const QString& Message) : std::runtime_error(Message.toStdString()) {}

void WriteFileAtomically(const QString& Path, const QByteArray& Bytes)
{
    // The flush is checked here: the toolkit's commit() replaces the file
    // even after a write that stopped part way (a full disk, the file size
    // limit), and would leave it cut short.
    QSaveFile file(Path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size() && file.flush();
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

void TFileCommands::ImportCsv()
{
    const std::optional<QString> path = FServices.ChooseOpenFile(QStringLiteral("Import CSV"), CsvFilter);
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file %1").arg(Shown(*path)));
    // One byte beyond the limit is enough for the reader to refuse the file.
    const QByteArray bytes = file.read(static_cast<qint64>(Exchange::CsvByteLimit) + 1);
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read %1: %2").arg(Shown(*path), file.errorString()));
    const Exchange::TCsvResult result =
        Exchange::ReadCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!result.Ok())
        throw EFileError(
            QStringLiteral("Cannot import %1: %2").arg(Shown(*path), QString::fromStdString(result.Error)));
    const Exchange::TCsvTable& table = result.Table;
    // The reader takes what a named matrix may hold; the current matrix goes
    // to the engine, whose working order is smaller.
    QString tooLarge;
    if (table.Rows > WorkingOrder)
        tooLarge = QStringLiteral("Row %1: the current matrix has at most %2 rows");
    else if (table.Cols > WorkingOrder)
        tooLarge = QStringLiteral("Row 1, column %1: the current matrix has at most %2 columns");
    if (!tooLarge.isEmpty())
        throw EFileError(QStringLiteral("Cannot import %1: %2")
                             .arg(Shown(*path), tooLarge.arg(WorkingOrder + 1).arg(WorkingOrder)));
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
    for (const QString& line : FOutputLines())
        bytes += line.toUtf8() + '\n';
    WriteFileAtomically(*path, bytes);
}
