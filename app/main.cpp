// The matrix application: reads the command line, then creates the main
// window and runs until it closes.
#include <QApplication>
#include <QMessageBox>

#include <QTextStream>

#include <cstdio>
#include <exception>
#include <memory>

#include "CommandLine.h"
#include "Kelvoruse.h"
#include "TerminalMode.h"

int main(int argc, char* argv[])
{
    SetProgramIdentity();
    {
        // The arguments are read before the window system is opened, so that
        // --help and --version work without a display.
        QCoreApplication console(argc, argv);
        const TCommandLine command = ParseCommandLine(console.arguments());
        if (command.Terminal) {
            auto write = [](std::FILE* stream) {
                return [stream](const QString& line) {
                    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stream);
                };
            };
            return RunTerminalMode(command, write(stdout), write(stderr), [] {
                QTextStream in(stdin);
                return in.readAll();
            });
        }
        if (!command.Run) {
            std::fputs(command.Output.toLocal8Bit().constData(), stdout);
            std::fputs(command.Errors.toLocal8Bit().constData(), stderr);
            return command.Status;
        }
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ProgramDesktopId));
    std::unique_ptr<TMatrixForm> MatrixForm;
    try {
        MatrixForm = std::make_unique<TMatrixForm>();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromUtf8(e.what()));
        return 1;
    }
    MatrixForm->show();
    return app.exec();
}
