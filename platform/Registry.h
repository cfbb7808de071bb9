#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegHive { CurrentUser, LocalMachine };

// Registry view on 64-bit Windows; the host ignores it.
enum class RegView { Default, Force64 };

enum class RegStatus {
    Ok,
    NoKey,     // the key does not exist
    NoValue,   // the key exists, the value does not
    WrongType, // the value exists with another type
    Failed     // bad argument or system error
};

// Registry values under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
//
// Key paths are relative to the hive and separated by backslashes
// ("Software\Stylora\Driver"); key and value names are matched without regard to case, an
// empty value name is the key's default value. Strings are UTF-8. Writing a value creates
// its key and the keys above it.
//
// On the host the registry is one ini-style file per hive ("HKEY_CURRENT_USER.ini",
// "HKEY_LOCAL_MACHINE.ini") in the storage directory; each write replaces the file
// atomically under a lock file, so processes may write at the same time.
class Registry {
public:
    static RegStatus readString(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                std::string& value, RegView view = RegView::Default);
    static RegStatus readDword(RegHive hive, std::string_view keyPath, std::string_view valueName,
                               std::uint32_t& value, RegView view = RegView::Default);
    static RegStatus writeString(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                 std::string_view value, RegView view = RegView::Default);
    static RegStatus writeDword(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                std::uint32_t value, RegView view = RegView::Default);
    // NoKey or NoValue when there was nothing to delete.
    static RegStatus deleteValue(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                 RegView view = RegView::Default);
    // Deletes the key with all its values and subkeys.
    static RegStatus deleteKey(RegHive hive, std::string_view keyPath, RegView view = RegView::Default);

    // Host only (ignored on Windows): the folder of the hive files. An empty path restores
    // the default: $STYLORA_REGISTRY_DIR when set, else the "registry" folder in the user
    // folder (UserProfile::registryFolder, ~/.config/Stylora/registry by default).
    static void setStorageDirectory(std::string_view directory);
    static std::string storageDirectory();

    // --- binary values and subkeys ---
    // Reads a REG_BINARY value: at most maxBytes of it into data (a longer value is cut, as a
    // fixed buffer would take it). WrongType for a value of another type.
    static RegStatus readBinary(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                std::vector<std::uint8_t>& data, std::size_t maxBytes, RegView view = RegView::Default);
    static RegStatus writeBinary(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                 const std::vector<std::uint8_t>& data, RegView view = RegView::Default);
    // The names of the key's direct subkeys, in the system's order (the host sorts them
    // without regard to case, as Windows lists them). NoKey when the key does not exist.
    static RegStatus enumSubkeyNames(RegHive hive, std::string_view keyPath, std::vector<std::string>& names,
                                     RegView view = RegView::Default);
};

} // namespace platform
