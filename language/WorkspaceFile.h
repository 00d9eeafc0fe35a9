// Workspace files (.mws): the names and values of a workspace as lines of
// the expression language, which a user may read and edit.
//
// The format, UTF-8 text:
//   % matrixapp workspace 1
//   A = [1 2; 3 4]
//   B = [1/3 -2]
//   C = decimal([0.1 2.5e-20])
//   k = decimal(2.5)
// The first line names the format's version. Each other line is an
// assignment of one literal, a blank line or a comment ("%" or "#"). A value
// with its exact form is written as integers and fractions "p/q"; one
// without as decimal(...) of the shortest texts that read back to the same
// six bytes, so it loads bit for bit and stays inexact.
//
// Reading: a number or fraction outside decimal() is exact, its element as
// the expression line reads the same text (a fraction rounded once to six
// bytes); inside decimal() a number is its six-byte rounding alone. The
// whole file is read before the workspace changes: any other line, a name
// that cannot be assigned, a size over 30 x 30, a file over 10 MB, a zero
// byte or invalid UTF-8 gives one message, and the workspace is as it was.
// Loading adds the file's names, replacing those of the same name; other
// names stay.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Value.h"
#include "Workspace.h"

namespace Language {

inline constexpr std::size_t WorkspaceFileByteLimit = 10 * 1024 * 1024;
inline constexpr int WorkspaceFormatVersion = 1;
// The first line that WorkspaceText writes.
inline constexpr std::string_view WorkspaceHeader = "% matrixapp workspace 1";

// The file's text for every name of Workspace, sorted by name.
std::string WorkspaceText(const TWorkspace& Workspace);
// One value's right-hand side: "[1/3 2]", "decimal([0.1 2])", "2.5".
std::string ValueText(const TValue& Value);

struct TWorkspaceFile {
    // In the order of the file; a name assigned twice keeps its last value.
    std::vector<std::pair<std::string, TValue>> Values;
    // Empty when the file was read: else "<FileName>, line 3: what is wrong".
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// Reads the text of a workspace file; FileName only names it in the message.
TWorkspaceFile ReadWorkspaceText(std::string_view Bytes, const std::string& FileName);
// Reads the file at Path (at most WorkspaceFileByteLimit bytes), named in the
// messages as given; a file that cannot be opened is refused.
TWorkspaceFile ReadWorkspaceFile(const std::filesystem::path& Path);

// Adds the file's values to Workspace at once (names of the same name are
// replaced). Returns the error instead when the workspace cannot hold them
// all, and leaves it as it was.
std::string LoadInto(TWorkspace& Workspace, const TWorkspaceFile& File, const std::string& FileName);

}  // namespace Language
