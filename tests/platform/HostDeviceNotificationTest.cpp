// The host has no device-interface messages: a registration succeeds unless a test made it fail.

#include "platform/DeviceNotification.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(HostDeviceNotification, SucceedsUnlessToldToFail)
{
    std::uint32_t error = 99;
    EXPECT_TRUE(DeviceNotification::registerWindow(0, DeviceInterfaceClass::Hid, &error));
    EXPECT_EQ(error, 0u);
    DeviceNotification::setFailureForTesting(true, 5);
    EXPECT_FALSE(DeviceNotification::registerWindow(0, DeviceInterfaceClass::Monitor, &error));
    EXPECT_EQ(error, 5u);
    DeviceNotification::setFailureForTesting(false);
    EXPECT_TRUE(DeviceNotification::registerWindow(0, DeviceInterfaceClass::Monitor, &error));
}
