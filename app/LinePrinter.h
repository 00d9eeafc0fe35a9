// Printing lines of text as a line printer would.
#pragma once

#include <QFont>
#include <QStringList>

class QPrinter;

// One printed line per text line from the top of the page down, in the given
// font, and a new page when the next line does not fit. A line wider than the
// page is cut at its edge. Throws std::runtime_error when the job cannot be
// started, a page cannot be added or the job cannot be completed.
void PrintLines(QPrinter& Printer, const QFont& Font, const QStringList& Lines);
