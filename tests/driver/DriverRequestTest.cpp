// The HID requests the driver answers itself: descriptors, strings, attributes,
// feature report 0x40, input report 0x40, and the registry override.

#include "DriverRequests.h"

#include "driver/Driver.h"
#include "driver/HidRequestCode.h"
#include "driver/ReportDescriptor.h"
#include "driver/framework/FwDevice.h"
#include "driver/framework/FwDeviceInit.h"
#include "driver/framework/MemoryRegistryStore.h"
#include "driver/loopback/VirtualHidDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace vhidtest;
using vhid::DriverStatus;
namespace Code = vhid::HidRequestCode;

namespace {

using Bytes = std::vector<uint8_t>;

// Sends HID requests to a virtual device and checks the status, the byte count and the buffer that
// come back. Buffers usually start filled with 0xCC, so a byte the driver should have left alone,
// or should have written, shows up in the comparison. Tests on the shared fixture each get a new
// device with the built-in descriptor; the registry tests make their own, as the registry must be
// filled before the device starts. This helper builds the expected string replies: low byte first,
// with a closing two-byte NUL, so "Stylora" becomes 16 bytes.
Bytes utf16WithNul(const std::u16string& text)
{
    Bytes bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// The count is cut to the bytes there are, so a reply that is too short fails the comparison
// instead of being read past its end.
Bytes head(const Bytes& bytes, size_t count)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size()))};
}

} // namespace

// GoogleTest builds a new fixture object for every test, so attributes set in one test never reach
// another.
class DriverRequests : public testing::Test {
protected:
    vhid::VirtualHidDevice device;

    // Uses EXPECT checks, as ASSERT cannot be used in a function that returns a value; after a
    // failure the caller still gets the buffer and compares it.
    Bytes attributes()
    {
        Bytes out(32, 0xCC);
        const Completion done = sendForOutput(device, Code::GetDeviceAttributes, out);
        EXPECT_EQ(done.status, DriverStatus::Success);
        EXPECT_EQ(done.information, 32u);
        return out;
    }
};

TEST_F(DriverRequests, DeviceDescriptorNamesTheReportDescriptorOf409Bytes)
{
    ASSERT_EQ(device.startStatus(), DriverStatus::Success);
    Bytes out(16, 0xCC);
    const Completion done = sendForOutput(device, Code::GetDeviceDescriptor, out);
    EXPECT_TRUE(done.completed);
    EXPECT_EQ(done.status, DriverStatus::Success);
    EXPECT_EQ(done.information, 9u);
    // Bytes 7 and 8 hold the report descriptor's length, low byte first: 0x99 0x01 is 0x0199, or
    // 409. The tenth byte is still the filler, so the driver wrote nine bytes and no more.
    EXPECT_EQ(head(out, 10), (Bytes{0x09, 0x21, 0x00, 0x01, 0x00, 0x01, 0x22, 0x99, 0x01, 0xCC}));
}

TEST_F(DriverRequests, ReportDescriptorIsTheBuiltInOne)
{
    // Larger than the descriptor, so the count must be the 409 bytes written and not the buffer's
    // size, and the byte after them must keep its filler.
    Bytes out(500, 0xCC);
    const Completion done = sendForOutput(device, Code::GetReportDescriptor, out);
    EXPECT_EQ(done.status, DriverStatus::Success);
    ASSERT_EQ(done.information, 409u);
    EXPECT_EQ(head(out, 409), Bytes(vhid::kReportDescriptor.begin(), vhid::kReportDescriptor.end()));
    EXPECT_EQ(out[409], 0xCC);
}

TEST_F(DriverRequests, DefaultAttributes)
{
    // The reply starts with its own size, 0x20 = 32, in four bytes, then the words 0x3B9E, 0x0002
    // and 0x0101, low byte first. The zeros after them are expected too, so the driver must clear
    // the rest of the 32 bytes.
    Bytes expected(32, 0);
    const Bytes start = {0x20, 0x00, 0x00, 0x00, 0x9E, 0x3B, 0x02, 0x00, 0x01, 0x01};
    std::copy(start.begin(), start.end(), expected.begin());
    EXPECT_EQ(attributes(), expected);
}

