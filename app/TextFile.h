// Reading a plain-text file as lines, for the read-me that Info shows.
#pragma once

#include <QString>

// The lines of a plain-text file, each ended by CR LF, LF or CR, as one text
// with "\n" between them. UTF-8, or Latin-1 when the bytes are no UTF-8.
// Throws std::runtime_error when the file cannot be opened or read, or holds
// more than Limit bytes (a longer file is refused rather than shown in part).
QString ReadTextLines(const QString& Name, qint64 Limit);
