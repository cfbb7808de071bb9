/*
 * Replaces a file's contents by writing a temporary file beside it and moving that over the
 * target. Open() comes first, then Write() as often as needed, then Commit(). The open handle and
 * the temporary name are the shared state: a handle of -1 means nothing is open, and a name that
 * is not empty means a file Cancel() must delete. The target itself is not touched before the move
 * in Commit().
 */
#include "platform/FileReplacement.h"

#include "platform/win/WinText.h"

#include <windows.h>

#include <atomic>

namespace platform {

namespace {

// Names tried for a temporary file when the one before was taken.
constexpr int kMaxNames = 100;

// Atomic, so two threads replacing files at once get different numbers. With the process id they
// keep names apart within this process and between running ones.
std::atomic<unsigned> s_nNames{0};

std::wstring Wide(const std::string& path)
{
    return WinText::toWidePath(path);
}

// A name beside target that this process has not used yet.
std::string TemporaryName(const std::string& target)
{
    return target + ".new-" + std::to_string(GetCurrentProcessId()) + '-' + std::to_string(s_nNames++);
}

HANDLE HandleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

std::string FileReplacement::SystemText(int code)
{
    return WinText::errorText(std::uint32_t(code));
}

bool FileReplacement::Open()
{
    // Drops what an earlier, uncommitted round left behind, so an object can be opened again.
    Cancel();
    m_Error.clear();
    // Write() and Commit() work on this copy, so a later change of m_Path does not redirect a
    // replacement under way.
    m_Target = m_Path;
    const DWORD attributes = GetFileAttributesW(Wide(m_Target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return Fail("replace", m_Target, ERROR_DIRECTORY);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return Fail("replace", m_Target, ERROR_ACCESS_DENIED);
    } else {
        const DWORD code = GetLastError();
        // A target that does not exist yet is fine and will be created by the move. Other errors,
        // such as a missing folder, end here.
        if (code != ERROR_FILE_NOT_FOUND)
            return Fail("look up", m_Target, int(code));
    }
    for (int tries = 0;; ++tries) {
        m_Temporary = TemporaryName(m_Target);
        // CREATE_NEW fails if the name exists instead of opening someone else's file. Share mode 0
        // keeps others from opening it while it is written.
        const HANDLE file = CreateFileW(Wide(m_Temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_Handle = reinterpret_cast<std::intptr_t>(file);
            return true;
        }
        const DWORD code = GetLastError();
        // The name belongs to no file of ours, and Cancel() would delete whatever bears it.
        m_Temporary.clear();
        // Just a taken name is worth another try. With tries running from 0 to 100, the loop gives
        // up after 101 names.
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || tries == kMaxNames)
            return Fail("create a file beside", m_Target, int(code));
    }
}

bool FileReplacement::Write(const WritePiece* pieces, std::size_t count)
{
    if (m_Handle == -1)
        return Fail("write", m_Target.empty() ? m_Path : m_Target, ERROR_INVALID_HANDLE);
    // WriteFileGather takes whole pages of unbuffered files only: a write a piece.
    for (std::size_t i = 0; i < count; ++i) {
        const char* data = static_cast<const char*>(pieces[i].data);
        std::size_t left = pieces[i].size;
        while (left > 0) {
            // WriteFile takes a 32-bit count, so a piece goes out in chunks of at most 1 GiB: 2.5
            // GiB takes three calls when each one writes its chunk whole.
            const DWORD chunk = left > 0x40000000u ? 0x40000000u : DWORD(left);
            DWORD written = 0;
            if (!WriteFile(HandleOf(m_Handle), data, chunk, &written, nullptr))
                return Fail("write a file beside", m_Target, int(GetLastError()));
            // Success with nothing written would otherwise repeat this loop forever.
            if (written == 0)
                return Fail("write a file beside", m_Target, ERROR_WRITE_FAULT);
            data += written;
            left -= written;
        }
    }
    return true;
}

bool FileReplacement::Commit()
{
    if (m_Handle == -1)
        return Fail("write", m_Target.empty() ? m_Path : m_Target, ERROR_INVALID_HANDLE);
    const HANDLE file = HandleOf(m_Handle);
    // The data must reach the disk before the move, or a power cut could leave the target's name
    // on incomplete contents.
    if (!FlushFileBuffers(file))
        return Fail("sync a file beside", m_Target, int(GetLastError()));
    // Given up before the close, so that Cancel() does not close the same handle again if
    // CloseHandle fails.
    m_Handle = -1;
    if (!CloseHandle(file))
        return Fail("close a file beside", m_Target, int(GetLastError()));
    if (!MoveFileExW(Wide(m_Temporary).c_str(), Wide(m_Target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return Fail("replace", m_Target, int(GetLastError()));
    }
    // Cleared once the move has succeeded. Until then the name stays, so that Cancel() can remove
    // the file.
    m_Temporary.clear();
    return true;
}

void FileReplacement::Cancel()
{
    if (m_Handle != -1) {
        // Closed before the delete: the file was opened without sharing, so DeleteFileW would fail
        // while the handle is open.
        CloseHandle(HandleOf(m_Handle));
        m_Handle = -1;
    }
    if (!m_Temporary.empty()) {
        DeleteFileW(Wide(m_Temporary).c_str());
        m_Temporary.clear();
    }
    m_bUnnamed = false;
}

} // namespace platform
