// Reads a matrix from CSV text (RFC 4180, and the semicolon variant that
// spreadsheets write where the decimal separator is a comma). Every refusal
// comes with one message that names the row and column at fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Real.h"

namespace Exchange {

inline constexpr std::size_t CsvByteLimit = 10 * 1024 * 1024;
inline constexpr int CsvDimensionLimit = 30;

struct TCsvTable {
    int Rows = 0;
    int Cols = 0;
    char Separator = ',';
    // Row by row: each cell's text as the file holds it (unquoted, blanks
    // around it dropped), and its value stored as a six-byte real.
    std::vector<std::string> Texts;
    std::vector<Kelvor::Real> Values;
};

struct TCsvResult {
    TCsvTable Table;
    std::string Error;  // empty when the table was read
    bool Ok() const { return Error.empty(); }
};

// The separator is a semicolon when the first row holds one outside quotes,
// else a comma; with semicolons a number may have a decimal comma or point,
// with commas only a point. Fields may be quoted ("1,5"; "" in a quoted
// field is one quote). Rows end with CR LF, LF or CR; empty lines at the end
// are passed by, and a UTF-8 byte order mark at the start. Every cell must
// hold a decimal number (the program's floating-point text) within the
// range of a matrix element, every row as many cells as the first, and the
// table at most 30 rows and 30 columns; the input at most CsvByteLimit
// bytes, without a zero byte. A first row of words is refused as a header.
TCsvResult ReadCsv(std::string_view bytes);

}  // namespace Exchange
