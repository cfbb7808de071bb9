// Pieces of memory written into a file as one: all of them in order, past the system's limit
// of pieces a call and past a call that writes only part of them; a refused write is a failure.

#include "platform/GatheredWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// While set, every writev() of this program writes at most this many bytes, as a call may.
std::size_t g_nShortWrite = 0;

} // namespace

extern "C" ssize_t writev(int fd, const struct iovec* pieces, int count)
{
    if (g_nShortWrite == 0)
        return syscall(SYS_writev, fd, pieces, count);
    std::vector<iovec> cut;
    std::size_t room = g_nShortWrite;
    for (int i = 0; i < count && room > 0; ++i) {
        const std::size_t size = std::min(pieces[i].iov_len, room);
        cut.push_back(iovec{pieces[i].iov_base, size});
        room -= size;
    }
    return syscall(SYS_writev, fd, cut.data(), int(cut.size()));
}

namespace {

class TemporaryFile {
public:
    TemporaryFile()
    {
        std::string pattern = ::testing::TempDir() + "gatheredXXXXXX";
        m_Fd = mkstemp(pattern.data());
        m_Path = pattern;
    }
    ~TemporaryFile()
    {
        if (m_Fd >= 0)
            close(m_Fd);
        std::remove(m_Path.c_str());
    }
    int fd() const { return m_Fd; }
    std::string Contents() const
    {
        std::ifstream in(m_Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    int m_Fd = -1;
    std::string m_Path;
};

// count pieces of 0 to 96 bytes each, no two bytes in a row alike, and what they make joined.
std::vector<std::string> MakePieces(int count, std::string& joined)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int j = 0; j < i * 7 % 97; ++j)
            text += char(' ' + (i * 31 + j) % 95);
        joined += text;
        texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<platform::WritePiece> PiecesOf(const std::vector<std::string>& texts)
{
    std::vector<platform::WritePiece> pieces;
    for (const std::string& text : texts)
        pieces.push_back(platform::WritePiece{text.data(), text.size()});
    return pieces;
}

} // namespace

TEST(HostGatheredWrite, PiecesAreWrittenInOrder)
{
    // More pieces than one call takes (IOV_MAX is 1024), empty ones among them.
    TemporaryFile file;
    ASSERT_GE(file.fd(), 0);
    std::string joined;
    const std::vector<std::string> texts = MakePieces(3000, joined);
    const std::vector<platform::WritePiece> pieces = PiecesOf(texts);
    EXPECT_EQ(platform::WriteGathered(file.fd(), pieces.data(), pieces.size()),
              platform::GatheredWrite::Written);
    EXPECT_EQ(file.Contents(), joined);
}

TEST(HostGatheredWrite, WritesOfPartOfThePiecesGoOn)
{
    // Each call writes 777 bytes: it ends inside a piece, and the next call starts there.
    TemporaryFile file;
    ASSERT_GE(file.fd(), 0);
    std::string joined;
    const std::vector<std::string> texts = MakePieces(1500, joined);
    const std::vector<platform::WritePiece> pieces = PiecesOf(texts);
    g_nShortWrite = 777;
    const platform::GatheredWrite result = platform::WriteGathered(file.fd(), pieces.data(), pieces.size());
    g_nShortWrite = 0;
    EXPECT_EQ(result, platform::GatheredWrite::Written);
    EXPECT_EQ(file.Contents(), joined);
}

TEST(HostGatheredWrite, WriteTheFileCannotTakeFails)
{
    // The file may grow to a size inside a piece: the first call writes up to it, the call for
    // the rest is refused.
    TemporaryFile file;
    ASSERT_GE(file.fd(), 0);
    std::string joined;
    const std::vector<std::string> texts = MakePieces(200, joined);
    const std::vector<platform::WritePiece> pieces = PiecesOf(texts);
    constexpr rlim_t kLimit = 5000;
    ASSERT_GT(joined.size(), kLimit);

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = kLimit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const platform::GatheredWrite result = platform::WriteGathered(file.fd(), pieces.data(), pieces.size());
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, platform::GatheredWrite::Failed);
    EXPECT_EQ(file.Contents(), joined.substr(0, kLimit));
}

TEST(HostGatheredWrite, NoFileIsAFailure)
{
    const char byte = 'x';
    const platform::WritePiece piece{&byte, 1};
    EXPECT_EQ(platform::WriteGathered(-1, &piece, 1), platform::GatheredWrite::Failed);
}
