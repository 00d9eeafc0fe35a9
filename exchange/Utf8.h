// Whether outside text is well-formed UTF-8, for the readers that refuse it
// otherwise (CSV and workspace files).
#pragma once

#include <string_view>

namespace Exchange {

// Checks the lead and continuation bits of every sequence of one to four
// bytes.
bool IsValidUtf8(std::string_view s);

}  // namespace Exchange
