/*
 * Runs the command line's expressions and scripts with no window. It builds a private engine and a
 * TMatrixCommands whose lines go straight to Out, and applies the steps, fractions and digits
 * options. Next it reads every source into memory and loads the --load files into one workspace.
 * Only then does it run every line through a single interpreter, which shares the random source
 * and the commands' exact route. An erring line is reported to Err with its place, and running
 * goes on; --save writes the workspace at the end.
 */
#include "TerminalMode.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "FileCommands.h"
#include "Interpreter.h"
#include "LanguageLines.h"
#include "MatrixCommands.h"
#include "Syntax.h"
#include "TextToNumber.h"
#include "WorkspaceFile.h"

namespace {

// Adapts the TTextSink callback to the line interface the commands write to; it holds only a
// reference, so the sink must outlive it.
class TSinkLines : public TLineSink {
public:
    explicit TSinkLines(const TTextSink& Sink) : FSink(Sink) {}
    void AppendLine(const QString& Line) override { FSink(Line); }

private:
    const TTextSink& FSink;
};

struct TLoadedSource {
    QString Place;  // "-e 2", or the file's name
    // Decides whether an error's place gets a ":line" suffix.
    bool Script = false;
    QStringList Lines;
};

}  // namespace

int RunTerminalMode(const TCommandLine& Command, const TTextSink& Out, const TTextSink& Err,
                    const std::function<QString()>& StandardInput)
{
    const QString program = QCoreApplication::applicationName();
    Kelvor::TKelvor engine(nullptr);
    TSinkLines sink(Out);
    TRandomSource draws;
    draws.Randomize();
    // One randomized source serves both the commands and the interpreter through lambdas capturing
    // it by reference, so both draw from a single sequence.
    TMatrixCommands commands(engine, sink, [&draws](int k) { return draws.Random(k); });
    commands.SetStepsChoice(Command.Steps);
    commands.SetFractions(Command.Fractions);
    // A bad --digits stops with status 2 before any source is read.
    if (!Command.Digits.isEmpty()) {
        try {
            commands.SetAccuracy(Command.Digits);
        } catch (const EConvertError& e) {
            Err(QStringLiteral("%1: --digits: %2").arg(program, e.Message()));
            return 2;
        }
    }

    // Every script is read before any line runs.
    QList<TLoadedSource> sources;
    // Expressions are numbered from 1 in command-line order, counting only -e entries: "-e x
    // --script f -e y" gives "-e 1" and "-e 2".
    int expressionNumber = 0;
    for (const TLineSource& source : Command.Sources) {
        if (!source.Script) {
            sources.append({QStringLiteral("-e %1").arg(++expressionNumber), false, {source.Text}});
            continue;
        }
        QString text;
        if (source.Text == QLatin1String("-")) {
            text = StandardInput();
        } else {
            QFile file(source.Text);
            if (!file.open(QIODevice::ReadOnly)) {
                Err(QStringLiteral("%1: cannot read '%2': %3").arg(program, source.Text, file.errorString()));
                return 2;
            }
            text = QString::fromUtf8(file.readAll());
        }
        QStringList lines = text.split(QLatin1Char('\n'));
        // "a\nb\n" splits into "a", "b", "" and the empty last entry is dropped; an empty file
        // leaves no lines at all.
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();  // the final line break ends the last line
        sources.append({source.Text, true, lines});
    }

    Language::TWorkspace workspace;
    for (const QString& path : Command.Loads) {
        const Language::TWorkspaceFile file = Language::ReadWorkspaceFile(path.toStdString());
        // A file that could not be read reports its own Error; otherwise LoadInto's message, empty
        // on success, decides.
        const std::string error =
            file.Ok() ? Language::LoadInto(workspace, file, path.toStdString()) : file.Error;
        if (!error.empty()) {
            Err(QStringLiteral("%1: %2").arg(program, QString::fromStdString(error)));
            return 1;
        }
    }
    TLanguageLines output(commands);
    Language::TInterpreter interpreter(engine, workspace, output, [&draws](int k) { return draws.Random(k); });
    interpreter.SetFractions(Command.Fractions);
    interpreter.SetCurrentExact(&commands.ExactRoute().Current());
    bool erred = false;
    for (const TLoadedSource& source : sources) {
        for (qsizetype k = 0; k < source.Lines.size();) {
            // A literal that is still open reads on over the next lines.
            const qsizetype first = k;
            std::string line = source.Lines[k++].toStdString();
            while (Language::InsideBrackets(line) && k < source.Lines.size()) {
                line += '\n';
                line += source.Lines[k++].toStdString();
            }
            const auto error = interpreter.Run(line);
            if (!error)
                continue;
            erred = true;
            const QString place = source.Script ? QStringLiteral("%1:%2").arg(source.Place).arg(first + 1) : source.Place;
            Err(place + QStringLiteral(": ") + QString::fromStdString(Language::ErrorLine(*error)));
        }
    }
    if (!Command.Save.isEmpty()) {
        try {
            // The workspace is saved even when some lines erred; only a write failure changes the
            // status here.
            WriteFileAtomically(Command.Save, QByteArray::fromStdString(Language::WorkspaceText(workspace)));
        } catch (const EFileError& e) {
            Err(QStringLiteral("%1: %2").arg(program, QString::fromUtf8(e.what())));
            return 1;
        }
    }
    return erred ? 1 : 0;
}
