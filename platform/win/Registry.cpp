/*
 * Reads, writes, deletes and lists registry values and keys, converting UTF-8 names and text for
 * the wide Windows calls. Reads go through readValue, which fetches a value's type and bytes
 * before the caller checks the type; writes go through createKey, so a missing key is made on the
 * way. Each operation opens its own KeyHandle and closes it on return, so no state is kept between
 * calls. Windows error codes are reduced to RegStatus, which tells a missing key or value from
 * other failures.
 */
#include "platform/Registry.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

// CurrentUser leaves the switch for the final return, so a value outside the enumeration would
// also select the current user's hive.
HKEY rootKey(RegHive hive)
{
    switch (hive) {
    case RegHive::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegHive::Users: return HKEY_USERS;
    case RegHive::CurrentUser: break;
    }
    return HKEY_CURRENT_USER;
}

// Adds the flag that picks the 64-bit or 32-bit registry view. Default adds none, so on 64-bit
// Windows a 32-bit program sees the 32-bit view.
REGSAM withView(REGSAM access, RegView view)
{
    switch (view) {
    case RegView::Force64: return access | KEY_WOW64_64KEY;
    case RegView::Force32: return access | KEY_WOW64_32KEY;
    case RegView::Default: break;
    }
    return access;
}

// An open key, closed when it goes out of scope.
struct KeyHandle {
    HKEY key = nullptr;
    ~KeyHandle()
    {
        if (key)
            RegCloseKey(key);
    }
};

// Separates absence from other failures: a missing key or path is NoKey, while refused access, for
// example, becomes Failed.
RegStatus statusOfOpen(LSTATUS result)
{
    if (result == ERROR_SUCCESS)
        return RegStatus::Ok;
    return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND ? RegStatus::NoKey : RegStatus::Failed;
}

// Opens an existing key without creating it. The caller passes an empty KeyHandle, because its key
// is overwritten without being closed first.
RegStatus openKey(RegHive hive, std::string_view keyPath, REGSAM access, RegView view, KeyHandle& out)
{
    return statusOfOpen(
        RegOpenKeyExW(rootKey(hive), WinText::toWide(keyPath).c_str(), 0, withView(access, view), &out.key));
}

// Opens the key or creates it along with missing parent keys, so the write functions never report
// NoKey. The non-volatile option keeps a new key across restarts.
RegStatus createKey(RegHive hive, std::string_view keyPath, RegView view, KeyHandle& out)
{
    const LSTATUS result = RegCreateKeyExW(rootKey(hive), WinText::toWide(keyPath).c_str(), 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, withView(KEY_SET_VALUE, view), nullptr,
                                           &out.key, nullptr);
    return result == ERROR_SUCCESS ? RegStatus::Ok : RegStatus::Failed;
}

// Reads a value's type and bytes; the value may change between the size query and the
// read, so a value that grew is read again.
RegStatus queryValue(HKEY key, const std::wstring& valueName, DWORD& type, std::vector<BYTE>& data)
{
    // Four rounds bound the work when another writer keeps enlarging the value. If the size query
    // says 10 bytes and the value has 20 by the read, ERROR_MORE_DATA starts a new round with a
    // new size query.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = 0;
        LSTATUS result = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size);
        if (result == ERROR_FILE_NOT_FOUND)
            return RegStatus::NoValue;
        if (result != ERROR_SUCCESS)
            return RegStatus::Failed;
        data.resize(size);
        result = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &size);
        if (result == ERROR_SUCCESS) {
            // The read sets size to the bytes it delivered, so a value that shrank since the query
            // leaves no stale tail.
            data.resize(size);
            return RegStatus::Ok;
        }
        if (result == ERROR_FILE_NOT_FOUND)
            return RegStatus::NoValue;
        if (result != ERROR_MORE_DATA)
            return RegStatus::Failed;
    }
    return RegStatus::Failed;
}

// Opens the key and reads one value's type and bytes.
RegStatus readValue(RegHive hive, std::string_view keyPath, std::string_view valueName, RegView view,
                    DWORD& type, std::vector<BYTE>& data)
{
    KeyHandle key;
    if (RegStatus status = openKey(hive, keyPath, KEY_QUERY_VALUE, view, key); status != RegStatus::Ok)
        return status;
    return queryValue(key.key, WinText::toWide(valueName), type, data);
}

} // namespace

