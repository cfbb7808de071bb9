#pragma once

// The main function of a test executable that holds several Qt Test classes: each class runs
// in turn on one application object, which saves a program start per class. Test functions
// named on the command line run in the classes that have them; the other classes are left
// out.
//
//   int main(int argc, char** argv) { return TestClasses::Run(argc, argv, { NewATest, NewBTest }); }

#include "app/startup/StyleSheetLifetime.h"

#include <QApplication>
#include <QMetaMethod>
#include <QtTest>

#include <initializer_list>
#include <memory>

namespace TestClasses {

using Factory = std::unique_ptr<QObject> (*)();

inline bool HasFunction(const QObject& test, const QString& name)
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
inline QList<QByteArray> ArgumentsFor(const QObject& test, int argc, char** argv)
{
    static const QStringList optionsWithValue{ "-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay",
                                               "-seed", "-repeat", "-platform" };
    QList<QByteArray> arguments{ argv[0] };
    bool named = false;
    bool hasOne = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (optionsWithValue.contains(arg) && i + 1 < argc) {
            arguments << argv[i] << argv[i + 1];
            ++i;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            arguments << argv[i];
        } else {
            named = true;
            if (HasFunction(test, arg.section(QLatin1Char(':'), 0, 0))) {
                arguments << argv[i];
                hasOne = true;
            }
        }
    }
    return named && !hasOne ? QList<QByteArray>() : arguments;
}

// Makes the application (96 dpi) and runs the classes in order; returns the number of
// failures. The widgets' own style sheets go with their widgets, as in the programs: a widget
// that one class leaves unpolished does not lend its sheet to one made later at its address.
inline int Run(int argc, char** argv, std::initializer_list<Factory> classes)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    StyleSheetLifetime::install(app);
    int failed = 0;
    for (Factory make : classes) {
        const std::unique_ptr<QObject> test = make();
        QList<QByteArray> arguments = ArgumentsFor(*test, argc, argv);
        if (arguments.isEmpty())
            continue;
        QList<char*> pointers;
        for (QByteArray& argument : arguments)
            pointers.append(argument.data());
        failed += QTest::qExec(test.get(), int(pointers.size()), pointers.data());
    }
    return failed;
}

} // namespace TestClasses
