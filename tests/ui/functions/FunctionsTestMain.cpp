// One executable for the function dialogs, menus and combo: each class runs in turn on one
// application object, which saves a program start per class. Test functions named on the
// command line run in the classes that have them; the other classes are left out.

#include <QApplication>
#include <QMetaMethod>
#include <QtTest>

#include <memory>

std::unique_ptr<QObject> NewKeyStrokeDialogTest();
std::unique_ptr<QObject> NewFunctionDialogsTest();
std::unique_ptr<QObject> NewFunctionMenuTest();
std::unique_ptr<QObject> NewKeyComboxTest();

namespace {

const QStringList kOptionsWithValue{ "-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay",
                                     "-seed", "-repeat", "-platform" };

bool hasFunction(const QObject& test, const QString& name)
{
    const QMetaObject* meta = test.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (QString::fromLatin1(meta->method(i).name()) == name)
            return true;
    return false;
}

// The command line for one class: the options and their values, and the test functions
// ("name" or "name:tag") that the class has. Empty when functions were named but none of
// them is the class's.
QList<QByteArray> argumentsFor(const QObject& test, int argc, char** argv)
{
    QList<QByteArray> arguments{ argv[0] };
    bool named = false;
    bool hasOne = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (kOptionsWithValue.contains(arg) && i + 1 < argc) {
            arguments << argv[i] << argv[i + 1];
            ++i;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            arguments << argv[i];
        } else {
            named = true;
            if (hasFunction(test, arg.section(QLatin1Char(':'), 0, 0))) {
                arguments << argv[i];
                hasOne = true;
            }
        }
    }
    return named && !hasOne ? QList<QByteArray>() : arguments;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    int failed = 0;
    for (auto make : { NewKeyStrokeDialogTest, NewFunctionDialogsTest, NewFunctionMenuTest, NewKeyComboxTest }) {
        const std::unique_ptr<QObject> test = make();
        QList<QByteArray> arguments = argumentsFor(*test, argc, argv);
        if (arguments.isEmpty())
            continue;
        QList<char*> pointers;
        for (QByteArray& argument : arguments)
            pointers.append(argument.data());
        failed += QTest::qExec(test.get(), int(pointers.size()), pointers.data());
    }
    return failed;
}
