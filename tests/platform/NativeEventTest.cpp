// The neutral form of the window's system notifications: the copy-data text never reaches
// beyond the bytes the sender declared.

#include "platform/NativeEvent.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

using namespace platform;

namespace {

// Checks how raw notification data becomes a NativeEvent. Each table row gives a buffer, its
// declared size and the expected outcome, and the CopyDataText test builds an event from it and
// compares both the kept bytes and the text read from them. Device and power notifications are
// checked separately for the values they carry.
struct CopyDataCase {
    const char* label;
    const char* data; // null: no data
    std::size_t size; // cbData
    std::string text;
    // Can exceed the text length: all declared bytes are kept, and only the text stops at the
    // first zero.
    std::size_t keptBytes;
};

// GoogleTest finds this overload by argument lookup and prints the label in its messages instead
// of the raw bytes of the struct.
void PrintTo(const CopyDataCase& c, std::ostream* out)
{
    *out << c.label;
}

class CopyDataText : public testing::TestWithParam<CopyDataCase> {};

// A buffer whose bytes beyond the declared size are not zero either: reading past them would
// show in the text.
TEST_P(CopyDataText, StopsAtTheFirstZeroWithinTheDeclaredBytes)
{
    const CopyDataCase& c = GetParam();
    const NativeEvent event = NativeEvent::copyData(3, c.data, c.size);
    EXPECT_EQ(event.kind, NativeEvent::Kind::CopyData);
    EXPECT_EQ(event.copyDataId, 3u);
    EXPECT_EQ(event.bytes.size(), c.keptBytes);
    EXPECT_EQ(event.copyDataText(), c.text);
}

// Has no terminator, so only the size can end the text: declared as 8, it must give "C:\a.exe"
// without the X and Y behind it.
const char kNoZero[] = {'C', ':', '\\', 'a', '.', 'e', 'x', 'e', 'X', 'Y'};
// Eight characters, a zero at index 8, then four more: 13 bytes. Starting at index 8 leaves 5
// bytes with the zero first, hence the empty text in the last case.
const char kZeroInside[] = {'C', ':', '\\', 'p', '.', 'e', 'x', 'e', '\0', 'J', 'U', 'N', 'K'};

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyDataText,
    testing::Values(CopyDataCase{"terminated", kZeroInside, 9, "C:\\p.exe", 9},
                    CopyDataCase{"zero before the end", kZeroInside, sizeof kZeroInside, "C:\\p.exe", sizeof kZeroInside},
                    CopyDataCase{"no zero: cut at the size", kNoZero, 8, "C:\\a.exe", 8},
                    CopyDataCase{"size 0", kNoZero, 0, "", 0},
                    CopyDataCase{"no data with a size", nullptr, 12, "", 0},
                    CopyDataCase{"zero first", kZeroInside + 8, 5, "", 5}),
    [](const testing::TestParamInfo<CopyDataCase>& info) {
        // Test names may not hold spaces or punctuation, so "size 0" becomes "size_0". Labels must
        // still differ after this, and the cast keeps isalnum defined for negative char values.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(NativeEvent, DeviceEventsKeepClassAndPath)
{
    const NativeEvent arrival = NativeEvent::deviceArrival(kHidInterfaceClass, "\\\\?\\hid#vid_3b9e");
    EXPECT_EQ(arrival.kind, NativeEvent::Kind::DeviceArrival);
    EXPECT_EQ(arrival.interfaceClass, kHidInterfaceClass);
    EXPECT_EQ(arrival.path, "\\\\?\\hid#vid_3b9e");
    EXPECT_EQ(NativeEvent::deviceRemoval("{X}", "p").kind, NativeEvent::Kind::DeviceRemoval);
    EXPECT_EQ(NativeEvent::powerBroadcast(kPowerResumeAutomatic).powerCode, 18u);
}

} // namespace
