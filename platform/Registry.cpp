#include "platform/Registry.h"

#include <utility>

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

RegStatus Registry::enumSubkeyNames(RegHive hive, std::string_view keyPath, std::vector<std::string>& names,
                                    RegView view)
{
    // Key names are at most 255 characters, so a buffer of 256 lists every subkey.
    constexpr std::size_t kLongestKeyName = 256;
    NameList list;
    const RegStatus status = enumSubkeyNames(hive, keyPath, kLongestKeyName, list, view);
    if (status == RegStatus::Ok && list.endedEarly)
        return RegStatus::Failed;
    names = std::move(list.names);
    return status;
}

} // namespace platform
