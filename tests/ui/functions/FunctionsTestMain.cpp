// One executable for the function dialogs, menus and combo (TestClasses::Run).

#include "tests/support/TestClassesMain.h"

// Hands the runner one factory per test class instead of finished objects, so this source needs no
// class definitions and the listed classes share one process; main returns the runner's result.
std::unique_ptr<QObject> NewAppBarTest();
std::unique_ptr<QObject> NewDialogEnumProcessTest();
std::unique_ptr<QObject> NewKeyStrokeDialogTest();
std::unique_ptr<QObject> NewFunctionDialogsTest();
std::unique_ptr<QObject> NewFunctionMenuTest();
std::unique_ptr<QObject> NewKeyComboxTest();

int main(int argc, char** argv)
{
    // Tells Qt Test where this source lies, which QFINDTESTDATA uses.
    QTEST_SET_MAIN_SOURCE_PATH
    return TestClasses::Run(argc, argv, { NewKeyStrokeDialogTest, NewFunctionDialogsTest, NewFunctionMenuTest,
                                          NewKeyComboxTest, NewAppBarTest, NewDialogEnumProcessTest });
}