RegStatus Registry::readString(RegHive hive, std::string_view keyPath, std::string_view valueName,
                               std::string& value, RegView view)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (RegStatus status = readValue(hive, keyPath, valueName, view, type, data); status != RegStatus::Ok)
        return status;
    // Expandable strings are returned as stored, without expanding their variables.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return RegStatus::WrongType;
    // The stored bytes need not end in a terminator, nor be a whole number of characters.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    // The division drops an odd last byte: 7 bytes give 3 characters, and 6 bytes are copied.
    if (!text.empty())
        memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    // Removes every terminator at the end, whether none, one or several were stored; zero
    // characters in the middle stay.
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    value = WinText::toUtf8(text);
    return RegStatus::Ok;
}

RegStatus Registry::readDword(RegHive hive, std::string_view keyPath, std::string_view valueName,
                              std::uint32_t& value, RegView view)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (RegStatus status = readValue(hive, keyPath, valueName, view, type, data); status != RegStatus::Ok)
        return status;
    // The size is checked as well as the type, because the registry does not force a REG_DWORD
    // value to have four bytes and the copy below reads exactly that many.
    if (type != REG_DWORD || data.size() != sizeof(DWORD))
        return RegStatus::WrongType;
    DWORD stored = 0;
    memcpy(&stored, data.data(), sizeof(stored));
    value = stored;
    return RegStatus::Ok;
}

RegStatus Registry::writeString(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                std::string_view value, RegView view)
{
    KeyHandle key;
    if (RegStatus status = createKey(hive, keyPath, view, key); status != RegStatus::Ok)
        return status;
    const std::wstring text = WinText::toWide(value);
    // The stored size counts the terminator, which c_str() supplies: "abc" takes (3 + 1) * 2 = 8
    // bytes.
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    const LSTATUS result = RegSetValueExW(key.key, WinText::toWide(valueName).c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    return result == ERROR_SUCCESS ? RegStatus::Ok : RegStatus::Failed;
}

RegStatus Registry::writeDword(RegHive hive, std::string_view keyPath, std::string_view valueName,
                               std::uint32_t value, RegView view)
{
    KeyHandle key;
    if (RegStatus status = createKey(hive, keyPath, view, key); status != RegStatus::Ok)
        return status;
    const DWORD stored = value;
    const LSTATUS result = RegSetValueExW(key.key, WinText::toWide(valueName).c_str(), 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&stored), sizeof(stored));
    return result == ERROR_SUCCESS ? RegStatus::Ok : RegStatus::Failed;
}

RegStatus Registry::deleteValue(RegHive hive, std::string_view keyPath, std::string_view valueName, RegView view)
{
    KeyHandle key;
    // Opening instead of creating keeps a delete from making the key it looks in.
    if (RegStatus status = openKey(hive, keyPath, KEY_SET_VALUE, view, key); status != RegStatus::Ok)
        return status;
    const LSTATUS result = RegDeleteValueW(key.key, WinText::toWide(valueName).c_str());
    if (result == ERROR_FILE_NOT_FOUND)
        return RegStatus::NoValue;
    return result == ERROR_SUCCESS ? RegStatus::Ok : RegStatus::Failed;
}

RegStatus Registry::deleteKey(RegHive hive, std::string_view keyPath, RegView view)
{
    // An empty path names the hive itself, which is never deleted.
    if (keyPath.empty())
        return RegStatus::Failed;
    KeyHandle key;
    const REGSAM access = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE;
    if (RegStatus status = openKey(hive, keyPath, access, view, key); status != RegStatus::Ok)
        return status;
    // Empty the key (values and the whole subtree), then remove the key itself in the
    // requested view.
    if (RegDeleteTreeW(key.key, nullptr) != ERROR_SUCCESS)
        return RegStatus::Failed;
    // The access argument carries just the view flag. The key handle is still open here, so
    // Windows marks the key deleted and drops it once the handle closes on return.
    const LSTATUS result = RegDeleteKeyExW(rootKey(hive), WinText::toWide(keyPath).c_str(),
                                           withView(0, view), 0);
    return result == ERROR_SUCCESS ? RegStatus::Ok : RegStatus::Failed;
}

