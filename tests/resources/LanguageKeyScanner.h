#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Finds the language keys that sources look up: every string literal outside comments that
// has the form of a key, a context that starts with a capital letter, a "." and a name
// ("Common.ok", "WiredConnection.Tips3_lnk"). A literal that ends at the dot
// ("Actions_break."), holds a placeholder ("ClickSeqSetDial.Mode%d") or is followed by a "+"
// (`QStringLiteral("RemoteWidget.Set") + letter`) is the stem of a family of keys put
// together at run time. File names ("English.ini", "Other.app") are not keys. Adjacent
// literals count as one, as the compiler joins them.
class LanguageKeyScanner
{
public:
    struct Key
    {
        QString key;          // the key, or the stem of a family
        bool family = false;  // key is a stem
        QString file;
        int line = 0;
    };

    struct Literal
    {
        QString text;
        int line = 0;         // the line it starts on
        bool joined = false;  // a "+" follows it, after at most one closing parenthesis
    };

    // The string literals of C++ source text outside comments, adjacent ones joined.
    static QList<Literal> literalsIn(const QString& source);
    // Whether a literal has the form of a key or a family stem (see above).
    static bool isKey(const QString& literal);
    static bool isFamily(const Literal& literal);
    // The keys and family stems (placeholder cut off) of C++ source text, as found in file.
    static QList<Key> keysIn(const QString& source, const QString& file);
    // The keys in the .cpp and .h files below the folders of root that exist.
    static QList<Key> scanFolders(const QString& root, const QStringList& folders);
};
