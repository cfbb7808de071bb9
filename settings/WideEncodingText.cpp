/*
 * Decodes UTF-16 or UTF-32 bytes by hand and returns the text only when some unit had to become
 * U+FFFD. Decode detects the encoding from the first bytes, turns away a declaration that
 * contradicts it, then runs DecodeUtf16 or DecodeUtf32. Both read their units through Unit and
 * report a replacement through the flag replaced, which decides whether Decode returns the text or
 * none.
 */
#include "settings/WideEncodingText.h"

#include <QStringConverter>

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The unit of width bytes at data, in the byte order given.
char32_t Unit(const uchar* data, int width, bool bigEndian)
{
    char32_t unit = 0;
    // i counts from the least significant byte: for big-endian 00 3C, i = 0 takes data[1], and the
    // unit is 0x003C.
    for (int i = 0; i < width; ++i)
        unit |= char32_t(data[bigEndian ? width - 1 - i : i]) << (8 * i);
    return unit;
}

QString DecodeUtf16(const uchar* data, qsizetype size, bool bigEndian, bool& replaced)
{
    QString text;
    text.reserve(size / 2 + 1);
    const qsizetype units = size / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const char32_t unit = Unit(data + 2 * i, 2, bigEndian);
        // After the last unit next is 0, which is no low surrogate, so a high surrogate at the end
        // counts as lone and nothing is read past the data.
        const char32_t next = i + 1 < units ? Unit(data + 2 * (i + 1), 2, bigEndian) : 0;
        if (IsHighSurrogate(unit) && IsLowSurrogate(next)) {
            text += QChar(char16_t(unit));
            text += QChar(char16_t(next));
            // The low half is already written; visited again, it would look lone and be replaced.
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            text += QChar(kReplacement);
            replaced = true;
        } else {
            text += QChar(char16_t(unit));
        }
    }
    // Five bytes give two units and one U+FFFD for the odd byte.
    if (size % 2 != 0) {
        text += QChar(kReplacement);
        replaced = true;
    }
    return text;
}

QString DecodeUtf32(const uchar* data, qsizetype size, bool bigEndian, bool& replaced)
{
    QString text;
    text.reserve(size / 4 + 1);
    for (qsizetype i = 0; i + 4 <= size; i += 4) {
        const char32_t unit = Unit(data + i, 4, bigEndian);
        if (unit > 0x10FFFF || IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            text += QChar(kReplacement);
            replaced = true;
        } else if (unit > 0xFFFF) {
            // A QChar holds 16 bits, so U+1F600 has to go in as the pair D83D DE00.
            const char32_t characters[] = {unit};
            text += QString::fromUcs4(characters, 1);
        } else {
            text += QChar(char16_t(unit));
        }
    }
    // One U+FFFD stands for the one to three bytes left over together.
    if (size % 4 != 0) {
        text += QChar(kReplacement);
        replaced = true;
    }
    return text;
}

} // namespace

std::optional<QString> WideEncodingText::Decode(const QByteArray& bytes, QStringView declared)
{
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(bytes, u'<');
    if (!encoding)
        return std::nullopt;
    const bool utf16 = *encoding == QStringConverter::Utf16LE || *encoding == QStringConverter::Utf16BE;
    const bool utf32 = *encoding == QStringConverter::Utf32LE || *encoding == QStringConverter::Utf32BE;
    if (!utf16 && !utf32)
        return std::nullopt;
    // Another encoding declared makes the parser read the bytes in that one.
    const QLatin1String generic = utf16 ? QLatin1String("UTF-16") : QLatin1String("UTF-32");
    const char* const name = QStringConverter::nameForEncoding(*encoding);
    // Little-endian UTF-16 passes when declared as "utf-16" or "UTF-16LE", but not as "UTF-16BE".
    if (!declared.isEmpty() && declared.compare(generic, Qt::CaseInsensitive) != 0
        && declared.compare(QLatin1String(name), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const bool bigEndian = *encoding == QStringConverter::Utf16BE || *encoding == QStringConverter::Utf32BE;
    bool replaced = false;
    QString text = utf16 ? DecodeUtf16(data, bytes.size(), bigEndian, replaced)
                         : DecodeUtf32(data, bytes.size(), bigEndian, replaced);
    // A U+FFFD that the file itself holds does not set the flag.
    if (!replaced)
        return std::nullopt;
    if (text.startsWith(QChar(u'\uFEFF')))
        text.remove(0, 1);
    return text;
}
