#pragma once

#include <string>
#include <string_view>

namespace platformtest {

// A fresh folder for files named by Windows paths, on both sides: on Windows a folder in the
// temporary folder, named by its real path; on the host a folder "C:\stylora-<pid>-<n>"
// below a temporary drives folder (platform::WindowsFiles::setDrivesFolder), which is reset
// afterwards. The folder is removed with everything in it.
class WindowsPathSandbox {
public:
    WindowsPathSandbox();
    ~WindowsPathSandbox();
    WindowsPathSandbox(const WindowsPathSandbox&) = delete;
    WindowsPathSandbox& operator=(const WindowsPathSandbox&) = delete;

    // The folder's Windows path, ending in "\".
    const std::string& root() const { return m_root; }
    // root() + relative, with "/" turned into "\".
    std::string path(std::string_view relative) const;
    // Makes the file (and its folders) that the Windows path names; false on failure.
    static bool createFile(const std::string& windowsPath);
    static bool createFolder(const std::string& windowsPath);

private:
    std::string m_root;
    std::string m_localRoot; // what is removed at the end
    std::string m_drivesFolder; // host only
};

} // namespace platformtest
