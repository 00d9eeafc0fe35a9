// The one error of the language: a message that names the offending name,
// size or column.
#pragma once

#include <stdexcept>
#include <string>

namespace Language {

struct TError {
    std::string Message;
    int Column = 0;  // 1-based place in the line; 0 when the fault lies in no one place
};

class ELanguageError : public std::runtime_error {
public:
    explicit ELanguageError(const std::string& Message, int Column = 0)
        : std::runtime_error(Message), FColumn(Column)
    {
    }
    int Column() const noexcept { return FColumn; }
    TError Error() const { return {what(), FColumn}; }

private:
    int FColumn;
};

// The line a host writes: "Error: ..." or "Error at column 7: ...".
std::string ErrorLine(const TError& Error);

}  // namespace Language
