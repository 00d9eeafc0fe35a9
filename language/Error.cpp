/*
 * Formats an error as a host line, giving its column when one is known.
 */
#include "Error.h"

namespace Language {

std::string ErrorLine(const TError& Error)
{
    if (Error.Column > 0)
        return "Error at column " + std::to_string(Error.Column) + ": " + Error.Message;
    return "Error: " + Error.Message;
}

}  // namespace Language
