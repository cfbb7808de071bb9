#include "settings/XmlCharacters.h"

#include <cstdint>
#include <cstring>

namespace {

// The length of the allowed character (1, or 2 for a surrogate pair) at i, 0 when the
// character there cannot be held.
qsizetype AllowedLength(QStringView text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if ((c >= 0x20 && c < 0xD800) || c == 0x9 || c == 0xA || c == 0xD
        || (c >= 0xE000 && c <= 0xFFFD)) {
        return 1;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < text.size()
        && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        return 2;
    }
    return 0;
}

} // namespace

namespace XmlCharacters {

bool AllAllowed(QStringView text)
{
    // Names and values are mostly printable ASCII: those first, one comparison a character.
    qsizetype i = 0;
    const QChar* data = text.data();
    while (i < text.size() && data[i].unicode() - 0x20u < 0x5Fu)
        ++i;
    for (; i < text.size();) {
        const qsizetype length = AllowedLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString Allowed(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = AllowedLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        kept.append(text.constData() + i, length);
        i += length;
    }
    return kept;
}

qsizetype Utf8Size(QStringView text)
{
    qsizetype size = text.size();
    const QChar* data = text.data();
    qsizetype i = 0;
    // Four characters at a time while they are ASCII, one byte each.
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, data + i, sizeof four);
        if ((four & 0xFF80FF80FF80FF80u) != 0)
            break;
    }
    for (const QChar c : text.sliced(i)) {
        const char16_t u = c.unicode();
        // Two bytes from U+0080, three from U+0800; a surrogate pair is four.
        size += qsizetype(u >= 0x80) + qsizetype(u >= 0x800) - qsizetype(u >= 0xD800 && u < 0xE000);
    }
    return size;
}

bool HoldsCdataEnd(QStringView text)
{
    // Looked for only past a "]", which few texts hold: finding one character is a vector
    // scan, finding a string sets up a search each time.
    return text.contains(u']') && text.contains(QStringView(u"]]>"));
}

bool TextReadsBack(QStringView text, bool previousIsText)
{
    if (previousIsText || HoldsCdataEnd(text))
        return false;
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return true;
    }
    return false;   // empty or only white space
}

} // namespace XmlCharacters
