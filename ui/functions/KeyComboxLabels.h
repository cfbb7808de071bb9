#pragma once

// The two lines a function combo shows for a stored assignment: the function's name and,
// for the functions that carry a string, what the string holds.
//
//   keystroke (2)        the shortcut's name (a "*#" name through its language text), else
//                        the keys text cut to 15 characters; the keys text below
//   modifiers (3)        the codes' names ("Actions." + 300 + code) joined by "+", on both
//   run application (601) the menu name; the program's file name without extension below
//   any other id         the menu name (empty for an id the full menu lacks); nothing below
//
// A string that does not read as its function's form shows the menu name alone.

#include <QList>
#include <QString>

class KeyComboxLabels {
public:
    struct Lines {
        QString first;
        QString second;
        bool operator==(const Lines&) const = default;
    };

    // menuName: the function's name in the full menu (FunctionMenuLayout::ActionName).
    static Lines ForAssignment(short id, const QString& text, const QString& menuName);
    // The names of modifier codes joined by "+"; a code without a text adds nothing.
    static QString ModifierNames(const QList<int>& codes);
};
