/*
 * Checks how HID interfaces are listed, using devices registered on a simulated bus. The fixture
 * shuts out the system's own devices and registers three paths, so counts and positions are exact;
 * tests then add, remove or fail entries and list again. The enumerator and the bus keep their
 * state between tests, which is why the fixture resets both before and after. The last tests cover
 * building and reading path forms, and the list of the real system.
 */
#include "platform/HidEnumerator.h"
#include "platform/SimulatedHidBus.h"

#include <gtest/gtest.h>

#include <memory>

using platform::HidEnumerator;
using platform::HidEnumStatus;
using platform::HidInterface;
using platform::SimulatedHidBus;
using platform::SimulatedHidDevice;

namespace {

// The three paths differ on purpose: this one is in lower case, kRemote has its ids in upper case,
// and kDisplay has no "mi_" part.
const std::string kTablet = "\\\\?\\hid#vid_3b9e&pid_5201&mi_02#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
const std::string kRemote = "\\\\?\\HID#VID_3B9E&PID_5202&MI_02#7&22&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
const std::string kDisplay = "\\\\?\\hid#vid_3b9e&pid_520d#8&33&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

class HidEnumeratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A real HID device on the test machine would otherwise shift the expected positions and
        // counts.
        HidEnumerator::setSystemDevicesIncluded(false);
        HidEnumerator::clearInjectedFailures();
        SimulatedHidBus::instance().clear();
        // The order of registration matters, as the tests find the devices by index: tablet 0,
        // remote 1, display 2.
        for (const std::string& path : {kTablet, kRemote, kDisplay})
            SimulatedHidBus::instance().add(path, std::make_shared<SimulatedHidDevice>());
    }
    void TearDown() override
    {
        SimulatedHidBus::instance().clear();
        HidEnumerator::clearInjectedFailures();
        HidEnumerator::setSystemDevicesIncluded(true);
    }
};

TEST_F(HidEnumeratorTest, ListsSimulatedInterfacesInOrderWithHardwareIds)
{
    std::vector<HidInterface> list;
    ASSERT_EQ(HidEnumerator::list(list), HidEnumStatus::Ok);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, kTablet);
    // With no id registered, it is formed from the path's second part in upper case:
    // "vid_3b9e&pid_5201&mi_02" gives the id here. For kDisplay, without "mi_", it ends after the
    // product id.
    EXPECT_EQ(list[0].hardwareId, "HID\\VID_3B9E&PID_5201&MI_02");
    EXPECT_EQ(list[1].hardwareId, "HID\\VID_3B9E&PID_5202&MI_02");
    EXPECT_EQ(list[2].hardwareId, "HID\\VID_3B9E&PID_520D");
    for (const HidInterface& entry : list)
        EXPECT_EQ(entry.detailError, 0u);
}

// A path without "vid_" and "pid_" parts (the virtual HID device's collections) is listed
// with the id it was registered with; registering a path again replaces its id in place.
TEST_F(HidEnumeratorTest, RegisteredHardwareIdIsListed)
{
    const std::string vendor = "\\\\?\\hid#hid&col05#1&2d595ca7&0&0004#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    SimulatedHidBus::instance().add(vendor, std::make_shared<SimulatedHidDevice>(), "HID\\HID&COL05");
    // The tablet's path is already registered, so this adds no entry: three devices and the vendor
    // path make 4, and the tablet stays first.
    SimulatedHidBus::instance().add(kTablet, std::make_shared<SimulatedHidDevice>(), "HID\\VID_3B9E&PID_5201&COL02");
    std::vector<HidInterface> list;
    ASSERT_EQ(HidEnumerator::list(list), HidEnumStatus::Ok);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].path, kTablet);
    EXPECT_EQ(list[0].hardwareId, "HID\\VID_3B9E&PID_5201&COL02");
    EXPECT_EQ(list[3].path, vendor);
    EXPECT_EQ(list[3].hardwareId, "HID\\HID&COL05");

    // Registering again without an id also drops the earlier one, so "HID\HID&COL05" does not
    // survive.
    SimulatedHidBus::instance().add(vendor, std::make_shared<SimulatedHidDevice>());
    list.clear();
    ASSERT_EQ(HidEnumerator::list(list), HidEnumStatus::Ok);
    EXPECT_EQ(list[3].hardwareId, ""); // nothing to read from the path
}

TEST_F(HidEnumeratorTest, RemovedDeviceIsNotListed)
{
    // The device stays registered on the bus but is left out of the list, so the display moves
    // from index 2 to 1.
    SimulatedHidBus::instance().device(kRemote)->setRemoved(true);
    std::vector<HidInterface> list;
    ASSERT_EQ(HidEnumerator::list(list), HidEnumStatus::Ok);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].path, kDisplay);
}