// Output buffers too small for what the request returns: nothing is copied.
struct SmallOutputRow {
    const char* name;
    uint32_t code;
    // Used by the string requests only; the other rows pass 0.
    uintptr_t stringId;
    size_t outputLength;
    DriverStatus status;
};

// Joins the fixture's device with the row, so each row runs on a device of its own.
class SmallOutputs : public DriverRequests, public testing::WithParamInterface<SmallOutputRow> {};

TEST_P(SmallOutputs, AreRefusedWithoutWriting)
{
    const SmallOutputRow row = GetParam();
    Bytes out(row.outputLength, 0xCC);
    const Completion done = sendForOutput(device, row.code, out, row.stringId);
    EXPECT_TRUE(done.completed);
    EXPECT_EQ(done.status, row.status);
    EXPECT_EQ(done.information, 0u);
    EXPECT_EQ(out, Bytes(row.outputLength, 0xCC));
}

// Each row but the last is one byte short: 8 of 9, 408 of 409, 31 of 32, 15 of the 16 for
// "Stylora" with its NUL, and 43 of the 44 for the 21 characters of the product text with theirs.
// A buffer of no length at all gets a different status from one that is merely short.
INSTANTIATE_TEST_SUITE_P(
    DriverRequests, SmallOutputs,
    testing::Values(SmallOutputRow{"DeviceDescriptor", Code::GetDeviceDescriptor, 0, 8, DriverStatus::InvalidBufferSize},
                    SmallOutputRow{"ReportDescriptor", Code::GetReportDescriptor, 0, 408, DriverStatus::InvalidBufferSize},
                    SmallOutputRow{"Attributes", Code::GetDeviceAttributes, 0, 31, DriverStatus::InvalidBufferSize},
                    SmallOutputRow{"Manufacturer", Code::GetString, 14, 15, DriverStatus::InvalidBufferSize},
                    SmallOutputRow{"IndexedProduct", Code::GetIndexedString, 5, 43, DriverStatus::InvalidBufferSize},
                    SmallOutputRow{"NoOutputBuffer", Code::GetDeviceDescriptor, 0, 0, DriverStatus::BufferTooSmall}),
    [](const auto& info) { return std::string(info.param.name); });

struct StringRow {
    const char* name;
    uint32_t code;
    // The low 16 bits are the string's id and the high 16 the language: 0x0409000F is id 15 with
    // language 0x0409.
    uintptr_t idAndLanguage;
    std::u16string text; // empty: refused
};

class Strings : public DriverRequests, public testing::WithParamInterface<StringRow> {};

TEST_P(Strings, ReturnTheTextWithItsNulOrAreRefused)
{
    const StringRow row = GetParam();
    Bytes out(128, 0xCC);
    const Completion done = sendForOutput(device, row.code, out, row.idAndLanguage);
    EXPECT_TRUE(done.completed);
    // A refused string has no text to compare, so the row ends after the status and the zero
    // count.
    if (row.text.empty()) {
        EXPECT_EQ(done.status, DriverStatus::InvalidParameter);
        EXPECT_EQ(done.information, 0u);
        return;
    }
    const Bytes expected = utf16WithNul(row.text);
    EXPECT_EQ(done.status, DriverStatus::Success);
    // Counted in bytes with the NUL: the 21 characters of the product text give (21 + 1) * 2 = 44,
    // well within the 128-byte buffer.
    EXPECT_EQ(done.information, (row.text.size() + 1) * 2);
    EXPECT_EQ(head(out, expected.size()), expected);
}

