// The device-notification registration's failure switch: while set, every registration fails
// with the given code and the system is not asked; cleared, the system answers again.

#include "platform/DeviceNotification.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DeviceNotification, FailureSwitchFailsEveryClassWithItsCode)
{
    DeviceNotification::setFailureForTesting(true, 1066);
    for (DeviceInterfaceClass interfaceClass : {DeviceInterfaceClass::Monitor, DeviceInterfaceClass::Hid}) {
        std::uint32_t error = 0;
        EXPECT_FALSE(DeviceNotification::registerWindow(1, interfaceClass, &error));
        EXPECT_EQ(error, 1066u);
    }
    DeviceNotification::setFailureForTesting(false);
}
