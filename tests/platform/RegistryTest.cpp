#include "platform/Registry.h"
#include "tests/platform/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace platform;

namespace {

class RegistryTest : public testing::Test {
protected:
    platformtest::RegistrySandbox sandbox;
    const std::string& key() const { return sandbox.key(); }
};

struct StringCase {
    const char* label;
    std::string value;
};

class RegistryStringRoundTrip : public RegistryTest, public testing::WithParamInterface<StringCase> {};

TEST_P(RegistryStringRoundTrip, ReadsBackWhatWasWritten)
{
    const StringCase& c = GetParam();
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "value", c.value), RegStatus::Ok);
    std::string read = "stale";
    ASSERT_EQ(Registry::readString(RegHive::CurrentUser, key(), "value", read), RegStatus::Ok);
    EXPECT_EQ(read, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RegistryStringRoundTrip,
    testing::Values(StringCase{"Plain", "1.0.3"}, StringCase{"Empty", ""},
                    StringCase{"Utf8", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93 \xE6\x9D\xBF"},
                    StringCase{"QuotesAndBackslashes", "C:\\Program Files\\\"Stylora\"\\"},
                    StringCase{"LineBreaks", "first\nsecond\r\nthird"},
                    StringCase{"LooksLikeSyntax", "[Software\\Other]\n\"x\"=dword:00000001\n@=\"y\""},
                    StringCase{"Tab", "a\tb"}, StringCase{"Long", std::string(5000, 'x')}),
    [](const testing::TestParamInfo<StringCase>& info) { return std::string(info.param.label); });

class RegistryDwordRoundTrip : public RegistryTest, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(RegistryDwordRoundTrip, ReadsBackWhatWasWritten)
{
    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, key(), "Mode", GetParam()), RegStatus::Ok);
    std::uint32_t read = 12345;
    ASSERT_EQ(Registry::readDword(RegHive::CurrentUser, key(), "Mode", read), RegStatus::Ok);
    EXPECT_EQ(read, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Values, RegistryDwordRoundTrip,
                         testing::Values(0u, 1u, 8u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu));

TEST_F(RegistryTest, TellsMissingKeyFromMissingValue)
{
    std::string text;
    std::uint32_t number = 0;
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "version", text), RegStatus::NoKey);
    EXPECT_EQ(Registry::readDword(RegHive::CurrentUser, key(), "Mode", number), RegStatus::NoKey);

    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key() + "\\Driver", "version", "2.1"), RegStatus::Ok);
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key() + "\\Driver", "notcheckupdate", text),
              RegStatus::NoValue);
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "version", text), RegStatus::NoValue)
        << "the key above a written key exists";
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key() + "\\Driver\\Deeper", "version", text),
              RegStatus::NoKey);
    EXPECT_EQ(Registry::readString(RegHive::LocalMachine, key() + "\\Driver", "version", text), RegStatus::NoKey)
        << "hives are separate";
}

TEST_F(RegistryTest, ReportsWrongTypeAndOverwritesType)
{
    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, key(), "notcheckupdate", 1), RegStatus::Ok);
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "version", "1.0"), RegStatus::Ok);
    std::string text = "unchanged";
    std::uint32_t number = 77;
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "notcheckupdate", text), RegStatus::WrongType);
    EXPECT_EQ(Registry::readDword(RegHive::CurrentUser, key(), "version", number), RegStatus::WrongType);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(number, 77u);

    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "notcheckupdate", "yes"), RegStatus::Ok);
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "notcheckupdate", text), RegStatus::Ok);
    EXPECT_EQ(text, "yes");
}

TEST_F(RegistryTest, NamesIgnoreCase)
{
    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, key() + "\\Driver", "MenuDropAlignment", 1), RegStatus::Ok);
    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, key() + "\\DRIVER", "menudropalignment", 0), RegStatus::Ok);
    std::uint32_t number = 5;
    ASSERT_EQ(Registry::readDword(RegHive::CurrentUser, key() + "\\driver", "MENUDROPALIGNMENT", number), RegStatus::Ok);
    EXPECT_EQ(number, 0u) << "the second write replaced the first value";
}

TEST_F(RegistryTest, DefaultValueIsSeparateFromNamedValues)
{
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "", "default"), RegStatus::Ok);
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "@", "named at"), RegStatus::Ok);
    std::string text;
    ASSERT_EQ(Registry::readString(RegHive::CurrentUser, key(), "", text), RegStatus::Ok);
    EXPECT_EQ(text, "default");
    ASSERT_EQ(Registry::readString(RegHive::CurrentUser, key(), "@", text), RegStatus::Ok);
    EXPECT_EQ(text, "named at");
}

TEST_F(RegistryTest, DeletesValuesAndKeys)
{
    const std::string sub = key() + "\\Sub";
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "keep", "1"), RegStatus::Ok);
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "drop", "2"), RegStatus::Ok);
    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, sub, "inner", 3), RegStatus::Ok);

    EXPECT_EQ(Registry::deleteValue(RegHive::CurrentUser, key(), "drop"), RegStatus::Ok);
    EXPECT_EQ(Registry::deleteValue(RegHive::CurrentUser, key(), "drop"), RegStatus::NoValue);
    EXPECT_EQ(Registry::deleteValue(RegHive::CurrentUser, key() + "\\Nothing", "drop"), RegStatus::NoKey);
    std::string text;
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "drop", text), RegStatus::NoValue);
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "keep", text), RegStatus::Ok);

    EXPECT_EQ(Registry::deleteKey(RegHive::CurrentUser, key()), RegStatus::Ok);
    std::uint32_t number = 0;
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "keep", text), RegStatus::NoKey);
    EXPECT_EQ(Registry::readDword(RegHive::CurrentUser, sub, "inner", number), RegStatus::NoKey)
        << "subkeys go with their key";
    EXPECT_EQ(Registry::deleteKey(RegHive::CurrentUser, key()), RegStatus::NoKey);
}

