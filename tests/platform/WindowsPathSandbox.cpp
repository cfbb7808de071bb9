/*
 * Maps a test's Windows paths to real files. Where the temporary folder is itself a Windows path,
 * the sandbox lies in it; elsewhere it sets a drives folder, and WindowsFiles::localPath() leads
 * from "C:\..." to a place below that.
 */
#include "tests/platform/WindowsPathSandbox.h"

#include "platform/Process.h"
#include "platform/WindowsFiles.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace platformtest {
namespace {

namespace fs = std::filesystem;

std::atomic<unsigned> g_windowsSandboxCount{0};

bool isWindowsForm(const std::string& path)
{
    // "C:\" and "C:/" pass; "C:" and "/tmp" do not.
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

fs::path localOf(const std::string& windowsPath)
{
    // The text goes through u8string so that it is read as UTF-8 and not in the system's narrow
    // encoding.
    const std::string local = platform::WindowsFiles::localPath(windowsPath);
    return fs::path(std::u8string(local.begin(), local.end()));
}

} // namespace

WindowsPathSandbox::WindowsPathSandbox()
{
    const std::string id = std::to_string(platform::Process::currentId()) + "-" + std::to_string(g_windowsSandboxCount++);
    const fs::path temp = fs::temp_directory_path();
    const std::u8string tempUtf8 = temp.u8string();
    const std::string tempText(tempUtf8.begin(), tempUtf8.end());
    if (isWindowsForm(tempText)) {
        // Windows: the temporary folder is a Windows path already.
        m_root = tempText;
        if (m_root.back() != '\\' && m_root.back() != '/')
            m_root += '\\';
        m_root += "stylora-files-" + id + "\\";
        for (char& c : m_root) {
            if (c == '/')
                c = '\\';
        }
    } else {
        m_drivesFolder = (temp / ("stylora-drives-" + id)).string();
        // Must be set before localPath() is asked for the root below.
        platform::WindowsFiles::setDrivesFolder(m_drivesFolder);
        m_root = "C:\\stylora-" + id + "\\";
    }
    // Kept for the destructor, which removes this folder without translating the path again.
    m_localRoot = platform::WindowsFiles::localPath(m_root);
    std::error_code ignored;
    fs::create_directories(localOf(m_root), ignored);
}

WindowsPathSandbox::~WindowsPathSandbox()
{
    std::error_code ignored;
    fs::remove_all(fs::path(std::u8string(m_localRoot.begin(), m_localRoot.end())), ignored);
    if (!m_drivesFolder.empty()) {
        fs::remove_all(m_drivesFolder, ignored);
        platform::WindowsFiles::setDrivesFolder({});
    }
}

std::string WindowsPathSandbox::path(std::string_view relative) const
{
    std::string result = m_root + std::string(relative);
    for (char& c : result) {
        if (c == '/')
            c = '\\';
    }
    return result;
}

bool WindowsPathSandbox::createFile(const std::string& windowsPath)
{
    const fs::path local = localOf(windowsPath);
    if (local.empty())
        return false;
    std::error_code error;
    fs::create_directories(local.parent_path(), error);
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // it is checked.
    std::ofstream(local) << "MZ";
    return fs::is_regular_file(local, error);
}

bool WindowsPathSandbox::createFolder(const std::string& windowsPath)
{
    const fs::path local = localOf(windowsPath);
    std::error_code error;
    // create_directories() returns false for a folder that already exists, so the second test
    // makes that a success.
    return !local.empty() && (fs::create_directories(local, error) || fs::is_directory(local, error));
}

} // namespace platformtest
