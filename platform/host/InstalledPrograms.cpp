/*
 * Finds installed programs through the .desktop files in the applications folders of the XDG data
 * directories. folders() puts these in order of precedence, and listFolders() gives each file an
 * id, for which the first folder that has it decides. entryProgram() then reads the file's keys,
 * leaves out entries that are hidden or not installed, and resolves the command to the real path
 * of an executable. A malformed entry is logged and skipped without ending the listing. Nothing is
 * kept between calls, so each one reads the environment and the disk anew.
 */
#include "platform/InstalledPrograms.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEntryGroup = "Desktop Entry";
constexpr std::string_view kEntrySuffix = ".desktop";

// An unset variable and an empty one look the same to the callers, and folders() uses its defaults
// for both.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The result is a view into the caller's characters and must not outlive them.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The keys of the entry's [Desktop Entry] group (localised keys left out, the first of a key
// taken); false with why when the file is no desktop entry.
bool readEntryKeys(const fs::path& file, std::map<std::string, std::string, std::less<>>& keys, std::string& why)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "it cannot be read";
        return false;
    }
    bool seenEntryGroup = false;
    bool inEntryGroup = false;
    std::string line;
    // Blank and comment lines count too, so the number in a message is the line's place in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the '\r' of a CRLF line end, and trimmed() strips only spaces and tabs;
        // it would end up in the values.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#')
            continue;
        if (text.front() == '[') {
            // This also refuses a lone "[", so the text has at least two characters when size() -
            // 2 is taken below.
            if (text.back() != ']') {
                why = "line " + std::to_string(number) + " opens a group without closing it";
                return false;
            }
            const std::string_view group = text.substr(1, text.size() - 2);
            if (!seenEntryGroup && group != kEntryGroup) {
                why = "its first group is not [Desktop Entry]";
                return false;
            }
            // Only the file's first group supplies keys. Later groups, a second [Desktop Entry]
            // among them, are still checked for their form.
            inEntryGroup = group == kEntryGroup && !seenEntryGroup;
            seenEntryGroup = true;
            continue;
        }
        // Holds for the lines of all groups: a line without '=', one that starts with it, or a key
        // before the first group makes the whole file malformed.
        const std::size_t equals = text.find('=');
        if (!seenEntryGroup || equals == 0 || equals == std::string_view::npos) {
            why = "line " + std::to_string(number) + " is no key=value line of a group";
            return false;
        }
        // Blanks around '=' do not count: "Type = Application" gives the key "Type" and the value
        // "Application".
        const std::string_view key = trimmed(text.substr(0, equals));
        if (inEntryGroup && key.find('[') == std::string_view::npos && keys.find(key) == keys.end())
            keys.emplace(std::string(key), std::string(trimmed(text.substr(equals + 1))));
    }
    if (!seenEntryGroup) {
        why = "it has no [Desktop Entry] group";
        return false;
    }
    return true;
}

// The words of an Exec value: the string's escapes (\s \n \t \r \\) first, then the command
// line's quoting ("..." with \" \` \$ \\ inside). False when a quote does not close.
bool execWords(std::string_view value, std::vector<std::string>& words)
{
    // The two passes must stay apart and in this order. The file's "\\$5", quotes included,
    // becomes "\$5" in the first pass, and the second makes the word $5 of it.
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': unescaped += ' '; break;
        case 'n': unescaped += '\n'; break;
        case 't': unescaped += '\t'; break;
        case 'r': unescaped += '\r'; break;
        case '\\': unescaped += '\\'; break;
        // An unknown escape keeps its backslash, because the quoting pass still needs it for \"
        // and \$.
        default: unescaped += '\\'; unescaped += value[i]; break;
        }
    }
    std::size_t at = 0;
    while (at < unescaped.size()) {
        if (unescaped[at] == ' ' || unescaped[at] == '\t') {
            ++at;
            continue;
        }
        std::string word;
        // A quote has this meaning only at the start of a word; inside an unquoted word it is an
        // ordinary character.
        if (unescaped[at] == '"') {
            bool closed = false;
            for (++at; at < unescaped.size(); ++at) {
                const char c = unescaped[at];
                if (c == '"') {
                    closed = true;
                    ++at;
                    break;
                }
                // Steps over the backslash so that the character after it is taken as it is; an
                // escaped quote therefore does not close the word. Before other characters the
                // backslash stays in the word.
                if (c == '\\' && at + 1 < unescaped.size()
                    && std::string_view("\"`$\\").find(unescaped[at + 1]) != std::string_view::npos)
                    ++at;
                word += unescaped[at];
            }
            if (!closed)
                return false;
        } else {
            while (at < unescaped.size() && unescaped[at] != ' ' && unescaped[at] != '\t')
                word += unescaped[at++];
        }
        // A pair of quotes with nothing between them gives an empty word, for which
        // installedProgram() finds nothing.
        words.push_back(std::move(word));
    }
    return true;
}

