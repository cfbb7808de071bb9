/*
 * Keeps registry hives as text files, one per hive, in a storage directory and carries out reads,
 * writes, deletions and enumerations on them. A call first turns the key path into its place in
 * the hive with hiveKeyPath(). Reads then parse the file afresh, without a cache or a lock, and
 * rely on writers replacing the file in one step. Changes go through modifyHive(), which holds the
 * hive's lock file from reading to replacing. The directory override is the state shared in
 * memory, guarded by its own mutex.
 */
#include "platform/Registry.h"

#include "platform/UserProfile.h"
#include "platform/host/RegistryFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Guards directoryOverride(). Both are function-local statics, so they are built at first use and
// do not depend on the order in which other files' globals are set up.
std::mutex& directoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& directoryOverride()
{
    static std::string directory;
    return directory;
}

std::string defaultDirectory()
{
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* env = std::getenv("STYLORA_REGISTRY_DIR"); env && *env)
        return env;
    const char* home = std::getenv("HOME");
    return UserProfile::registryFolder(home && *home ? home : "/tmp");
}

fs::path hivePath(const fs::path& directory, RegHive hive)
{
    switch (hive) {
    case RegHive::CurrentUser: return directory / "HKEY_CURRENT_USER.ini";
    case RegHive::LocalMachine: return directory / "HKEY_LOCAL_MACHINE.ini";
    case RegHive::Users: return directory / "HKEY_USERS.ini";
    }
    return directory / "HKEY_UNKNOWN.ini";
}

bool hostSameAsciiName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

// The key's place in the hive file: normalised, and in the 32-bit view of
// HKEY_LOCAL_MACHINE\Software moved below "Software\WOW6432Node", where 64-bit Windows keeps
// that view. False for a path that names no key.
bool hiveKeyPath(RegHive hive, std::string_view keyPath, RegView view, std::string& key)
{
    if (!host::RegistryFile::normaliseKeyPath(keyPath, key))
        return false;
    if (hive != RegHive::LocalMachine || view != RegView::Force32)
        return true;
    constexpr std::string_view software = "Software";
    constexpr std::string_view redirected = "WOW6432Node";
    const std::string_view path = key;
    // The character after the prefix must be a backslash or the end of the path, so "Software2" is
    // left where it is.
    if (!hostSameAsciiName(path.substr(0, software.size()), software)
        || (path.size() > software.size() && path[software.size()] != '\\'))
        return true;
    const std::string_view rest = path.size() > software.size() ? path.substr(software.size() + 1) : std::string_view();
    if (hostSameAsciiName(rest.substr(0, rest.find('\\')), redirected))
        return true; // already the 32-bit keys' place
    // "Software\Tool" becomes "Software\WOW6432Node\Tool", and "Software" alone becomes
    // "Software\WOW6432Node". The caller's spelling of "Software" is kept.
    std::string mapped = std::string(path.substr(0, software.size())) + "\\" + std::string(redirected);
    if (!rest.empty())
        mapped += "\\" + std::string(rest);
    // path and rest are views into key, so the new path is built in full before key is
    // overwritten.
    key = std::move(mapped);
    return true;
}

// The bytes RegSetValueExW stores for the value.
std::size_t hostStoredValueSize(const host::RegistryFile::Value& value)
{
    // Text counts its UTF-16 units and a terminator, two bytes each: "abc" takes (3 + 1) * 2 = 8
    // bytes.
    if (const auto* text = std::get_if<std::string>(&value))
        return (Registry::utf16Length(*text) + 1) * 2;
    return sizeof(std::uint32_t);
}

bool hostNameFitsBuffer(std::string_view name, std::size_t bufferChars)
{
    // The terminator needs a place as well: a name of 7 units fits a buffer of 8 but not one of 7.
    return Registry::utf16Length(name) + 1 <= bufferChars;
}

