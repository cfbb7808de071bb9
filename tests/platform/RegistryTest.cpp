/*
 * Checks Registry through its public calls: values written below a sandbox key are read back,
 * overwritten, listed and deleted, and the outcomes are compared with exact RegStatus values. The
 * fixture gives every test its own sandbox, and several tests count on its key being absent until
 * they write to it. Round trips, value lists and binary reads are driven by tables of cases; the
 * rest are single scenarios. Output variables often start with a marker value, so that a call that
 * leaves them alone can be told from one that fills them.
 */
#include "platform/Registry.h"
#include "platform/UserAccount.h"
#include "tests/platform/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using namespace platform;

namespace {

// GoogleTest builds a new fixture object for each test, so sandbox is set up and torn down around
// every one. The reference from key() should not be kept beyond the fixture.
class RegistryTest : public testing::Test {
protected:
    platformtest::RegistrySandbox sandbox;
    const std::string& key() const { return sandbox.key(); }
};

// label becomes the end of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct StringCase {
    const char* label;
    std::string value;
};

class RegistryStringRoundTrip : public RegistryTest, public testing::WithParamInterface<StringCase> {};

TEST_P(RegistryStringRoundTrip, ReadsBackWhatWasWritten)
{
    const StringCase& c = GetParam();
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "value", c.value), RegStatus::Ok);
    // No case uses this text, so a read that reports Ok without assigning fails the comparison,
    // also for the empty string.
    std::string read = "stale";
    ASSERT_EQ(Registry::readString(RegHive::CurrentUser, key(), "value", read), RegStatus::Ok);
    EXPECT_EQ(read, c.value);
}

// The values include what a quoted, line-based format has to escape: quotes, a final backslash,
// both kinds of line break, and text that looks like a key header with values. The UTF-8 literal
// is split before the "e" because a hex escape takes in every hex digit that follows, and \x9Fe
// would be one number.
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

// 0x7FFFFFFF and 0x80000000 sit on both sides of the signed 32-bit limit, and 0xFFFFFFFF would
// turn into -1 if it passed through a signed type.
INSTANTIATE_TEST_SUITE_P(Values, RegistryDwordRoundTrip,
                         testing::Values(0u, 1u, 8u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu));

// NoKey means the key itself is absent, NoValue that the key exists without that value. The first
// reads therefore have to run before anything is written.
TEST_F(RegistryTest, TellsMissingKeyFromMissingValue)
{
    std::string text;
    std::uint32_t number = 0;
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "version", text), RegStatus::NoKey);
    EXPECT_EQ(Registry::readDword(RegHive::CurrentUser, key(), "Mode", number), RegStatus::NoKey);

    // Writing below key() creates the missing keys on the way, which is why key() itself answers
    // NoValue afterwards and no longer NoKey.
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
    // A read of the wrong type must leave the caller's variable as it was, so a default set before
    // the call survives.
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

// Key and value names are both matched without regard to case, so the two writes hit one value;
// had they made two, the read could return 1.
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
    // An empty name addresses the key's default value. A value really named "@" must not be mixed
    // up with it, although registry files write the default value with that sign.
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

    // Deleting a key takes its whole subtree, here Sub with its value, without the caller emptying
    // it first. A second call reports NoKey.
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

// ---- hives and views --------------------------------------------------------------------

TEST_F(RegistryTest, UsersHiveHoldsTheCurrentUsersKey)
{
    std::string sid;
    ASSERT_TRUE(UserAccount::currentSid(sid));
    EXPECT_EQ(sid.rfind("S-1-5-", 0), 0u) << sid;
    // Subkeys of the Users hive are named by SID, so the current user's part has to be addressed
    // with it. deleteKey gets the full path and so removes the sandbox key, not the SID's key
    // above it.
    const std::string userKey = sid + "\\" + key();
    ASSERT_EQ(Registry::writeString(RegHive::Users, userKey, "path", "C:\\A\\a.exe"), RegStatus::Ok);
    std::string text;
    EXPECT_EQ(Registry::readString(RegHive::Users, userKey, "path", text), RegStatus::Ok);
    EXPECT_EQ(text, "C:\\A\\a.exe");
    EXPECT_EQ(Registry::deleteKey(RegHive::Users, userKey), RegStatus::Ok);
    EXPECT_EQ(Registry::readString(RegHive::Users, userKey, "path", text), RegStatus::NoKey);
}

