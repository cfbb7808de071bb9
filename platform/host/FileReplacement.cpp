#include "platform/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Links followed at most, as the system does for a path.
constexpr int kMaxLinks = 40;
// Names tried for a temporary file when the one before was taken.
constexpr int kMaxNames = 100;

std::atomic<unsigned> s_nNames{0};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside target that this process has not used yet.
std::string TemporaryName(const std::string& target)
{
    return target + ".new-" + std::to_string(getpid()) + '-' + std::to_string(s_nNames++);
}

} // namespace

std::string FileReplacement::SystemText(int code)
{
    return std::strerror(code);
}

bool FileReplacement::Open()
{
    Cancel();
    m_Error.clear();
    // The file a chain of links ends at; the links stay as they are.
    m_Target = m_Path;
    struct stat status {};
    bool exists = false;
    for (int links = 0;; ++links) {
        if (lstat(m_Target.c_str(), &status) != 0) {
            if (errno != ENOENT)
                return Fail("look up", m_Target, errno);
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            break;
        }
        if (links == kMaxLinks)
            return Fail("follow", m_Path, ELOOP);
        std::string link(std::size_t(status.st_size > 0 ? status.st_size : 256), '\0');
        ssize_t size = 0;
        while ((size = readlink(m_Target.c_str(), link.data(), link.size())) == ssize_t(link.size()))
            link.resize(link.size() * 2);
        if (size <= 0)
            return Fail("follow", m_Target, size < 0 ? errno : ENOENT);
        link.resize(std::size_t(size));
        m_Target = link.front() == '/' ? link : FolderOf(m_Target) + '/' + link;
    }
    if (exists) {
        if (S_ISDIR(status.st_mode))
            return Fail("replace", m_Target, EISDIR);
        if (access(m_Target.c_str(), W_OK) != 0)
            return Fail("replace", m_Target, errno);
    }

    // A file without a name until it is whole; where the file system has none, a name.
    const std::string folder = FolderOf(m_Target);
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    m_bUnnamed = fd >= 0;
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return Fail("create a file beside", m_Target, errno);
    for (int tries = 0; fd < 0; ++tries) {
        m_Temporary = TemporaryName(m_Target);
        fd = open(m_Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || tries == kMaxNames)) {
            const int code = errno;
            m_Temporary.clear();
            return Fail("create a file beside", m_Target, code);
        }
    }
    m_Handle = fd;
    // The permissions of the file replaced, not those a new file gets.
    if (exists && fchmod(fd, status.st_mode & 07777) != 0)
        return Fail("set the permissions of a file beside", m_Target, errno);
    return true;
}

bool FileReplacement::Write(const WritePiece* pieces, std::size_t count)
{
    if (m_Handle < 0)
        return Fail("write", m_Target.empty() ? m_Path : m_Target, EBADF);
    std::string reason;
    if (WriteGathered(int(m_Handle), pieces, count, &reason) != GatheredWrite::Written) {
        m_Error = "write a file beside " + m_Target + ": " + reason;
        Cancel();
        return false;
    }
    return true;
}

bool FileReplacement::Commit()
{
    if (m_Handle < 0)
        return Fail("write", m_Target.empty() ? m_Path : m_Target, EBADF);
    const int fd = int(m_Handle);
    if (fdatasync(fd) != 0)
        return Fail("sync a file beside", m_Target, errno);
    if (m_bUnnamed) {
        // Named through the process's view of its descriptors, which needs no privilege.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int tries = 0;; ++tries) {
            m_Temporary = TemporaryName(m_Target);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_Temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            const int code = errno;
            m_Temporary.clear();
            if (code != EEXIST || tries == kMaxNames)
                return Fail("name a file beside", m_Target, code);
        }
        m_bUnnamed = false;
    }
    m_Handle = -1;
    if (close(fd) != 0)
        return Fail("close a file beside", m_Target, errno);
    if (std::rename(m_Temporary.c_str(), m_Target.c_str()) != 0)
        return Fail("replace", m_Target, errno);
    m_Temporary.clear();
    return true;
}

void FileReplacement::Cancel()
{
    if (m_Handle >= 0) {
        close(int(m_Handle));
        m_Handle = -1;
    }
    if (!m_Temporary.empty()) {
        unlink(m_Temporary.c_str());
        m_Temporary.clear();
    }
    m_bUnnamed = false;
}

} // namespace platform
