#pragma once

// An ini file (dialogpos.ini) changed line by line. A key set in a group replaces the value on
// its line, or joins the group after the group's last key; a group not in the file is added at
// its end. Every other line stays as it stands: comments, blank lines, other groups and the
// order of the keys. (QSettings writes the whole file afresh: its groups and keys sorted, its
// comments gone.) Group and key names are compared exactly, as the guide writes them.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace guide {

class IniFileLines {
public:
    explicit IniFileLines(const QByteArray& bytes);

    void SetValue(const QString& group, const QString& key, const QString& value);

    // The file's bytes with the values set; line ends as the file has them ("\n" in a file
    // without one).
    QByteArray Bytes() const { return m_Lines.join(); }

private:
    // The line index of the header of group, or -1.
    qsizetype GroupHeader(const QByteArray& group) const;
    // The line's text without its line end.
    static QByteArray Text(const QByteArray& line);

    QByteArrayList m_Lines;   // each with its line end (the last may have none)
    QByteArray m_LineEnd;
};

} // namespace guide
