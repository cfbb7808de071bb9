// One executable for the remote pages' widgets (TestClasses::Run).

#include "tests/support/TestClassesMain.h"

// Gathers the remote widgets' test classes into one program: each function declared here creates
// one test object, and main hands them all to TestClasses::Run. A new class needs both a
// declaration here and a place in main's list.
std::unique_ptr<QObject> NewCopyDeviceSettingsTest();
std::unique_ptr<QObject> NewDialClickSequenceTest();
std::unique_ptr<QObject> NewDialWidgetsTest();
std::unique_ptr<QObject> NewNumberComboxTest();
std::unique_ptr<QObject> NewPairDeviceTest();
std::unique_ptr<QObject> NewRadialMenuTest();
std::unique_ptr<QObject> NewRemoteKeyAllSetsViewTest();
std::unique_ptr<QObject> NewRemoteKeystoreDiaTest();
std::unique_ptr<QObject> NewRemoteMenusTest();
std::unique_ptr<QObject> NewRemoteWidgetTest();

int main(int argc, char** argv)
{
    // Tells Qt Test this source file's path, which it uses when looking up test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return TestClasses::Run(argc, argv, { NewCopyDeviceSettingsTest, NewDialClickSequenceTest, NewDialWidgetsTest, NewNumberComboxTest,
                                          NewPairDeviceTest, NewRadialMenuTest, NewRemoteKeyAllSetsViewTest,
                                          NewRemoteKeystoreDiaTest, NewRemoteMenusTest, NewRemoteWidgetTest });
}
