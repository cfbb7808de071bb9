#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegHive { CurrentUser, LocalMachine, Users };

// Registry view on 64-bit Windows: Force64 and Force32 choose the 64-bit or the 32-bit view
// (KEY_WOW64_64KEY, KEY_WOW64_32KEY), Default the view of the running program (64-bit).
// Only HKEY_LOCAL_MACHINE\Software differs between the views: the 32-bit view of
// "Software\X" is "Software\WOW6432Node\X". The host keeps that layout in its hive file.
enum class RegView { Default, Force64, Force32 };

enum class RegStatus {
    Ok,
    NoKey,     // the key does not exist
    NoValue,   // the key exists, the value does not
    WrongType, // the value exists with another type
    Failed     // bad argument or system error
};

// Registry values under HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_USERS.
//
// Key paths are relative to the hive and separated by backslashes
// ("Software\Stylora\Driver"); key and value names are matched without regard to case, an
// empty value name is the key's default value. Strings are UTF-8. Writing a value creates
// its key and the keys above it.
//
// On the host the registry is one ini-style file per hive ("HKEY_CURRENT_USER.ini",
// "HKEY_LOCAL_MACHINE.ini", "HKEY_USERS.ini") in the storage directory; each write replaces
// the file atomically under a lock file, so processes may write at the same time. The host's
// HKEY_USERS is a hive of its own, not linked to HKEY_CURRENT_USER as on Windows.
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

    // Enumerating a key by index, as RegEnumValueW and RegEnumKeyExW do with buffers of a
    // fixed size: the names are listed from index 0 in the registry's order (values as the
    // registry keeps them: the host in the order written, Wine sorted by name; subkeys
    // sorted without regard to case) and the list ends at the first
    // index that cannot be read, past the last entry or at an entry that does not fit the
    // buffers. Buffer sizes are those of the Windows calls: name buffers in UTF-16 characters
    // including the terminator, the data buffer in bytes as Windows stores the data (a
    // string as UTF-16 with its terminator, a DWORD as 4 bytes). The key is opened for
    // reading only. NoKey when the key does not exist, Failed when it cannot be opened.
    struct NameList {
        std::vector<std::string> names;
        // True when an entry that could not be read, rather than the end of the key,
        // ended the list.
        bool endedEarly = false;
    };
    static RegStatus enumValueNames(RegHive hive, std::string_view keyPath, std::size_t nameBufferChars,
                                    std::size_t dataBufferBytes, NameList& list, RegView view = RegView::Default);
    static RegStatus enumSubkeyNames(RegHive hive, std::string_view keyPath, std::size_t nameBufferChars,
                                     NameList& list, RegView view = RegView::Default);
    // The length of UTF-8 text in UTF-16 code units, the registry's characters.
    static std::size_t utf16Length(std::string_view utf8);

    // --- binary values and subkeys ---
    // Reads a REG_BINARY value: at most maxBytes of it into data (a longer value is cut, as a
    // fixed buffer would take it). WrongType for a value of another type.
    static RegStatus readBinary(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                std::vector<std::uint8_t>& data, std::size_t maxBytes, RegView view = RegView::Default);
    static RegStatus writeBinary(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                 const std::vector<std::uint8_t>& data, RegView view = RegView::Default);
    // The names of the key's direct subkeys, in the system's order (the host sorts them
    // without regard to case, as Windows lists them), with a name buffer of the longest key
    // name the registry allows. NoKey when the key does not exist.
    static RegStatus enumSubkeyNames(RegHive hive, std::string_view keyPath, std::vector<std::string>& names,
                                     RegView view = RegView::Default);
};

} // namespace platform
