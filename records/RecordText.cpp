/*
 * Cuts text to a byte or character limit and writes it into fixed char fields. The array overloads
 * in the header end in the SetRecordText here, which gets the byte count from Utf8CutLength; a
 * limit in characters is applied earlier, by LeftCharacters on the UTF-16 text.
 */
#include "records/RecordText.h"

#include <algorithm>

namespace {

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

qsizetype Utf8CutLength(const char* text, qsizetype length, qsizetype maxBytes)
{
    if (length <= 0 || maxBytes <= 0)
        return 0;
    if (length <= maxBytes)
        return length;
    // text[maxBytes] is the first byte left out; step back over the continuation bytes of
    // the character it belongs to (a UTF-8 character has at most three of them).
    qsizetype cut = maxBytes;
    // Example: "aé" is 61 C3 A9; with maxBytes 2, text[2] is A9, so cut steps back to 1, where C3
    // starts the character, and only "a" is kept.
    for (int i = 0; i < 3 && cut > 0 && IsContinuationByte(text[cut]); ++i)
        --cut;
    if (IsContinuationByte(text[cut]))
        return maxBytes;
    return cut;
}

QString LeftCharacters(const QString& text, qsizetype maxCharacters)
{
    if (maxCharacters <= 0)
        return QString();
    if (text.size() <= maxCharacters)
        return text;
    qsizetype units = 0;
    for (qsizetype count = 0; count < maxCharacters && units < text.size(); ++count) {
        // A surrogate without its partner counts as one character of one unit.
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size()
            && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

void SetRecordText(char* field, std::size_t fieldSize, const char* text, qsizetype length)
{
    if (fieldSize == 0)
        return;
    const qsizetype room = static_cast<qsizetype>(fieldSize - 1);
    const qsizetype n = text ? Utf8CutLength(text, length, room) : 0;
    // The move must come before the zero fill, which could otherwise wipe source bytes that
    // overlap the field.
    if (n > 0)
        std::memmove(field, text, static_cast<std::size_t>(n));
    std::memset(field + n, 0, fieldSize - static_cast<std::size_t>(n));
}