TEST_F(RegistryTest, LocalMachineValuesAreReadBack)
{
    const std::string infoKey = key() + "\\DriverInfo";
    ASSERT_EQ(Registry::writeDword(RegHive::LocalMachine, infoKey, "DriverVerionID", 8, RegView::Force64), RegStatus::Ok);
    ASSERT_EQ(Registry::writeString(RegHive::LocalMachine, infoKey, "InstallType", "full", RegView::Force64),
              RegStatus::Ok);
    std::uint32_t number = 0;
    std::string text;
    EXPECT_EQ(Registry::readDword(RegHive::LocalMachine, infoKey, "DriverVerionID", number, RegView::Force64),
              RegStatus::Ok);
    EXPECT_EQ(number, 8u);
    EXPECT_EQ(Registry::readString(RegHive::LocalMachine, infoKey, "InstallType", text, RegView::Force64),
              RegStatus::Ok);
    EXPECT_EQ(text, "full");
    EXPECT_EQ(Registry::readDword(RegHive::CurrentUser, infoKey, "DriverVerionID", number), RegStatus::NoKey);
}

// ---- binary values and subkeys (monitor EDID blocks) -------------------------------------

struct BinaryCase {
    const char* label;
    std::vector<std::uint8_t> stored;
    std::size_t maxBytes;
    std::vector<std::uint8_t> expected;
};

std::vector<std::uint8_t> ramp(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

class RegistryBinaryRead : public RegistryTest, public testing::WithParamInterface<BinaryCase> {};

TEST_P(RegistryBinaryRead, GivesAtMostTheBytesAskedFor)
{
    const BinaryCase& c = GetParam();
    const std::string instance = key() + "\\Device Parameters";
    ASSERT_EQ(Registry::writeBinary(RegHive::CurrentUser, instance, "EDID", c.stored, RegView::Force64), RegStatus::Ok);
    std::vector<std::uint8_t> read = {0xEE};
    ASSERT_EQ(Registry::readBinary(RegHive::CurrentUser, instance, "edid", read, c.maxBytes, RegView::Force64),
              RegStatus::Ok);
    EXPECT_EQ(read, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RegistryBinaryRead,
    testing::Values(BinaryCase{"Empty", {}, 256, {}},
                    BinaryCase{"EdidHeader", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 256,
                               {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
                    BinaryCase{"WholeBlock", ramp(256), 256, ramp(256)},
                    BinaryCase{"LongerValueIsCut", ramp(384), 256, ramp(256)},
                    BinaryCase{"ShortBlock", ramp(100), 256, ramp(100)}),
    [](const testing::TestParamInfo<BinaryCase>& info) { return std::string(info.param.label); });

TEST_F(RegistryTest, BinaryReadTellsTypesAndMissingValues)
{
    std::vector<std::uint8_t> read = {1, 2};
    EXPECT_EQ(Registry::readBinary(RegHive::CurrentUser, key(), "EDID", read, 256), RegStatus::NoKey);
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "Driver", "{4d36e96e}\\0001"), RegStatus::Ok);
    EXPECT_EQ(Registry::readBinary(RegHive::CurrentUser, key(), "EDID", read, 256), RegStatus::NoValue);
    EXPECT_EQ(Registry::readBinary(RegHive::CurrentUser, key(), "Driver", read, 256), RegStatus::WrongType);
    EXPECT_EQ(read, (std::vector<std::uint8_t>{1, 2})) << "a failed read leaves the buffer alone";
    std::string text;
    ASSERT_EQ(Registry::writeBinary(RegHive::CurrentUser, key(), "Driver", {0xAB}), RegStatus::Ok);
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "Driver", text), RegStatus::WrongType);
}

TEST_F(RegistryTest, SubkeyNamesAreTheDirectChildrenOnce)
{
    std::vector<std::string> names = {"stale"};
    EXPECT_EQ(Registry::enumSubkeyNames(RegHive::LocalMachine, key(), names, RegView::Force64), RegStatus::NoKey);
    ASSERT_EQ(Registry::writeString(RegHive::LocalMachine, key() + "\\5&b\\Device Parameters", "x", "1",
                                    RegView::Force64),
              RegStatus::Ok);
    ASSERT_EQ(Registry::writeString(RegHive::LocalMachine, key() + "\\4&a", "Driver", "d", RegView::Force64),
              RegStatus::Ok);
    ASSERT_EQ(Registry::writeDword(RegHive::LocalMachine, key() + "\\5&B", "y", 2, RegView::Force64), RegStatus::Ok);
    ASSERT_EQ(Registry::enumSubkeyNames(RegHive::LocalMachine, key(), names, RegView::Force64), RegStatus::Ok);
    EXPECT_EQ(names, (std::vector<std::string>{"4&a", "5&b"}));
    ASSERT_EQ(Registry::enumSubkeyNames(RegHive::LocalMachine, key() + "\\4&a", names, RegView::Force64),
              RegStatus::Ok);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(Registry::deleteKey(RegHive::LocalMachine, key(), RegView::Force64), RegStatus::Ok);
}

} // namespace