TEST_F(HidEnumeratorTest, InjectedListFailureHitsOneCall)
{
    HidEnumerator::failNextList();
    std::vector<HidInterface> list(2); // stale entries of an earlier call go
    EXPECT_EQ(HidEnumerator::list(list), HidEnumStatus::ListFailed);
    EXPECT_TRUE(list.empty());
    list.resize(2);
    // The failure was used up by the first call. The two stale entries are replaced, not added to:
    // the result is 3, not 5.
    EXPECT_EQ(HidEnumerator::list(list), HidEnumStatus::Ok);
    EXPECT_EQ(list.size(), 3u);
}

// The path is lost, the hardware id (read from the device, not the detail) is kept.
TEST_F(HidEnumeratorTest, InjectedDetailFailureKeepsItsPlaceWithErrorCode)
{
    // Matched without regard to case, as paths are.
    HidEnumerator::failDetailOf("\\\\?\\HID#VID_3B9E&PID_5201&MI_02#7&1A2B3C4D&0&0000#{4D1E55B2-F16F-11CF-88CB-001111000030}", 1784);
    std::vector<HidInterface> list;
    ASSERT_EQ(HidEnumerator::list(list), HidEnumStatus::Ok);
    ASSERT_EQ(list.size(), 3u);
    // The failed entry remains as a placeholder with its error code, so the remote keeps index 1.
    // Callers must check detailError before they use the path.
    EXPECT_EQ(list[0].detailError, 1784u);
    EXPECT_TRUE(list[0].path.empty());
    EXPECT_EQ(list[0].hardwareId, "HID\\VID_3B9E&PID_5201&MI_02");
    EXPECT_EQ(list[1].path, kRemote);

    HidEnumerator::clearInjectedFailures();
    list.clear();
    ASSERT_EQ(HidEnumerator::list(list), HidEnumStatus::Ok);
    EXPECT_EQ(list[0].path, kTablet);
}

TEST(HidEnumeratorForms, BuildsWindowsForms)
{
    // Ids are written as four lower-case hex digits and the interface number as two; an interface
    // number of -1 leaves the "mi_" part out.
    EXPECT_EQ(HidEnumerator::interfacePath(0x3B9E, 0x5201, 2, "hidraw3"),
              "\\\\?\\hid#vid_3b9e&pid_5201&mi_02#hidraw3#{4d1e55b2-f16f-11cf-88cb-001111000030}");
    EXPECT_EQ(HidEnumerator::interfacePath(0x3B9E, 0x520C, -1, "x"),
              "\\\\?\\hid#vid_3b9e&pid_520c#x#{4d1e55b2-f16f-11cf-88cb-001111000030}");
    // The interface number is hexadecimal too: 12 becomes 0C.
    EXPECT_EQ(HidEnumerator::hardwareId(0x3B9E, 0x520A, 12), "HID\\VID_3B9E&PID_520A&MI_0C");
    EXPECT_EQ(HidEnumerator::hardwareIdOfPath("no ids here"), "");
    // The product id here has two digits instead of four, so no id is made from it.
    EXPECT_EQ(HidEnumerator::hardwareIdOfPath("vid_3b9e&pid_52"), "");
}

#ifndef _WIN32
TEST(HidEnumeratorForms, HostPathStandsForItsHidrawNode)
{
    const std::string path = HidEnumerator::interfacePath(0x3B9E, 0x5201, 2, "hidraw3");
    EXPECT_EQ(HidEnumerator::systemPathOf(path), "/dev/hidraw3");
    // The tablet's third part, "7&1a2b3c4d&0&0000", names no hidraw node, so the path comes back
    // unchanged, as does one that is already a node.
    EXPECT_EQ(HidEnumerator::systemPathOf(kTablet), kTablet);
    EXPECT_EQ(HidEnumerator::systemPathOf("/dev/hidraw1"), "/dev/hidraw1");
}
#endif

} // namespace

namespace {

// The system's own list is answered on every system (it may be empty); every interface it
// gives carries a path in the Windows form with its hardware id, or an error code.
TEST(HidEnumeratorSystem, SystemListIsAnswered)
{
    // With the bus emptied, whatever is listed comes from the system itself, so only the form can
    // be checked, not the count.
    SimulatedHidBus::instance().clear();
    HidEnumerator::clearInjectedFailures();
    HidEnumerator::setSystemDevicesIncluded(true);
    std::vector<HidInterface> list;
    ASSERT_EQ(HidEnumerator::list(list), HidEnumStatus::Ok);
    for (const HidInterface& entry : list) {
        // An entry whose detail failed may have no path to check.
        if (entry.detailError != 0)
            continue;
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(entry.path.rfind("\\\\?\\", 0), 0u) << entry.path;
    }
}

} // namespace
