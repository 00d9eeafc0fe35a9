// The terminal mode: the lines of -e expressions and --script files run in
// one workspace on an engine of their own, with no window and no settings
// read or written. Standard output receives exactly the lines the window
// writes for them (without the ">> " echo); each error goes to standard
// error as "FILE:LINE: Error: ..." or "-e N: Error: ...", and the next line
// runs. --load files are read into the workspace before the first line,
// and --save writes it after the last.
#pragma once

#include <QString>

#include <functional>

#include "CommandLine.h"

using TTextSink = std::function<void(const QString& Line)>;

// Exit status: 0 when every line ran, 1 when one erred, a --load file was
// refused (then nothing runs) or the --save file could not be written, 2 for
// a --digits that is no integer or a script that cannot be read (then
// nothing runs).
// StandardInput is read for the script "-".
int RunTerminalMode(const TCommandLine& Command, const TTextSink& Out, const TTextSink& Err,
                    const std::function<QString()>& StandardInput);
