// The program's command line: --help and --version, the terminal mode's
// -e, --script, --digits, --steps, --fractions, --load and --save, and nothing
// else.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "StepsChoice.h"

// The identity the desktop, the icon theme and --version know the program by.
inline constexpr char ProgramName[] = "matrixapp";
inline constexpr char ProgramDesktopId[] = "io.github.matrixapp.MatrixApp";

// Lines for the terminal mode: one -e expression, or a --script file ("-"
// for standard input).
struct TLineSource {
    bool Script = false;
    QString Text;  // the expression, or the file's name
};

// What the arguments ask for: either open the window (Run), or run the
// terminal mode (Terminal: Sources in the order given, Digits as the
// Accuracy dialog takes it, empty for the default, Steps from --steps or
// --steps=matrices), or print Output on
// standard output and Errors on standard error and end with Status.
struct TCommandLine {
    bool Run = true;
    int Status = 0;
    QString Output;
    QString Errors;
    bool Terminal = false;
    QList<TLineSource> Sources;
    QString Digits;
    TStepsChoice Steps = TStepsChoice::Off;
    bool Fractions = false;  // --fractions: Fractions checked
    QStringList Loads;  // workspace files read before the lines, in order
    QString Save;       // the workspace file written after them; empty for none
};

// Sets the application name and version that --version and --help print;
// call before ParseCommandLine.
void SetProgramIdentity();

// Reads the program's arguments (the first is the program itself). --help
// and --version end with status 0; -e, --script, --load and --save ask for
// the terminal mode; any other argument, the window system's own options
// included, a second --save, and --digits, --steps or --fractions without the
// terminal mode, is an error with status 2. Needs a
// QCoreApplication for the usage line.
TCommandLine ParseCommandLine(const QStringList& arguments);
