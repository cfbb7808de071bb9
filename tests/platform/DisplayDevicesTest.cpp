// The display list: on Windows (under Wine) the system's adapters with a sane current mode and
// one primary at the desktop's origin; on the host the list the program handed in.

#include "platform/DisplayDevices.h"

#include <gtest/gtest.h>

using namespace platform;

#ifdef _WIN32
TEST(DisplayDevices, SystemListsAttachedAdaptersWithTheirModes)
{
    const std::vector<DisplayAdapter> adapters = DisplayDevices::list();
    ASSERT_FALSE(adapters.empty());
    int primaries = 0;
    for (const DisplayAdapter& adapter : adapters) {
        EXPECT_GE(adapter.width, 320) << adapter.adapterName;
        EXPECT_LE(adapter.width, 32767) << adapter.adapterName;
        EXPECT_GE(adapter.height, 200) << adapter.adapterName;
        EXPECT_LE(adapter.height, 32767) << adapter.adapterName;
        EXPECT_EQ(adapter.adapterName.rfind("\\\\.\\DISPLAY", 0), 0u) << adapter.adapterName;
        if (adapter.primary) {
            ++primaries;
            EXPECT_EQ(adapter.x, 0);
            EXPECT_EQ(adapter.y, 0);
        }
    }
    EXPECT_EQ(primaries, 1);
    // The list handed in is the host's alone.
    DisplayDevices::setHostList({DisplayAdapter{}});
    EXPECT_EQ(DisplayDevices::list().size(), adapters.size());
    DisplayDevices::setHostList({});
}
#else
TEST(DisplayDevices, HostGivesTheListHandedIn)
{
    EXPECT_TRUE(DisplayDevices::list().empty());
    DisplayAdapter left;
    left.x = -1280;
    left.width = 1280;
    left.height = 1024;
    DisplayAdapter primary;
    primary.width = 1920;
    primary.height = 1080;
    primary.primary = true;
    DisplayDevices::setHostList({left, primary});
    const std::vector<DisplayAdapter> adapters = DisplayDevices::list();
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[0].x, -1280);
    EXPECT_TRUE(adapters[1].primary);
    DisplayDevices::setHostList({});
    EXPECT_TRUE(DisplayDevices::list().empty());
}
#endif

// A mode change is recorded with the flags that store it for all users with a reset; one for
// an adapter the system does not know is refused (and still recorded).
TEST(DisplayDevices, ModeChangeIsRecordedAndRefusedForAnUnknownAdapter)
{
    DisplayDevices::clearRecordedChanges();
    EXPECT_FALSE(DisplayDevices::changeOrientation("\\\\.\\DISPLAY97", 2, 1920, 1080));
    const std::vector<DisplayModeChange> changes = DisplayDevices::recordedChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].adapterName, "\\\\.\\DISPLAY97");
    EXPECT_EQ(changes[0].orientation, 2);
    EXPECT_EQ(changes[0].width, 1920);
    EXPECT_EQ(changes[0].height, 1080);
    EXPECT_EQ(changes[0].flags, 0x40000009u);
    EXPECT_FALSE(changes[0].applied);
    DisplayDevices::clearRecordedChanges();
    EXPECT_TRUE(DisplayDevices::recordedChanges().empty());
}

#ifndef _WIN32
TEST(DisplayDevices, HostTakesAChangeOfAnAdapterHandedIn)
{
    DisplayAdapter pen;
    pen.adapterName = "\\\\.\\DISPLAY2";
    pen.width = 1920;
    pen.height = 1080;
    DisplayDevices::setHostList({pen});
    DisplayDevices::clearRecordedChanges();
    EXPECT_TRUE(DisplayDevices::changeOrientation("\\\\.\\DISPLAY2", 1, 1080, 1920));
    const std::vector<DisplayModeChange> changes = DisplayDevices::recordedChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].applied);
    EXPECT_EQ(changes[0].width, 1080);
    EXPECT_EQ(changes[0].height, 1920);

    // A mode no system holds is refused, and recorded.
    EXPECT_FALSE(DisplayDevices::changeOrientation("\\\\.\\DISPLAY2", 4, 1080, 1920));
    EXPECT_FALSE(DisplayDevices::changeOrientation("\\\\.\\DISPLAY2", -1, 1080, 1920));
    EXPECT_FALSE(DisplayDevices::changeOrientation("\\\\.\\DISPLAY2", 1, 0, 1920));
    ASSERT_EQ(DisplayDevices::recordedChanges().size(), 4u);
    EXPECT_FALSE(DisplayDevices::recordedChanges()[3].applied);
    DisplayDevices::setHostList({});
    DisplayDevices::clearRecordedChanges();
}
#endif
