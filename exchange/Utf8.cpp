/*
 * Walks the text one encoded sequence at a time, taking its length from the lead byte and
 * rejecting it at the first bad byte.
 */
#include "Utf8.h"

#include <cstddef>

namespace Exchange {

bool IsValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A continuation byte or a byte from 0xF8 up in lead position gets length 0 and is
        // refused.
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        // A sequence cut short by the end of the text is refused too.
        if (length == 0 || i + length > s.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                return false;
        i += length;
    }
    return true;
}

}  // namespace Exchange