// 64-bit Windows keeps the 32-bit view of HKEY_LOCAL_MACHINE\Software below WOW6432Node;
// the current user's keys are the same in both views.
TEST_F(RegistryTest, ThirtyTwoBitViewOfMachineSoftwareLivesBelowWow6432Node)
{
    // Swaps the leading part of the path: Software\X becomes Software\WOW6432Node\X. This needs
    // key() to start with "Software\", as the prefix is cut by length and not compared.
    const std::string below = "Software\\WOW6432Node\\" + key().substr(std::string("Software\\").size());
    ASSERT_EQ(Registry::writeString(RegHive::LocalMachine, key(), "v", "32", RegView::Force32), RegStatus::Ok);
    std::string text;
    EXPECT_EQ(Registry::readString(RegHive::LocalMachine, key(), "v", text, RegView::Force32), RegStatus::Ok);
    EXPECT_EQ(Registry::readString(RegHive::LocalMachine, key(), "v", text, RegView::Force64), RegStatus::NoKey);
    EXPECT_EQ(Registry::readString(RegHive::LocalMachine, below, "v", text, RegView::Force64), RegStatus::Ok);
    EXPECT_EQ(text, "32");

    // Both views now hold v under the same path with different text; reading 32 again shows that
    // the second write did not reach the first.
    ASSERT_EQ(Registry::writeString(RegHive::LocalMachine, key(), "v", "64", RegView::Force64), RegStatus::Ok);
    EXPECT_EQ(Registry::readString(RegHive::LocalMachine, key(), "v", text, RegView::Force32), RegStatus::Ok);
    EXPECT_EQ(text, "32") << "the views are separate";

    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, key(), "v", "user", RegView::Force32), RegStatus::Ok);
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, key(), "v", text, RegView::Force64), RegStatus::Ok);
    EXPECT_EQ(text, "user");

    EXPECT_EQ(Registry::deleteKey(RegHive::LocalMachine, key(), RegView::Force32), RegStatus::Ok);
    EXPECT_EQ(Registry::readString(RegHive::LocalMachine, below, "v", text, RegView::Force64), RegStatus::NoKey);
    EXPECT_EQ(Registry::readString(RegHive::LocalMachine, key(), "v", text, RegView::Force64), RegStatus::Ok);
}

// ---- enumeration ------------------------------------------------------------------------

struct EnumValuesCase {
    const char* label;
    // Written in this order; the names sort in the same order (Wine lists values sorted).
    std::vector<std::pair<std::string, std::variant<std::string, std::uint32_t>>> values;
    // Names up to the first entry that does not fit. endedEarly is true when the list stopped
    // there, which tells a cut list from a complete one.
    std::vector<std::string> expected;
    bool endedEarly;
};

// GoogleTest finds this through the type's namespace, so it must stay beside EnumValuesCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const EnumValuesCase& c, std::ostream* out)
{
    *out << c.label;
}

class RegistryEnumValues : public RegistryTest, public testing::WithParamInterface<EnumValuesCase> {};

// Buffers of 256 name characters and 256 data bytes, as the setup guide's scan uses them.
TEST_P(RegistryEnumValues, ListsNamesUntilOneDoesNotFit)
{
    const EnumValuesCase& c = GetParam();
    for (const auto& [name, value] : c.values) {
        const RegStatus written = std::holds_alternative<std::string>(value)
            ? Registry::writeString(RegHive::CurrentUser, key(), name, std::get<std::string>(value))
            : Registry::writeDword(RegHive::CurrentUser, key(), name, std::get<std::uint32_t>(value));
        ASSERT_EQ(written, RegStatus::Ok) << name;
    }
    Registry::NameList list;
    // The old entry must be gone afterwards: the call replaces the list and does not append to it.
    list.names = {"stale"};
    ASSERT_EQ(Registry::enumValueNames(RegHive::CurrentUser, key(), 256, 256, list), RegStatus::Ok);
    EXPECT_EQ(list.names, c.expected);
    EXPECT_EQ(list.endedEarly, c.endedEarly);
}

