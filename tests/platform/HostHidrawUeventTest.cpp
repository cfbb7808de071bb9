// hidraw udev events, as udev reports them (the properties recorded from real devices), turned
// into the window's device arrivals and removals with the paths device discovery lists.

#include "platform/HidEnumerator.h"
#include "platform/PlatformLog.h"
#include "platform/host/HidrawUevent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// One step: the event's properties, and the event wanted ("+path" an arrival, "-path" a
// removal, "" none) and whether a log line is wanted.
struct Step {
    HidrawProperties properties;
    std::string want;
    bool logged = false;
};

struct UeventCase {
    const char* name;
    std::vector<Step> steps;
};

const std::string kPenInterface = "\\\\?\\hid#vid_3b9e&pid_5201&mi_00#hidraw3#{4d1e55b2-f16f-11cf-88cb-001111000030}";
const std::string kBluetoothRemote = "\\\\?\\hid#vid_3b9e&pid_5202#hidraw7#{4d1e55b2-f16f-11cf-88cb-001111000030}";

class HostHidrawUevent : public testing::TestWithParam<UeventCase> {
protected:
    void SetUp() override
    {
        PlatformLog::setCapturingForTesting(true);
        PlatformLog::clearForTesting();
    }
    void TearDown() override
    {
        PlatformLog::setCapturingForTesting(false);
        PlatformLog::clearForTesting();
    }
};

std::string describe(const std::optional<NativeEvent>& event)
{
    if (!event)
        return {};
    EXPECT_EQ(event->interfaceClass, kHidInterfaceClass);
    return (event->kind == NativeEvent::Kind::DeviceArrival ? "+" : "-") + event->path;
}

TEST_P(HostHidrawUevent, Translation)
{
    HidrawUevent translation;
    std::size_t lines = 0;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        EXPECT_EQ(describe(translation.translate(step.properties)), step.want) << "step " << i;
        const std::size_t now = PlatformLog::capturedLines().size();
        EXPECT_EQ(now - lines, step.logged ? 1u : 0u) << "step " << i;
        lines = now;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, HostHidrawUevent,
    testing::Values(
        // A USB tablet's interface 0 comes and goes; the removal carries no parents.
        UeventCase{"UsbArrivalAndRemoval",
                   {{{"add", "/dev/hidraw3", "0003:00003B9E:00005201", 0}, "+" + kPenInterface},
                    {{"remove", "/dev/hidraw3", "", -1}, "-" + kPenInterface},
                    {{"remove", "/dev/hidraw3", "", -1}, "", true}}},
        // Bluetooth (bus 0005) has no USB interface: no "mi_" part, as hidapi lists it.
        UeventCase{"BluetoothWithoutInterface",
                   {{{"add", "/dev/hidraw7", "0005:00003B9E:00005202", -1}, "+" + kBluetoothRemote},
                    {{"remove", "/dev/hidraw7", "", -1}, "-" + kBluetoothRemote}}},
        // A node that comes again under another device keeps the newer path.
        UeventCase{"NodeReused",
                   {{{"add", "/dev/hidraw3", "0003:0000056A:00000357", 2},
                     "+\\\\?\\hid#vid_056a&pid_0357&mi_02#hidraw3#{4d1e55b2-f16f-11cf-88cb-001111000030}"},
                    {{"remove", "/dev/hidraw3", "", -1},
                     "-\\\\?\\hid#vid_056a&pid_0357&mi_02#hidraw3#{4d1e55b2-f16f-11cf-88cb-001111000030}"},
                    {{"add", "/dev/hidraw3", "0003:00003B9E:00005201", 0}, "+" + kPenInterface},
                    {{"remove", "/dev/hidraw3", "", -1}, "-" + kPenInterface}}},
        // Other actions say nothing; events that cannot be read say why once each.
        UeventCase{"OtherActionsIgnored",
                   {{{"change", "/dev/hidraw3", "0003:00003B9E:00005201", 0}, ""},
                    {{"bind", "/dev/hidraw3", "0003:00003B9E:00005201", 0}, ""},
                    {{"", "/dev/hidraw3", "", -1}, ""}}},
        UeventCase{"NoDeviceNode",
                   {{{"add", "", "0003:00003B9E:00005201", 0}, "", true},
                    {{"add", "/dev/input/event4", "0003:00003B9E:00005201", 0}, "", true},
                    {{"add", "/dev/hidraw", "0003:00003B9E:00005201", 0}, "", true},
                    {{"add", "/dev/hidraw3/../sda", "0003:00003B9E:00005201", 0}, "", true},
                    {{"remove", "", "", -1}, "", true}}},
        UeventCase{"BadHidId",
                   {{{"add", "/dev/hidraw3", "", 0}, "", true},
                    {{"add", "/dev/hidraw3", "0003:3B9E", 0}, "", true},
                    {{"add", "/dev/hidraw3", "0003:00013B9E:00005201", 0}, "", true},
                    {{"add", "/dev/hidraw3", "0003:00003B9E:5201x", 0}, "", true},
                    {{"add", "/dev/hidraw3", "0003:-3B9E:00005201", 0}, "", true},
                    // nothing was remembered for the node
                    {{"remove", "/dev/hidraw3", "", -1}, "", true}}}),
    [](const testing::TestParamInfo<UeventCase>& info) { return std::string(info.param.name); });

// The arrival's path is the one discovery lists and opens for the node.
TEST(HostHidrawUeventPath, MatchesDiscovery)
{
    HidrawUevent translation;
    const std::optional<NativeEvent> event = translation.translate({"add", "/dev/hidraw12", "0003:00003B9E:00005201", 1});
    ASSERT_TRUE(event);
    EXPECT_EQ(event->path, HidEnumerator::interfacePath(0x3B9E, 0x5201, 1, "hidraw12"));
    EXPECT_EQ(HidEnumerator::systemPathOf(event->path), "/dev/hidraw12");
    EXPECT_EQ(HidEnumerator::hardwareIdOfPath(event->path), "HID\\VID_3B9E&PID_5201&MI_01");
}

} // namespace
