// The program's command line: --help and --version, and nothing else.
#pragma once

#include <QString>
#include <QStringList>

// The identity the desktop, the icon theme and --version know the program by.
inline constexpr char ProgramName[] = "matrixapp";
inline constexpr char ProgramDesktopId[] = "io.github.matrixapp.MatrixApp";

// What the arguments ask for: either open the window (Run), or print Output
// on standard output and Errors on standard error and end with Status.
struct TCommandLine {
    bool Run = true;
    int Status = 0;
    QString Output;
    QString Errors;
};

// Sets the application name and version that --version and --help print;
// call before ParseCommandLine.
void SetProgramIdentity();

// Reads the program's arguments (the first is the program itself). --help
// and --version end with status 0; any other argument, the window system's
// own options included, is an error with status 2. Needs a QCoreApplication
// for the usage line.
TCommandLine ParseCommandLine(const QStringList& arguments);