// One letter and 254 more make 255 characters, 256 with the terminator. The leading "b" sorts it
// between "a" and "c", so a case can show what happens to a name after it.
const std::string kName255 = "b" + std::string(254, 'n');

std::string repeated(std::string_view text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// An entry that does not fit ends the list and is not skipped, so "c" is missing although it would
// fit. With 128 characters the data needs (128 + 1) * 2 = 258 bytes; 64 surrogate pairs also come
// to 128 units and the same 258. A name of 256 characters needs 257 with its terminator.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryEnumValues,
    testing::Values(
        EnumValuesCase{"AllFit", {{"a", "x"}, {"b", 7u}, {"c", ""}}, {"a", "b", "c"}, false},
        // 127 characters and the terminator are 256 bytes.
        EnumValuesCase{"DataAtTheLimit", {{"a", "x"}, {"b", std::string(127, 'd')}, {"c", "y"}}, {"a", "b", "c"}, false},
        EnumValuesCase{"DataOverTheLimitEndsTheList",
                       {{"a", "x"}, {"b", std::string(128, 'd')}, {"c", "y"}}, {"a"}, true},
        // Text is counted in UTF-16: 127 characters of two UTF-8 bytes fit, 64 of four
        // (each a surrogate pair) do not.
        EnumValuesCase{"WideCharactersFit", {{"a", repeated("\xC3\xA4", 127)}},
                       {"a"}, false},
        EnumValuesCase{"SurrogatePairsCountTwice",
                       {{"a", "x"}, {"b", repeated("\xF0\x9F\x98\x80", 64)}},
                       {"a"}, true},
        EnumValuesCase{"NameOf255Fits", {{"a", "x"}, {kName255, "y"}}, {"a", kName255}, false},
        EnumValuesCase{"NameOf256EndsTheList", {{"a", "x"}, {kName255 + "n", "y"}, {"c", "z"}}, {"a"}, true}),
    [](const testing::TestParamInfo<EnumValuesCase>& info) { return std::string(info.param.label); });

TEST_F(RegistryTest, EnumeratingAMissingKeyReportsIt)
{
    // An absent key is an error and not an empty list; a key that exists without entries gives Ok
    // and no names, as the tests below show.
    Registry::NameList list;
    EXPECT_EQ(Registry::enumValueNames(RegHive::CurrentUser, key(), 256, 256, list), RegStatus::NoKey);
    EXPECT_EQ(Registry::enumSubkeyNames(RegHive::CurrentUser, key(), 254, list), RegStatus::NoKey);
    EXPECT_TRUE(list.names.empty());
}

TEST_F(RegistryTest, EnumeratesSubkeysSortedWithoutRegardToCaseUntilOneDoesNotFit)
{
    // 253 characters and the terminator fill the buffer of 254 exactly, so this is the longest
    // name that can be listed.
    const std::string name253 = "d" + std::string(252, 'n');
    for (const std::string& sub : {std::string("gamma"), std::string("Alpha"), std::string("beta\\deeper"), name253})
        ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, key() + "\\" + sub, "v", 1), RegStatus::Ok) << sub;
    // A value in the key must not turn up among the subkeys, just as "beta\deeper" contributes
    // only "beta".
    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, key(), "not a key", 1), RegStatus::Ok);

    Registry::NameList list;
    ASSERT_EQ(Registry::enumSubkeyNames(RegHive::CurrentUser, key(), 254, list), RegStatus::Ok);
    EXPECT_EQ(list.names, (std::vector<std::string>{"Alpha", "beta", name253, "gamma"}));
    EXPECT_FALSE(list.endedEarly);
    ASSERT_EQ(Registry::enumValueNames(RegHive::CurrentUser, key() + "\\beta", 256, 256, list), RegStatus::Ok);
    EXPECT_TRUE(list.names.empty()) << "a key with subkeys only has no values";

    // A name of 254 characters does not fit a buffer of 254 with its terminator.
    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, key() + "\\" + name253 + "n", "v", 1), RegStatus::Ok);
    ASSERT_EQ(Registry::enumSubkeyNames(RegHive::CurrentUser, key(), 254, list), RegStatus::Ok);
    // The longer name sorts right after name253 and stops the list there, so "gamma" is lost even
    // though it would fit.
    EXPECT_EQ(list.names, (std::vector<std::string>{"Alpha", "beta", name253}));
    EXPECT_TRUE(list.endedEarly);
}

