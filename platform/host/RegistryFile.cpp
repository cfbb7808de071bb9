/*
 * Turns the text of one hive into keys with typed entries and back, and looks up and edits them in
 * memory. parse() hands line after line to parseLine(), and ParseState carries the key to which
 * the next values belong. serialise() writes the syntax that the parser reads, so quote() and
 * unquote() must change together. Names match without regard to ASCII case but keep the spelling
 * they were stored with. Lines that cannot be read are kept and written back. File access and
 * locking are left to the caller.
 */
#include "platform/host/RegistryFile.h"

#include <algorithm>
#include <cstdio>

namespace platform::host {
namespace {

// Folds ASCII letters only and ignores the locale; the bytes of UTF-8 sequences stay as they are
// and must match exactly.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBelow(std::string_view path, std::string_view parent)
{
    // The empty path is the hive itself, so a key with a non-empty path lies below it.
    if (parent.empty())
        return !path.empty();
    // The backslash keeps "Software2" from counting as below "Software". The size test comes first
    // so that the index is in range.
    return path.size() > parent.size() && path[parent.size()] == '\\' && sameName(path.substr(0, parent.size()), parent);
}

std::string quote(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    // Must be unsigned: as negative chars, bytes from 0x80 up would pass the test for control
    // characters and index hex out of range.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            // parse() splits the text at line feeds before it looks at quotes, so a raw one inside
            // a string would break the line in two.
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted string at the start of text; returns the characters used, 0 on error.
std::size_t unquote(std::string_view text, std::string& out)
{
    if (text.empty() || text[0] != '"')
        return 0;
    out.clear();
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // The count includes both quotes: for "ab" followed by an equals sign it is 4, the index
        // of that sign.
        if (c == '"')
            return i + 1;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return 0;
        switch (text[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // Both digits must be there before they are read: \x1f gives 1 * 16 + 15 = 31.
            if (i + 2 >= text.size())
                return 0;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return 0;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return 0;
        }
    }
    return 0;
}

bool parseDword(std::string_view text, std::uint32_t& value)
{
    constexpr std::string_view prefix = "dword:";
    // Exactly eight digits are asked for, so the sum below cannot overflow 32 bits:
    // "dword:0000001f" gives 31.
    if (text.size() != prefix.size() + 8 || !sameName(text.substr(0, prefix.size()), prefix))
        return false;
    value = 0;
    for (char c : text.substr(prefix.size())) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// "hex:00,ff,1a" (an empty list is "hex:").
bool parseBinary(std::string_view text, RegistryFile::Binary& value)
{
    constexpr std::string_view prefix = "hex:";
    if (text.size() < prefix.size() || !sameName(text.substr(0, prefix.size()), prefix))
        return false;
    text.remove_prefix(prefix.size());
    value.clear();
    while (!text.empty()) {
        if (text.size() < 2)
            return false;
        const int high = hexDigit(text[0]);
        const int low = hexDigit(text[1]);
        if (high < 0 || low < 0)
            return false;
        value.push_back(static_cast<std::uint8_t>(high * 16 + low));
        text.remove_prefix(2);
        if (text.empty())
            break;
        // A comma must be followed by another byte, so "hex:00," is refused. By then value may
        // hold the bytes read so far, so a caller must not use it after false.
        if (text[0] != ',' || text.size() == 1)
            return false;
        text.remove_prefix(1);
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    // Dropping the carriage return lets files with Windows line ends parse alike.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

} // namespace

bool RegistryFile::normaliseKeyPath(std::string_view path, std::string& normalised)
{
    // "\Software\Tool\" becomes "Software\Tool", and a path of backslashes alone becomes empty,
    // which names the hive itself.
    while (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    normalised.assign(path);
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A line break would split the key's "[...]" line when the file is written, and the next
        // parse could not read it.
        if (path[i] == '\n' || path[i] == '\r')
            return false;
        if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\')
            return false;
    }
    return true;
}

RegistryFile RegistryFile::parse(std::string_view text)
{
    RegistryFile file;
    ParseState state;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        file.parseLine(text.substr(0, end), state);
        // The last line may lack a line feed; substr() has then already taken all that was left.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return file;
}

void RegistryFile::parseLine(std::string_view rawLine, ParseState& state)
{
    const std::string_view line = trimmed(rawLine);
    // Blank lines and comment lines are not stored, so serialise() does not write them back.
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return;
    // The two tests need different characters, so the line has at least two and size() - 2 cannot
    // wrap round.
    if (line.front() == '[' && line.back() == ']') {
        std::string path;
        // A header that cannot be read also clears the flag, so the values under it are kept as
        // unreadable lines and do not slip into the key before it.
        state.inReadableKey = normaliseKeyPath(line.substr(1, line.size() - 2), path);
        if (state.inReadableKey) {
            keyFor(path);
            // Kept as an index because m_keys may move its elements when it grows. keyFor() has
            // just made sure that findKey() finds the key; a repeated header leads back to the
            // first one.
            state.key = static_cast<std::size_t>(findKey(path) - m_keys.data());
            return;
        }
    } else if (state.inReadableKey && parseValueLine(line, m_keys[state.key])) {
        return;
    }
    // Kept beside the last readable key, so that it is written back near where it stood.
    ++m_unreadableLines;
    auto& sink = state.key == ParseState::kNone ? m_leadingUnreadable : m_keys[state.key].unreadable;
    sink.emplace_back(line);
}

bool RegistryFile::parseValueLine(std::string_view line, Key& key)
{
    std::string name;
    // "@" stands for the value with the empty name, so name stays empty and one character is used.
    const std::size_t used = line.front() == '@' ? 1 : unquote(line, name);
    if (used == 0 || used >= line.size() || line[used] != '=')
        return false;
    const std::string_view data = line.substr(used + 1);
    std::string text;
    std::uint32_t number = 0;
    // The string must fill the rest of the line; text after the closing quote makes the line
    // unreadable.
    if (!data.empty() && unquote(data, text) == data.size()) {
        key.entries.push_back({std::move(name), std::move(text)});
        return true;
    }
    if (parseDword(data, number)) {
        key.entries.push_back({std::move(name), number});
        return true;
    }
    Binary bytes;
    if (parseBinary(data, bytes)) {
        key.entries.push_back({std::move(name), std::move(bytes)});
        return true;
    }
    return false;
}

std::string RegistryFile::serialise() const
{
    std::string out;
    for (const std::string& line : m_leadingUnreadable)
        out += line + "\n";
    for (const Key& key : m_keys) {
        out += "\n[" + key.path + "]\n";
        for (const Entry& entry : key.entries) {
            out += entry.name.empty() ? std::string("@") : quote(entry.name);
            out += '=';
            if (const auto* text = std::get_if<std::string>(&entry.value)) {
                out += quote(*text);
            } else if (const auto* bytes = std::get_if<Binary>(&entry.value)) {
                static const char hex[] = "0123456789abcdef";
                out += "hex:";
                for (std::size_t i = 0; i < bytes->size(); ++i) {
                    if (i > 0)
                        out += ',';
                    out += hex[(*bytes)[i] >> 4];
                    out += hex[(*bytes)[i] & 0xF];
                }
            } else {
                char buffer[16];
                // "dword:" and eight digits take 14 characters, 15 with the terminator. A further
                // type added to Value without its own branch would land here and make std::get
                // throw.
                std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(std::get<std::uint32_t>(entry.value)));
                out += buffer;
            }
            out += '\n';
        }
        // These follow the key's entries, so that an unreadable header among them cannot cut those
        // entries off from their key at the next parse.
        for (const std::string& line : key.unreadable)
            out += line + "\n";
    }
    return out;
}

RegistryFile::Key* RegistryFile::findKey(std::string_view keyPath)
{
    // The pointer goes into m_keys and is no longer valid once a key is added or erased.
    auto it = std::find_if(m_keys.begin(), m_keys.end(), [&](const Key& key) { return sameName(key.path, keyPath); });
    return it == m_keys.end() ? nullptr : &*it;
}

const RegistryFile::Key* RegistryFile::findKey(std::string_view keyPath) const
{
    return const_cast<RegistryFile*>(this)->findKey(keyPath);
}

RegistryFile::Key& RegistryFile::keyFor(std::string_view keyPath)
{
    if (Key* key = findKey(keyPath))
        return *key;
    m_keys.push_back(Key{std::string(keyPath), {}, {}});
    return m_keys.back();
}

bool RegistryFile::keyExists(std::string_view keyPath) const
{
    if (keyPath.empty())
        return true; // the hive itself
    // Parents need no record of their own: if only "Software\Tool\A" is stored, "Software\Tool"
    // and "Software" exist as well.
    return std::any_of(m_keys.begin(), m_keys.end(), [&](const Key& key) {
        return sameName(key.path, keyPath) || isBelow(key.path, keyPath);
    });
}

const RegistryFile::Value* RegistryFile::findValue(std::string_view keyPath, std::string_view valueName) const
{
    const Key* key = findKey(keyPath);
    if (!key)
        return nullptr;
    // A file that repeats a name yields one entry per line; the first one answers here and is the
    // one setValue() changes.
    for (const Entry& entry : key->entries) {
        if (sameName(entry.name, valueName))
            return &entry.value;
    }
    return nullptr;
}

void RegistryFile::setValue(std::string_view keyPath, std::string_view valueName, Value value)
{
    Key& key = keyFor(keyPath);
    for (Entry& entry : key.entries) {
        if (sameName(entry.name, valueName)) {
            // Only the value is replaced; the entry keeps its position and the spelling of its
            // name.
            entry.value = std::move(value);
            return;
        }
    }
    key.entries.push_back({std::string(valueName), std::move(value)});
}

bool RegistryFile::deleteValue(std::string_view keyPath, std::string_view valueName)
{
    Key* key = findKey(keyPath);
    if (!key)
        return false;
    // Removes repeated entries of the name too, so that a second one does not show up after the
    // first is gone. The key itself stays, even without entries.
    const auto removed = std::erase_if(key->entries, [&](const Entry& entry) { return sameName(entry.name, valueName); });
    return removed > 0;
}

bool RegistryFile::deleteKey(std::string_view keyPath)
{
    if (keyPath.empty())
        return false; // a hive cannot be deleted
    // Takes the whole tree below the key along, with the unreadable lines kept beside those keys.
    const auto removed = std::erase_if(m_keys, [&](const Key& key) {
        return sameName(key.path, keyPath) || isBelow(key.path, keyPath);
    });
    return removed > 0;
}

std::vector<std::pair<std::string, RegistryFile::Value>> RegistryFile::values(std::string_view keyPath) const
{
    std::vector<std::pair<std::string, Value>> list;
    if (const Key* key = findKey(keyPath)) {
        for (const Entry& entry : key->entries)
            list.emplace_back(entry.name, entry.value);
    }
    return list;
}

std::vector<std::string> RegistryFile::subkeyNames(std::string_view keyPath) const
{
    std::vector<std::string> names;
    for (const Key& key : m_keys) {
        if (!isBelow(key.path, keyPath))
            continue;
        // For "Software\Tool\A" below "Software", 8 + 1 characters are skipped, leaving "Tool\A",
        // which is then cut to "Tool".
        std::string_view rest = std::string_view(key.path).substr(keyPath.empty() ? 0 : keyPath.size() + 1);
        rest = rest.substr(0, rest.find('\\'));
        // Several stored keys can share this component, and the name is listed once, in the
        // spelling met first.
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return sameName(name, rest);
        });
        if (!known)
            names.emplace_back(rest);
    }
    // Folding to upper case decides where "_" falls: it comes after "Z" but before "a", so "AB"
    // sorts before "A_". The unsigned comparison puts non-ASCII bytes last.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return static_cast<unsigned char>(upper(x))
                                                       < static_cast<unsigned char>(upper(y));
                                            });
    });
    return names;
}

} // namespace platform::host