RegStatus Registry::readBinary(RegHive hive, std::string_view keyPath, std::string_view valueName,
                               std::vector<std::uint8_t>& data, std::size_t maxBytes, RegView view)
{
    DWORD type = 0;
    std::vector<BYTE> stored;
    if (RegStatus status = readValue(hive, keyPath, valueName, view, type, stored); status != RegStatus::Ok)
        return status;
    if (type != REG_BINARY)
        return RegStatus::WrongType;
    // A longer value is cut, still with Ok: 10 stored bytes and a maxBytes of 4 give the first 4.
    if (stored.size() > maxBytes)
        stored.resize(maxBytes);
    data.assign(stored.begin(), stored.end());
    return RegStatus::Ok;
}

RegStatus Registry::writeBinary(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                const std::vector<std::uint8_t>& data, RegView view)
{
    KeyHandle key;
    if (RegStatus status = createKey(hive, keyPath, view, key); status != RegStatus::Ok)
        return status;
    const LSTATUS result = RegSetValueExW(key.key, WinText::toWide(valueName).c_str(), 0, REG_BINARY,
                                          data.empty() ? nullptr : data.data(), static_cast<DWORD>(data.size()));
    return result == ERROR_SUCCESS ? RegStatus::Ok : RegStatus::Failed;
}

// The directory is ignored, because the functions here work on the Windows registry itself.
void Registry::setStorageDirectory(std::string_view)
{
}

std::string Registry::storageDirectory()
{
    return {};
}

RegStatus Registry::enumValueNames(RegHive hive, std::string_view keyPath, std::size_t nameBufferChars,
                                   std::size_t dataBufferBytes, NameList& list, RegView view)
{
    list = NameList{};
    KeyHandle key;
    if (RegStatus status = openKey(hive, keyPath, KEY_QUERY_VALUE, view, key); status != RegStatus::Ok)
        return status;
    // The extra element keeps data() usable when the caller passes a size of zero; the call is
    // still told the size without it.
    std::vector<wchar_t> name(nameBufferChars + 1);
    std::vector<BYTE> data(dataBufferBytes + 1);
    for (DWORD index = 0;; ++index) {
        // Both lengths are set again for each entry, since the call replaces them. The name length
        // going in includes the terminator, so 16 admits names of up to 15 characters; the one
        // coming back excludes it.
        auto nameLength = static_cast<DWORD>(nameBufferChars);
        auto dataLength = static_cast<DWORD>(dataBufferBytes);
        const LSTATUS result = RegEnumValueW(key.key, index, name.data(), &nameLength, nullptr, nullptr,
                                             data.data(), &dataLength);
        if (result != ERROR_SUCCESS) {
            // An oversized name or oversized data stops the listing with ERROR_MORE_DATA. The
            // names found so far stay and the function still returns Ok, so callers must look at
            // endedEarly to know whether the list is complete.
            list.endedEarly = result != ERROR_NO_MORE_ITEMS;
            break;
        }
        list.names.push_back(WinText::toUtf8(std::wstring_view(name.data(), nameLength)));
    }
    return RegStatus::Ok;
}

// Works like enumValueNames, but asks for the right to list subkeys and has no data buffer whose
// size could end the listing early.
RegStatus Registry::enumSubkeyNames(RegHive hive, std::string_view keyPath, std::size_t nameBufferChars,
                                    NameList& list, RegView view)
{
    list = NameList{};
    KeyHandle key;
    if (RegStatus status = openKey(hive, keyPath, KEY_ENUMERATE_SUB_KEYS, view, key); status != RegStatus::Ok)
        return status;
    std::vector<wchar_t> name(nameBufferChars + 1);
    for (DWORD index = 0;; ++index) {
        auto nameLength = static_cast<DWORD>(nameBufferChars);
        const LSTATUS result = RegEnumKeyExW(key.key, index, name.data(), &nameLength, nullptr, nullptr, nullptr,
                                             nullptr);
        if (result != ERROR_SUCCESS) {
            list.endedEarly = result != ERROR_NO_MORE_ITEMS;
            break;
        }
        list.names.push_back(WinText::toUtf8(std::wstring_view(name.data(), nameLength)));
    }
    return RegStatus::Ok;
}

} // namespace platform
