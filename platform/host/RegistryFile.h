#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::host {

// One registry hive as text, the host's stand-in for the Windows registry:
//
//   [Software\Stylora\Driver]
//   "version"="1.0.0"
//   "Mode"=dword:00000001
//   @="the key's default value"
//   "EDID"=hex:00,ff,ff,ff
//
// Key and value names compare without regard to ASCII case. Lines that cannot be read are
// kept as they are and written back, so nothing in a damaged file is lost.
class RegistryFile {
public:
    using Binary = std::vector<std::uint8_t>;
    using Value = std::variant<std::string, std::uint32_t, Binary>;

    static RegistryFile parse(std::string_view text);
    std::string serialise() const;

    // Normalises "\Software\\Stylora\" to "Software\Stylora"; false when a name is empty
    // or holds a line break.
    static bool normaliseKeyPath(std::string_view path, std::string& normalised);

    // A key exists when it was written or when a key below it exists.
    bool keyExists(std::string_view keyPath) const;
    const Value* findValue(std::string_view keyPath, std::string_view valueName) const;
    void setValue(std::string_view keyPath, std::string_view valueName, Value value);
    bool deleteValue(std::string_view keyPath, std::string_view valueName);
    bool deleteKey(std::string_view keyPath);
    // The key's values in the order written; empty for a missing key.
    std::vector<std::pair<std::string, Value>> values(std::string_view keyPath) const;
    // The names of the keys directly below keyPath, with those that exist only because a
    // key further down was written, sorted as Windows lists them (by the upper-case names).
    std::vector<std::string> subkeyNames(std::string_view keyPath) const;

    // Lines of the file that could not be read.
    int unreadableLines() const { return m_unreadableLines; }

private:
    struct Entry {
        std::string name;
        Value value;
    };
    struct Key {
        std::string path;
        std::vector<Entry> entries;
        std::vector<std::string> unreadable; // kept verbatim
    };

    Key* findKey(std::string_view keyPath);
    const Key* findKey(std::string_view keyPath) const;
    Key& keyFor(std::string_view keyPath);
    struct ParseState {
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t key = kNone; // index of the last readable key
        bool inReadableKey = false;
    };
    void parseLine(std::string_view line, ParseState& state);
    static bool parseValueLine(std::string_view line, Key& key);

    std::vector<Key> m_keys;
    std::vector<std::string> m_leadingUnreadable;
    int m_unreadableLines = 0;
};

} // namespace platform::host