// The regular-file test is needed besides access(), since folders usually have the execute bit as
// well. A path that cannot be examined counts as not executable.
bool isExecutableFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The program's file with its links resolved: a path as it is, a name looked up in $PATH;
// empty when it is not installed.
std::string installedProgram(const std::string& program)
{
    fs::path found;
    if (program.find('/') != std::string::npos) {
        // A relative path such as "bin/tool" is not looked up, as its meaning would depend on the
        // working directory.
        if (program.front() == '/' && isExecutableFile(program))
            found = program;
    } else if (!program.empty()) {
        const std::string path = environment("PATH");
        // A view into path, which has to live as long as the loop.
        std::string_view folders = path;
        while (found.empty() && !folders.empty()) {
            const std::size_t end = folders.find(':');
            const std::string_view folder = folders.substr(0, end);
            folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
            // Empty and relative parts of $PATH are passed over; the first folder with an
            // executable of that name wins.
            if (!folder.empty() && folder.front() == '/' && isExecutableFile(fs::path(folder) / program))
                found = fs::path(folder) / program;
        }
    }
    if (found.empty())
        return {};
    std::error_code error;
    // Entries that reach one program through different links get the same path this way. If
    // resolving fails, the program counts as not installed.
    const fs::path resolved = fs::canonical(found, error);
    return error ? std::string() : resolved.string();
}

// The program of one entry file: empty when it lists none (logged when it is malformed).
std::string entryProgram(const fs::path& file, const InstalledPrograms::LogSink& log)
{
    std::map<std::string, std::string, std::less<>> keys;
    std::string why;
    const auto value = [&keys](std::string_view key) {
        const auto found = keys.find(key);
        return found == keys.end() ? std::string() : found->second;
    };
    std::vector<std::string> words;
    if (readEntryKeys(file, keys, why)) {
        // Only the first fault found is named. Exec matters for applications alone, so a link
        // entry without one is not malformed.
        if (value("Type").empty())
            why = "it has no Type";
        else if (value("Type") == "Application" && value("Exec").empty())
            why = "it has no Exec";
        else if (value("Type") == "Application" && (!execWords(value("Exec"), words) || words.empty()))
            why = "its Exec cannot be read: " + value("Exec");
    }
    if (!why.empty()) {
        if (log)
            log("Desktop entry " + file.string() + " is skipped: " + why);
        return {};
    }
    // Past this line the Type is Application, and the checks above have made sure that words holds
    // at least one word.
    if (value("Type") != "Application" || value("Hidden") == "true" || value("NoDisplay") == "true")
        return {};
    // TryExec names a file whose absence means the program is not installed; that is no fault of
    // the entry, so nothing is logged.
    if (!value("TryExec").empty() && installedProgram(value("TryExec")).empty())
        return {};
    // "env NAME=value ... program": the program runs.
    std::size_t first = 0;
    if (fs::path(words[0]).filename() == "env") {
        // For "env A=1 B=2 tool" this stops with first at 3, the tool. When nothing but
        // assignments follow, first goes back to 0 and env itself is the program.
        for (first = 1; first < words.size() && words[first].find('=') != std::string::npos; ++first) {
        }
        if (first == words.size())
            first = 0;
    }
    // The words after the program, arguments and field codes such as %f, are not looked at.
    return installedProgram(words[first]);
}

} // namespace

bool InstalledPrograms::listsPrograms()
{
    return true;
}

std::vector<std::string> InstalledPrograms::folders()
{
    std::vector<std::string> result;
    // The user's own folder comes first, so its entries take precedence over the system's. A
    // relative XDG_DATA_HOME is treated as unset, and without HOME there is no user folder.
    std::string dataHome = environment("XDG_DATA_HOME");
    if (dataHome.empty() || dataHome.front() != '/') {
        const std::string home = environment("HOME");
        dataHome = home.empty() ? std::string() : home + "/.local/share";
    }
    if (!dataHome.empty())
        result.push_back(dataHome + "/applications");
    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::string_view rest = dataDirs;
    while (!rest.empty()) {
        const std::size_t end = rest.find(':');
        std::string folder(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // "/usr/share/" becomes "/usr/share" before the subfolder is added; a lone "/" is kept.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (!folder.empty() && folder.front() == '/')
            result.push_back(folder + "/applications");
    }
    return result;
}

std::vector<InstalledProgram> InstalledPrograms::list(const LogSink& log)
{
    return listFolders(folders(), log);
}

// The order of the folders matters: an id met in an earlier folder is not read again in a later
// one.
std::vector<InstalledProgram> InstalledPrograms::listFolders(const std::vector<std::string>& folders,
                                                              const LogSink& log)
{
    std::vector<InstalledProgram> programs;
    std::set<std::string> ids;   // decided by an earlier folder
    for (const std::string& folder : folders) {
        std::vector<fs::path> files;
        std::error_code error;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        // increment() reports through error where ++ would throw. A missing folder gives no files,
        // and a walk that breaks off keeps those found so far.
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            const fs::path& path = it->path();
            // Has an error code of its own, so that one file that cannot be examined does not end
            // the walk.
            std::error_code typeError;
            if (path.extension() == kEntrySuffix && it->is_regular_file(typeError))
                files.push_back(path);
        }
        // A directory is read in no particular order; sorting keeps the result the same from run
        // to run and settles which of two files with one id in a folder wins.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            // "games/chess.desktop" below the folder gets the id "games-chess.desktop", the same
            // as a file of that name directly in it.
            std::string id = file.lexically_relative(folder).generic_string();
            std::replace(id.begin(), id.end(), '/', '-');
            // The id is taken before the entry is read, so a user's entry with Hidden=true, or
            // even a malformed one, also suppresses the system's entry with that id.
            if (!ids.insert(id).second)
                continue;
            std::string executable = entryProgram(file, log);
            if (!executable.empty())
                programs.push_back({std::move(executable), file.string()});
        }
    }
    return programs;
}

} // namespace platform
