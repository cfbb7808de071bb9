#pragma once

// The characters an XML 1.0 document can hold: tab, line feed, carriage return, U+0020 to
// U+D7FF, U+E000 to U+FFFD and the planes above (as surrogate pairs in a QString). No other
// character can be written, not even as a character reference: a file that holds one does
// not parse.

#include <QLatin1String>
#include <QString>

#include <cstring>

namespace XmlCharacters {

// Whether text holds piece at at: the scans' comparisons of short pieces, inline rather than
// through QStringView::startsWith, whose call costs more than the comparison.
inline bool HoldsAt(QStringView text, qsizetype at, QLatin1String piece)
{
    const qsizetype size = piece.size();
    if (text.size() - at < size)
        return false;
    const QChar* from = text.data() + at;
    for (qsizetype i = 0; i < size; ++i) {
        if (from[i].unicode() != char16_t(uchar(piece.data()[i])))
            return false;
    }
    return true;
}

inline bool HoldsAt(QStringView text, qsizetype at, QStringView piece)
{
    // An empty piece may have no data at all, which memcmp must not be given.
    const qsizetype size = piece.size();
    return text.size() - at >= size
        && (size == 0 || std::memcmp(text.data() + at, piece.data(), std::size_t(size) * sizeof(QChar)) == 0);
}

// Whether every character of text can be held.
bool AllAllowed(QStringView text);
// text without the characters that cannot be held.
QString Allowed(const QString& text);
// The size of text in UTF-8.
qsizetype Utf8Size(QStringView text);

// Whether text holds the end of a CDATA section ("]]>").
bool HoldsCdataEnd(QStringView text);
// Whether a text node holding text, written escaped with nothing added beside it, reads back
// as the one node it was: not when the node before it is text too (read back as one node with
// it), when it is empty or only white space (the reader drops it), or when it holds the end
// of a CDATA section.
bool TextReadsBack(QStringView text, bool previousIsText);

} // namespace XmlCharacters