// Reads a whole file; a missing file is an empty hive.
bool readText(const fs::path& path, std::string& text)
{
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Errors other than a missing file must fail; taken as an empty hive, they would let
    // modifyHive() write back a file that has lost its other keys.
    if (fd < 0)
        return errno == ENOENT;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            ::close(fd);
            return n == 0;
        }
    }
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // write() may take only part of the text, so the loop goes on from the bytes already done.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces the file at once: readers see the old or the new text, never a part.
bool writeTextAtomically(const fs::path& path, const std::string& text)
{
    static std::atomic<unsigned> counter{0};
    fs::path temp = path;
    // The process id and the counter keep concurrent writers off each other's temporary files. The
    // file lies beside its target because rename() works only within one file system.
    temp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the hive's name on an
    // incomplete file.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On failure the temporary file is removed and the old hive stays in place.
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Holds the hive's lock file: writers of all processes and threads take turns.
class HiveLock {
public:
    explicit HiveLock(const fs::path& hiveFile)
    {
        // The lock has a file of its own because the hive file is replaced on each write: a lock
        // on the old file would not stop a process that opens the new one.
        fs::path lockPath = hiveFile;
        lockPath += ".lock";
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // flock() belongs to the open file, and each HiveLock opens its own, so threads of one
        // process exclude each other too. A signal only causes another try; other errors leave
        // m_fd at -1, which isLocked() reports.
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~HiveLock()
    {
        // Closing the descriptor gives up the lock. The lock file itself stays, so that later
        // writers meet on the same file.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

bool loadHive(RegHive hive, host::RegistryFile& file)
{
    std::string text;
    if (!readText(hivePath(Registry::storageDirectory(), hive), text))
        return false;
    file = host::RegistryFile::parse(text);
    return true;
}

// Reads, changes and writes back one hive under its lock. The change returns the status
// to report; the file is written only when it returns Ok.
RegStatus modifyHive(RegHive hive, const std::function<RegStatus(host::RegistryFile&)>& change)
{
    const fs::path directory = Registry::storageDirectory();
    std::error_code error;
    // Comes before the lock, whose file lies in this directory. A directory that already exists is
    // not an error.
    fs::create_directories(directory, error);
    if (error)
        return RegStatus::Failed;
    const fs::path path = hivePath(directory, hive);
    // Taken before the read and held until this function returns; otherwise two writers could
    // start from the same text and the later rename would drop the earlier change.
    HiveLock lock(path);
    if (!lock.isLocked())
        return RegStatus::Failed;
    std::string text;
    if (!readText(path, text))
        return RegStatus::Failed;
    host::RegistryFile file = host::RegistryFile::parse(text);
    const RegStatus status = change(file);
    if (status != RegStatus::Ok)
        return status;
    return writeTextAtomically(path, file.serialise()) ? RegStatus::Ok : RegStatus::Failed;
}

// Loads the hive of a key that is to be read. NoKey when the key does not exist.
RegStatus loadHiveKey(RegHive hive, std::string_view keyPath, RegView view, host::RegistryFile& file, std::string& key)
{
    // On Ok, key holds the normalised and possibly redirected path, which the caller must use for
    // its lookups in file.
    if (!hiveKeyPath(hive, keyPath, view, key) || !loadHive(hive, file))
        return RegStatus::Failed;
    return file.keyExists(key) ? RegStatus::Ok : RegStatus::NoKey;
}

// T must be one of the types that Value can hold. A stored value of another type gives WrongType,
// and value is assigned only on Ok.
template <typename T>
RegStatus readValue(RegHive hive, std::string_view keyPath, std::string_view valueName, RegView view, T& value)
{
    std::string key;
    host::RegistryFile file;
    if (!hiveKeyPath(hive, keyPath, view, key) || !loadHive(hive, file))
        return RegStatus::Failed;
    if (!file.keyExists(key))
        return RegStatus::NoKey;
    const host::RegistryFile::Value* found = file.findValue(key, valueName);
    if (!found)
        return RegStatus::NoValue;
    const T* typed = std::get_if<T>(found);
    if (!typed)
        return RegStatus::WrongType;
    value = *typed;
    return RegStatus::Ok;
}

RegStatus writeValue(RegHive hive, std::string_view keyPath, std::string_view valueName, RegView view,
                     host::RegistryFile::Value value)
{
    std::string key;
    if (!hiveKeyPath(hive, keyPath, view, key))
        return RegStatus::Failed;
    // setValue() adds a key that is missing, so writing needs no earlier step to create it. The
    // lambda runs before modifyHive() returns, which keeps its references valid.
    return modifyHive(hive, [&](host::RegistryFile& file) {
        file.setValue(key, valueName, std::move(value));
        return RegStatus::Ok;
    });
}

} // namespace

RegStatus Registry::readString(RegHive hive, std::string_view keyPath, std::string_view valueName, std::string& value,
                               RegView view)
{
    return readValue(hive, keyPath, valueName, view, value);
}

RegStatus Registry::readDword(RegHive hive, std::string_view keyPath, std::string_view valueName,
                              std::uint32_t& value, RegView view)
{
    return readValue(hive, keyPath, valueName, view, value);
}

RegStatus Registry::writeString(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                std::string_view value, RegView view)
{
    return writeValue(hive, keyPath, valueName, view, std::string(value));
}

RegStatus Registry::writeDword(RegHive hive, std::string_view keyPath, std::string_view valueName,
                               std::uint32_t value, RegView view)
{
    return writeValue(hive, keyPath, valueName, view, value);
}

RegStatus Registry::deleteValue(RegHive hive, std::string_view keyPath, std::string_view valueName, RegView view)
{
    std::string key;
    if (!hiveKeyPath(hive, keyPath, view, key))
        return RegStatus::Failed;
    return modifyHive(hive, [&](host::RegistryFile& file) {
        // keyExists() also accepts a key known only through its subkeys; for such a key the
        // deletion below ends in NoValue.
        if (!file.keyExists(key))
            return RegStatus::NoKey;
        return file.deleteValue(key, valueName) ? RegStatus::Ok : RegStatus::NoValue;
    });
}

RegStatus Registry::deleteKey(RegHive hive, std::string_view keyPath, RegView view)
{
    std::string key;
    // An empty key means the hive itself. It is refused before modifyHive() creates a directory or
    // a lock file.
    if (!hiveKeyPath(hive, keyPath, view, key) || key.empty())
        return RegStatus::Failed;
    return modifyHive(hive, [&](host::RegistryFile& file) {
        return file.deleteKey(key) ? RegStatus::Ok : RegStatus::NoKey;
    });
}

RegStatus Registry::readBinary(RegHive hive, std::string_view keyPath, std::string_view valueName,
                               std::vector<std::uint8_t>& data, std::size_t maxBytes, RegView view)
{
    host::RegistryFile::Binary stored;
    const RegStatus status = readValue(hive, keyPath, valueName, view, stored);
    if (status != RegStatus::Ok)
        return status;
    // Longer data is cut and still reported as Ok: 10 stored bytes with maxBytes 4 give the first
    // 4. Because stored is a local, data stays unchanged when the read fails.
    if (stored.size() > maxBytes)
        stored.resize(maxBytes);
    data = std::move(stored);
    return RegStatus::Ok;
}

RegStatus Registry::writeBinary(RegHive hive, std::string_view keyPath, std::string_view valueName,
                                const std::vector<std::uint8_t>& data, RegView view)
{
    return writeValue(hive, keyPath, valueName, view, host::RegistryFile::Binary(data));
}

void Registry::setStorageDirectory(std::string_view directory)
{
    std::lock_guard lock(directoryMutex());
    // Setting an empty directory takes the override away, and storageDirectory() falls back to the
    // default.
    directoryOverride() = std::string(directory);
}

std::string Registry::storageDirectory()
{
    std::lock_guard lock(directoryMutex());
    // The result is a copy made while the mutex is held, so a later setStorageDirectory() cannot
    // change it under the caller.
    return directoryOverride().empty() ? defaultDirectory() : directoryOverride();
}

RegStatus Registry::enumValueNames(RegHive hive, std::string_view keyPath, std::size_t nameBufferChars,
                                   std::size_t dataBufferBytes, NameList& list, RegView view)
{
    // Cleared before anything can fail, so an error leaves an empty list and not the names of an
    // earlier call.
    list = NameList{};
    host::RegistryFile file;
    std::string key;
    if (RegStatus status = loadHiveKey(hive, keyPath, view, file, key); status != RegStatus::Ok)
        return status;
    for (const auto& [name, value] : file.values(key)) {
        // Stops at the first value that does not fit, even if later ones would. The status is
        // still Ok, so a caller has to look at endedEarly to know that names are left out.
        if (!hostNameFitsBuffer(name, nameBufferChars) || hostStoredValueSize(value) > dataBufferBytes) {
            list.endedEarly = true;
            break;
        }
        list.names.push_back(name);
    }
    return RegStatus::Ok;
}

RegStatus Registry::enumSubkeyNames(RegHive hive, std::string_view keyPath, std::size_t nameBufferChars,
                                    NameList& list, RegView view)
{
    list = NameList{};
    host::RegistryFile file;
    std::string key;
    if (RegStatus status = loadHiveKey(hive, keyPath, view, file, key); status != RegStatus::Ok)
        return status;
    // subkeyNames() returns a fresh vector, so its strings can be moved out.
    for (std::string& name : file.subkeyNames(key)) {
        if (!hostNameFitsBuffer(name, nameBufferChars)) {
            list.endedEarly = true;
            break;
        }
        list.names.push_back(std::move(name));
    }
    return RegStatus::Ok;
}

} // namespace platform