TEST_F(RegistryTest, EnumeratesSubkeysOfTheViewAsked)
{
    // The same parent path exists in both views with different children, so a list that ignored
    // the view would show the wrong name or both.
    ASSERT_EQ(Registry::writeDword(RegHive::LocalMachine, key() + "\\Only32", "v", 1, RegView::Force32), RegStatus::Ok);
    ASSERT_EQ(Registry::writeDword(RegHive::LocalMachine, key() + "\\Only64", "v", 1, RegView::Force64), RegStatus::Ok);
    Registry::NameList list;
    ASSERT_EQ(Registry::enumSubkeyNames(RegHive::LocalMachine, key(), 254, list, RegView::Force32), RegStatus::Ok);
    EXPECT_EQ(list.names, std::vector<std::string>{"Only32"});
    ASSERT_EQ(Registry::enumSubkeyNames(RegHive::LocalMachine, key(), 254, list, RegView::Force64), RegStatus::Ok);
    EXPECT_EQ(list.names, std::vector<std::string>{"Only64"});
    EXPECT_EQ(Registry::deleteKey(RegHive::LocalMachine, key(), RegView::Force32), RegStatus::Ok);
}

// ---- binary values and subkeys (monitor EDID blocks) -------------------------------------

struct BinaryCase {
    const char* label;
    std::vector<std::uint8_t> stored;
    // Upper limit passed to the read; expected holds the first maxBytes bytes of stored, or all of
    // them if there are fewer.
    std::size_t maxBytes;
    std::vector<std::uint8_t> expected;
};

// Gives byte i the value i * 7 modulo 256, so i = 37 gives 259 - 256 = 3. As 7 is odd, no value
// repeats within 256 bytes. A shorter ramp is the start of a longer one, which lets ramp(256)
// stand for the cut ramp(384).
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
    // 0xEE must disappear in each case, also when the stored value is empty: the result is
    // replaced and not extended.
    std::vector<std::uint8_t> read = {0xEE};
    // Asks for "edid" where "EDID" was written, so names ignore case here too. A value longer than
    // maxBytes still gives Ok; the status does not tell that it was cut.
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
    // The three failures come in order: no key yet, then a key created by the string but without
    // EDID, then a value of another type. The same buffer goes through all of them and must still
    // hold 1 and 2.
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
    // Creates "5&b" only as the parent of "Device Parameters"; the later write to "5&B" must find
    // that same key, and the list shows it once with the spelling that came first.
    ASSERT_EQ(Registry::writeString(RegHive::LocalMachine, key() + "\\5&b\\Device Parameters", "x", "1",
                                    RegView::Force64),
              RegStatus::Ok);
    ASSERT_EQ(Registry::writeString(RegHive::LocalMachine, key() + "\\4&a", "Driver", "d", RegView::Force64),
              RegStatus::Ok);
    ASSERT_EQ(Registry::writeDword(RegHive::LocalMachine, key() + "\\5&B", "y", 2, RegView::Force64), RegStatus::Ok);
    ASSERT_EQ(Registry::enumSubkeyNames(RegHive::LocalMachine, key(), names, RegView::Force64), RegStatus::Ok);
    EXPECT_EQ(names, (std::vector<std::string>{"4&a", "5&b"}));
    // A key that holds a value but no subkeys gives Ok and an empty list, and the two names from
    // the call before are cleared.
    ASSERT_EQ(Registry::enumSubkeyNames(RegHive::LocalMachine, key() + "\\4&a", names, RegView::Force64),
              RegStatus::Ok);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(Registry::deleteKey(RegHive::LocalMachine, key(), RegView::Force64), RegStatus::Ok);
}

} // namespace
