#pragma once

// The characters an XML 1.0 document can hold: tab, line feed, carriage return, U+0020 to
// U+D7FF, U+E000 to U+FFFD and the planes above (as surrogate pairs in a QString). No other
// character can be written, not even as a character reference: a file that holds one does
// not parse.

#include <QString>

namespace XmlCharacters {

// Whether every character of text can be held.
bool AllAllowed(QStringView text);
// text without the characters that cannot be held.
QString Allowed(const QString& text);
// The size of text in UTF-8.
qsizetype Utf8Size(QStringView text);

} // namespace XmlCharacters