// Ids 13 and 17 sit just outside the accepted 14 to 16. The two requests number their strings
// separately: 5 gives the product text by index, while 14, good for GetString, is refused there.
// The language is ignored by both.
INSTANTIATE_TEST_SUITE_P(
    DriverRequests, Strings,
    testing::Values(StringRow{"Manufacturer", Code::GetString, 14, u"Stylora"},
                    StringRow{"Product", Code::GetString, 15, u"Stylora tablet device"},
                    StringRow{"SerialNumber", Code::GetString, 16, u"000000000"},
                    StringRow{"LanguageIgnored", Code::GetString, 0x0409000F, u"Stylora tablet device"},
                    StringRow{"UnknownId17", Code::GetString, 17, u""},
                    StringRow{"UnknownId13", Code::GetString, 13, u""},
                    StringRow{"Indexed5", Code::GetIndexedString, 5, u"Stylora tablet device"},
                    StringRow{"Indexed5Language", Code::GetIndexedString, 0x04090005, u"Stylora tablet device"},
                    StringRow{"Indexed4", Code::GetIndexedString, 4, u""},
                    StringRow{"Indexed14", Code::GetIndexedString, 14, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverRequests, SetFeatureThenGetFeatureRoundTripsTheAttributes)
{
    // The report is its id 0x40, a command byte 0, three words with the low byte first (here 1, 2
    // and 3) and two more bytes. The driver wants all ten, though only the words end up in the
    // attributes.
    Bytes set = {0x40, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00};
    Completion done = sendPacket(device, Code::SetFeature, set, 0x40, false);
    EXPECT_EQ(done.status, DriverStatus::Success);
    EXPECT_EQ(done.information, 10u);

    // The report read back has no command byte, so the words start at byte 1 instead of byte 2 and
    // seven bytes are enough.
    Bytes get(7, 0xCC);
    get[0] = 0x40;
    done = sendPacket(device, Code::GetFeature, get, 0x40, true);
    EXPECT_EQ(done.status, DriverStatus::Success);
    EXPECT_EQ(done.information, 7u);
    EXPECT_EQ(get, (Bytes{0x40, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00}));

    // The same words must show in the ordinary attributes request, after its four-byte size: both
    // requests read one shared state.
    const Bytes attrs = attributes();
    EXPECT_EQ(head(attrs, 10), (Bytes{0x20, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00}));

    // One byte longer than needed, which is accepted; 0xAA, 0xBB and 0xCC after the three words
    // have no effect on the first ten attribute bytes. A second set replaces the first.
    Bytes larger = {0x40, 0x00, 0x9E, 0x3B, 0x34, 0x12, 0x01, 0x02, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(sendPacket(device, Code::SetFeature, larger, 0x40, false).status, DriverStatus::Success);
    EXPECT_EQ(head(attributes(), 10), (Bytes{0x20, 0x00, 0x00, 0x00, 0x9E, 0x3B, 0x34, 0x12, 0x01, 0x02}));
}

// Feature and input-report requests that are refused leave the attributes and
// the caller's buffer as they were.
struct RefusedRow {
    const char* name;
    uint32_t code;
    // True for requests that fill the caller's report, false for those that hand one in.
    bool readSide;
    uint8_t reportId;
    Bytes report;
    // The size given for the transfer packet itself, apart from the length of the report it
    // describes.
    size_t requestLength;
    DriverStatus status;
};

class RefusedReports : public DriverRequests, public testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedReports, ChangeNothing)
{
    const RefusedRow& row = GetParam();
    // A copy goes to the driver, so the row keeps the original bytes to compare with afterwards.
    Bytes report = row.report;
    const Completion done = sendPacket(device, row.code, report, row.reportId, row.readSide, row.requestLength);
    EXPECT_TRUE(done.completed);
    EXPECT_EQ(done.status, row.status);
    EXPECT_EQ(done.information, 0u);
    EXPECT_EQ(report, row.report);
    // These are the default attributes. The set reports in the rows carry 1, 1 and 1, so a change
    // made before the refusal would be seen here.
    EXPECT_EQ(head(attributes(), 10), (Bytes{0x20, 0x00, 0x00, 0x00, 0x9E, 0x3B, 0x02, 0x00, 0x01, 0x01}));
}

// A well-formed set report, so that each row using it is refused for the one thing that row
// changes.
const Bytes kSetOne = {0x40, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00};
const size_t kPacket = sizeof(vhid::HID_XFER_PACKET);

// Each row breaks a single condition: the command byte, the report id, the report's length (9 of
// 10, 6 of 7, 64 of 65) or the packet's size. The status tells the two lengths apart: a short
// report gives InvalidBufferSize, a short packet BufferTooSmall.
INSTANTIATE_TEST_SUITE_P(
    DriverRequests, RefusedReports,
    testing::Values(
        RefusedRow{"SetOtherCommand", Code::SetFeature, false, 0x40,
                   {0x40, 0x01, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00}, kPacket, DriverStatus::NotImplemented},
        RefusedRow{"SetOtherReportId", Code::SetFeature, false, 0x41, kSetOne, kPacket, DriverStatus::InvalidParameter},
        RefusedRow{"SetNineBytes", Code::SetFeature, false, 0x40, Bytes(kSetOne.begin(), kSetOne.begin() + 9), kPacket,
                   DriverStatus::InvalidBufferSize},
        RefusedRow{"SetRequestTooSmall", Code::SetFeature, false, 0x40, kSetOne, kPacket - 1, DriverStatus::BufferTooSmall},
        RefusedRow{"GetSixBytes", Code::GetFeature, true, 0x40, Bytes(6, 0xCC), kPacket, DriverStatus::InvalidBufferSize},
        RefusedRow{"GetOtherReportId", Code::GetFeature, true, 0x3F, Bytes(7, 0xCC), kPacket, DriverStatus::InvalidParameter},
        RefusedRow{"GetRequestTooSmall", Code::GetFeature, true, 0x40, Bytes(7, 0xCC), kPacket - 1, DriverStatus::BufferTooSmall},
        RefusedRow{"InputOtherReportId", Code::GetInputReport, true, 0x09, Bytes(65, 0xCC), kPacket, DriverStatus::InvalidParameter},
        RefusedRow{"Input64Bytes", Code::GetInputReport, true, 0x40, Bytes(64, 0xCC), kPacket, DriverStatus::InvalidBufferSize},
        RefusedRow{"InputRequestTooSmall", Code::GetInputReport, true, 0x40, Bytes(65, 0xCC), kPacket - 1,
                   DriverStatus::BufferTooSmall}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverRequests, InputReportFillsEveryByteItReports)
{
    Bytes report(70, 0xCC);
    const Completion done = sendPacket(device, Code::GetInputReport, report, 0x40, true);
    EXPECT_EQ(done.status, DriverStatus::Success);
    EXPECT_EQ(done.information, 65u);
    // The input report is its id followed by 64 zeros, so the filler must be overwritten in all 65
    // bytes.
    Bytes expected(65, 0);
    expected[0] = 0x40;
    EXPECT_EQ(head(report, 65), expected);
    EXPECT_EQ(Bytes(report.begin() + 65, report.end()), Bytes(5, 0xCC)); // beyond the report: untouched
}

TEST_F(DriverRequests, OtherRequestsAreNotImplemented)
{
    // The list includes both ends of the 32-bit range. The failure text names the code in hex,
    // since every pass of the loop runs the same checks.
    for (uint32_t code : {0xB002Bu, 0xB001Fu, 0xB0023u, 0xB01A3u, 0xB019Au, 0u, 0xFFFFFFFFu}) {
        Bytes out(65, 0xCC);
        const Completion done = sendForOutput(device, code, out);
        EXPECT_TRUE(done.completed) << std::hex << code;
        EXPECT_EQ(done.status, DriverStatus::NotImplemented) << std::hex << code;
        EXPECT_EQ(out, Bytes(65, 0xCC));
    }
}

// The registry may replace the report descriptor; on any failure the built-in
// one stays and the device starts.
struct RegistryRow {
    const char* name;
    // Says whether the value exists at all, so a missing value and a stored 0 are separate cases.
    bool setReadFromRegistry;
    uint32_t readFromRegistry;
    bool setDescriptor;
    size_t descriptorLength;
    // The expected outcome: true when the custom descriptor is served, false when the built-in one
    // stays.
    bool usesRegistry;
};

// Does not use the shared fixture, whose device is made without a registry key before the test's
// body runs.
class RegistryOverride : public testing::TestWithParam<RegistryRow> {};

TEST_P(RegistryOverride, ChoosesTheDescriptor)
{
    const RegistryRow row = GetParam();
    auto key = std::make_shared<vhid::MemoryRegistryStore>();
    Bytes custom(row.descriptorLength);
    // Gives 1, 8, 15 and so on, cut to a byte: neighbouring bytes differ, so a shifted or
    // shortened copy is noticed.
    for (size_t i = 0; i < custom.size(); ++i)
        custom[i] = static_cast<uint8_t>(i * 7 + 1);
    if (row.setReadFromRegistry)
        key->setDword(vhid::kReadFromRegistryValue, row.readFromRegistry);
    if (row.setDescriptor)
        key->setBinary(vhid::kReportDescriptorValue, custom);

    // Must exist before the device, because the line about a failed override is written while the
    // device starts.
    TraceCapture trace;
    // The descriptor is chosen at start, so both registry values have to be in the key by now.
    vhid::VirtualHidDevice device(key);
    ASSERT_EQ(device.startStatus(), DriverStatus::Success);
    // An override that was asked for and failed leaves a log line.
    const bool overrideFailed = row.setReadFromRegistry && row.readFromRegistry != 0 && !row.usesRegistry;
    EXPECT_EQ(trace.lines().size(), overrideFailed ? 1u : 0u);

    const Bytes expected =
        row.usesRegistry ? custom : Bytes(vhid::kReportDescriptor.begin(), vhid::kReportDescriptor.end());
    // The length announced in the HID descriptor must follow the override: for 29 bytes, byte 7 is
    // 29 and byte 8 is 0; for 65535 both are 0xFF.
    Bytes hidDescriptor(9);
    ASSERT_EQ(sendForOutput(device, Code::GetDeviceDescriptor, hidDescriptor).status, DriverStatus::Success);
    EXPECT_EQ(hidDescriptor[7] | (hidDescriptor[8] << 8), static_cast<int>(expected.size()));

    // Four bytes of slack, so that the count must come from the descriptor and not from the
    // buffer.
    Bytes out(expected.size() + 4, 0xCC);
    const Completion done = sendForOutput(device, Code::GetReportDescriptor, out);
    EXPECT_EQ(done.status, DriverStatus::Success);
    EXPECT_EQ(done.information, expected.size());
    EXPECT_EQ(head(out, expected.size()), expected);
}

// The flag counts as set for any value but 0, and a descriptor without the flag is ignored. The
// length has to fit the 16-bit field of the HID descriptor: 65535 is the largest that does, while
// 65536 would be cut to 0, so the built-in one is kept.
INSTANTIATE_TEST_SUITE_P(
    DriverRequests, RegistryOverride,
    testing::Values(RegistryRow{"NoValues", false, 0, false, 0, false},
                    RegistryRow{"SetWithoutDescriptor", true, 1, false, 0, false},
                    RegistryRow{"SetWithDescriptor", true, 1, true, 29, true},
                    RegistryRow{"AnyNonZeroValue", true, 7, true, 100, true},
                    RegistryRow{"Zero", true, 0, true, 29, false},
                    RegistryRow{"DescriptorWithoutFlag", false, 0, true, 29, false},
                    RegistryRow{"EmptyDescriptor", true, 1, true, 0, false},
                    RegistryRow{"LongestDescriptor", true, 1, true, 65535, true},
                    RegistryRow{"DescriptorTooLongForItsLengthWord", true, 1, true, 65536, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A second DriverEntry on the same driver object must fail and leave the first registration
// working, which the addDevice call after it shows.
TEST(DriverEntry, RegistersTheDeviceAddCallbackOnce)
{
    vhid::FwDriverObject driver;
    EXPECT_EQ(vhid::DriverEntry(driver), DriverStatus::Success);
    EXPECT_NE(vhid::DriverEntry(driver), DriverStatus::Success);
    auto key = std::make_shared<vhid::MemoryRegistryStore>();
    vhid::FwDeviceInit init(driver, key);
    EXPECT_EQ(driver.addDevice(init), DriverStatus::Success);
    // The callback marks the init object as a filter, and the device made from it must carry the
    // mark on.
    EXPECT_TRUE(init.isFilter());
    // An ASSERT, since the next line would otherwise follow a null pointer.
    ASSERT_NE(driver.lastDevice(), nullptr);
    EXPECT_TRUE(driver.lastDevice()->isFilter());
}
