#include "platform/Registry.h"

namespace platform {

std::size_t Registry::utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1; // continuation bytes add nothing; four-byte forms a pair
    }
    return units;
}

} // namespace platform
