// One executable for the function dialogs, menus and combo: each class runs in turn on one
// application object, which saves a program start per class.

#include <QApplication>
#include <QtTest>

int RunKeyStrokeDialogTest(int argc, char** argv);
int RunFunctionDialogsTest(int argc, char** argv);
int RunFunctionMenuTest(int argc, char** argv);
int RunKeyComboxTest(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    int failed = 0;
    for (auto run : { RunKeyStrokeDialogTest, RunFunctionDialogsTest, RunFunctionMenuTest, RunKeyComboxTest })
        failed += run(argc, argv);
    return failed;
}
