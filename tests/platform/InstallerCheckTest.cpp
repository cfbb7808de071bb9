// The check that stands between a downloaded installer and its start: an unsigned file, a
// missing file and no path are refused with a reason on every system (the host refuses every
// file); a test's own check answers in the system's place until it is removed.

#include "platform/InstallerCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;

namespace {

// A file of the test's own in the temporary folder, removed with the object.
class UnsignedFile {
public:
    UnsignedFile()
    {
        m_path = std::filesystem::temp_directory_path()
            / ("stylora-installer-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".exe");
        std::ofstream out(m_path, std::ios::binary);
        // The start of a PE file without any signature.
        out << "MZ" << std::string(510, '\0');
    }
    ~UnsignedFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

class InstallerCheckTest : public testing::Test {
protected:
    void TearDown() override { InstallerCheck::setForTesting({}); }
};

struct RefusedCase {
    const char* name;
    enum Kind { Unsigned, Missing, NoPath } kind;
};

class InstallerCheckRefuses : public InstallerCheckTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(InstallerCheckRefuses, WithAReason)
{
    UnsignedFile file;
    std::string path;
    switch (GetParam().kind) {
    case RefusedCase::Unsigned:
        path = file.path();
        break;
    case RefusedCase::Missing:
        path = file.path() + ".missing";
        break;
    case RefusedCase::NoPath:
        break;
    }
    std::string reason = "stale";
    EXPECT_FALSE(InstallerCheck::isTrusted(path, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason, "stale");
}

INSTANTIATE_TEST_SUITE_P(Files, InstallerCheckRefuses,
                         testing::Values(RefusedCase{"unsigned", RefusedCase::Unsigned},
                                         RefusedCase{"missing", RefusedCase::Missing},
                                         RefusedCase{"no_path", RefusedCase::NoPath}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(InstallerCheckTest, ReplacementAnswersUntilRemoved)
{
    UnsignedFile file;
    std::string seen;
    InstallerCheck::setForTesting([&seen](const std::string& path, std::string& reason) {
        seen = path;
        reason = "left over"; // an accepting check's reason is not passed on
        return true;
    });
    std::string reason;
    EXPECT_TRUE(InstallerCheck::isTrusted(file.path(), reason));
    EXPECT_EQ(seen, file.path());
    EXPECT_TRUE(reason.empty());

    // A refusal without a reason still gives one.
    InstallerCheck::setForTesting([](const std::string&, std::string&) { return false; });
    EXPECT_FALSE(InstallerCheck::isTrusted(file.path(), reason));
    EXPECT_EQ(reason, "refused");

    // The path check comes first: the replacement never sees an empty path.
    seen.clear();
    InstallerCheck::setForTesting([&seen](const std::string& path, std::string&) {
        seen = path;
        return true;
    });
    EXPECT_FALSE(InstallerCheck::isTrusted("", reason));
    EXPECT_TRUE(seen.empty());

    InstallerCheck::setForTesting({});
    EXPECT_FALSE(InstallerCheck::isTrusted(file.path(), reason));
    EXPECT_FALSE(reason.empty());
}

} // namespace
