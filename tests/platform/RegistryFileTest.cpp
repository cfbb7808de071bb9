// The host registry's file format: damaged hive files are read as far as possible and
// nothing in them is dropped when the file is written again.

#include "platform/host/RegistryFile.h"

#include <gtest/gtest.h>

#include <string>

using platform::host::RegistryFile;

// An unreadable line costs only itself: parsing goes on, the line is counted, and its text must
// survive serialise. The seven counted here are the text before the first key, the line with no
// closing quote, the dword with a g, the odd hex digit, the trailing comma, the key with an empty
// path part, and the value below that key.
TEST(RegistryFile, KeepsUnreadableLinesAndReadsTheRest)
{
    const std::string text = "garbage before any key\n"
                             "[Software\\Stylora\\Driver]\r\n"
                             "\"version\"=\"1.2\"\n"
                             "\"broken=\"no closing quote\n"
                             "\"Mode\"=dword:0000000g\n"
                             "\"notcheckupdate\"=dword:00000001\n"
                             "\"EDID\"=hex:00,FF,ff,1a\n"
                             "\"Empty\"=hex:\n"
                             "\"Odd\"=hex:00,f\n"
                             "\"Trailing\"=hex:00,\n"
                             "[Software\\\\Bad]\n"
                             "\"lost\"=\"kept\"\n"
                             "[Software\\Stylora]\n"
                             "\"xmlversion\"=\"7\"\n";
    RegistryFile file = RegistryFile::parse(text);
    EXPECT_EQ(file.unreadableLines(), 7);

    const RegistryFile::Value* edid = file.findValue("Software\\Stylora\\Driver", "edid");
    ASSERT_NE(edid, nullptr);
    // std::get throws when the variant holds another type, so these checks cover the type as well
    // as the bytes.
    EXPECT_EQ(std::get<RegistryFile::Binary>(*edid), (RegistryFile::Binary{0x00, 0xFF, 0xFF, 0x1A}));
    ASSERT_NE(file.findValue("Software\\Stylora\\Driver", "Empty"), nullptr);
    EXPECT_TRUE(std::get<RegistryFile::Binary>(*file.findValue("Software\\Stylora\\Driver", "Empty")).empty());
    EXPECT_EQ(file.findValue("Software\\Stylora\\Driver", "Odd"), nullptr);
    EXPECT_EQ(file.findValue("Software\\Stylora\\Driver", "Trailing"), nullptr);
    const RegistryFile::Value* version = file.findValue("software\\stylora\\driver", "VERSION");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::get<std::string>(*version), "1.2");
    const RegistryFile::Value* flag = file.findValue("Software\\Stylora\\Driver", "notcheckupdate");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(std::get<std::uint32_t>(*flag), 1u);
    EXPECT_EQ(file.findValue("Software\\Stylora\\Driver", "Mode"), nullptr);
    EXPECT_EQ(file.findValue("Software\\Stylora\\Driver", "lost"), nullptr)
        << "values under an unreadable key are not given to the key above";

    // Changes a value that was parsed, so the text written next mixes a new value with the kept
    // lines.
    file.setValue("Software\\Stylora", "xmlversion", std::string("8"));
    const std::string written = file.serialise();
    // The hex bytes come back in lower case (00,FF,ff,1a becomes 00,ff,ff,1a), while unreadable
    // lines keep their own spelling.
    for (const char* line : {"garbage before any key", "\"broken=\"no closing quote", "\"Mode\"=dword:0000000g",
                             "[Software\\\\Bad]", "\"lost\"=\"kept\"",
                             "\"EDID\"=hex:00,ff,ff,1a", "\"Odd\"=hex:00,f"})
        EXPECT_NE(written.find(line), std::string::npos) << line;

    RegistryFile again = RegistryFile::parse(written);
    // The count stays at seven only if "lost" is still below its unreadable key; under a readable
    // one it would parse and leave six.
    EXPECT_EQ(again.unreadableLines(), 7);
    ASSERT_NE(again.findValue("Software\\Stylora", "xmlversion"), nullptr);
    EXPECT_EQ(std::get<std::string>(*again.findValue("Software\\Stylora", "xmlversion")), "8");
    EXPECT_EQ(again.serialise(), written) << "writing is stable";
}

TEST(RegistryFile, KeyPathsAreNormalised)
{
    std::string path;
    // One backslash at either end is dropped, but an empty part in the middle is refused rather
    // than collapsed, and so is a line break, which would split the key's line in the file.
    EXPECT_TRUE(RegistryFile::normaliseKeyPath("\\Software\\Stylora\\", path));
    EXPECT_EQ(path, "Software\\Stylora");
    EXPECT_FALSE(RegistryFile::normaliseKeyPath("Software\\\\Stylora", path));
    EXPECT_FALSE(RegistryFile::normaliseKeyPath("Software\nStylora", path));
}
