#pragma once

// The setup guide's texts: the language file's text of a key (group "language", read once by
// LanguageSnapshot), or the key's English text of the language key table, from which the
// shipped English.ini is written, when the file gives none. Any thread.

#include <QString>

namespace guide {

QString GuideText(const char* key);
// The key's English text of the language key table; empty for a key it does not hold.
QString GuideEnglishText(const char* key);

} // namespace guide
