// One executable for the setup guide's devices and its window on the simulated HID bus
// (TestClasses::Run).

#include "tests/support/TestClassesMain.h"

std::unique_ptr<QObject> NewGuideDevicesTest();
std::unique_ptr<QObject> NewGuideWindowTest();

int main(int argc, char** argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    return TestClasses::Run(argc, argv, { NewGuideDevicesTest, NewGuideWindowTest });
}
