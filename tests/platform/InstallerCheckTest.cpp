// The check that stands between a downloaded installer and its start: an unsigned file, a
// missing file and no path are refused with a reason on every system (the host refuses every
// file); only an .exe or .msi signed by the vendor's publisher (subject and thumbprint) is
// accepted; a test's own signature check answers in the system's place until it is removed.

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

const InstallerPublisher kVendor{"Stylora Example Ltd", "00112233445566778899AABBCCDDEEFF00112233"};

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
    EXPECT_FALSE(InstallerCheck::isTrusted(path, "setup.exe", kVendor, reason));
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
    InstallerCheck::setForTesting([&seen](const std::string& path, InstallerPublisher& signer, std::string& reason) {
        seen = path;
        signer = kVendor;
        reason = "left over"; // an accepting check's reason is not passed on
        return true;
    });
    std::string reason;
    EXPECT_TRUE(InstallerCheck::isTrusted(file.path(), "setup.exe", kVendor, reason));
    EXPECT_EQ(seen, file.path());
    EXPECT_TRUE(reason.empty());

    // A refusal without a reason still gives one.
    InstallerCheck::setForTesting([](const std::string&, InstallerPublisher&, std::string&) { return false; });
    EXPECT_FALSE(InstallerCheck::isTrusted(file.path(), "setup.exe", kVendor, reason));
    EXPECT_EQ(reason, "refused");

    // The path check comes first: the replacement never sees an empty path.
    seen.clear();
    InstallerCheck::setForTesting([&seen](const std::string& path, InstallerPublisher& signer, std::string&) {
        seen = path;
        signer = kVendor;
        return true;
    });
    EXPECT_FALSE(InstallerCheck::isTrusted("", "setup.exe", kVendor, reason));
    EXPECT_TRUE(seen.empty());

    InstallerCheck::setForTesting({});
    EXPECT_FALSE(InstallerCheck::isTrusted(file.path(), "setup.exe", kVendor, reason));
    EXPECT_FALSE(reason.empty());
}

// A validly signed file, named fileName, whose signer is signer; the publisher expected.
struct PublisherCase {
    const char* label;
    const char* fileName;
    InstallerPublisher signer;
    InstallerPublisher expected;
    bool accepted;
    bool signatureLookedAt;
};

void PrintTo(const PublisherCase& c, std::ostream* out)
{
    *out << c.label;
}

const InstallerPublisher kOtherPublisher{"Somebody Else Ltd", "FFEEDDCCBBAA99887766554433221100FFEEDDCC"};

const PublisherCase kPublisherCases[] = {
    {"vendorsExe", "setup.exe", kVendor, kVendor, true, true},
    {"vendorsMsiInCapitals", "SETUP.MSI", kVendor, kVendor, true, true},
    {"thumbprintWrittenWithSpacesInLowerCase", "setup.exe",
     {kVendor.subject, "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff 00 11 22 33"}, kVendor, true, true},
    {"anotherPublisher", "setup.exe", kOtherPublisher, kVendor, false, true},
    {"vendorsNameOnAnotherCertificate", "setup.exe", {kVendor.subject, kOtherPublisher.thumbprint}, kVendor, false,
     true},
    {"vendorsCertificateUnderAnotherName", "setup.exe", {"Stylora Example", kVendor.thumbprint}, kVendor, false, true},
    {"powerShellScript", "setup.ps1", kVendor, kVendor, false, false},
    {"batchFile", "setup.exe.bat", kVendor, kVendor, false, false},
    {"noExtension", "setup", kVendor, kVendor, false, false},
    {"noPublisherSet", "setup.exe", kVendor, {"", ""}, false, false},
    {"placeholderWithoutDigits", "setup.exe", kVendor, {kVendor.subject, "to be set"}, false, false},
};

class InstallerPublisherCheck : public InstallerCheckTest, public testing::WithParamInterface<PublisherCase> {};

TEST_P(InstallerPublisherCheck, AcceptsOnlyTheVendorsExeOrMsi)
{
    UnsignedFile file;
    bool lookedAt = false;
    InstallerCheck::setForTesting([&](const std::string&, InstallerPublisher& signer, std::string&) {
        lookedAt = true;
        signer = GetParam().signer;
        return true;
    });
    std::string reason;
    EXPECT_EQ(InstallerCheck::isTrusted(file.path(), GetParam().fileName, GetParam().expected, reason),
              GetParam().accepted);
    EXPECT_EQ(reason.empty(), GetParam().accepted) << reason;
    EXPECT_EQ(lookedAt, GetParam().signatureLookedAt);
}

INSTANTIATE_TEST_SUITE_P(Signers, InstallerPublisherCheck, testing::ValuesIn(kPublisherCases),
                         [](const testing::TestParamInfo<PublisherCase>& info) { return std::string(info.param.label); });

} // namespace
