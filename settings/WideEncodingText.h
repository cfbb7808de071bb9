#pragma once

// The text of a settings file in UTF-16 or UTF-32 with every code unit that is no character
// read as U+FFFD: a lone surrogate, a UTF-32 unit beyond U+10FFFF or in the surrogates, the
// bytes left over at the end. Qt's decoders give other characters for them, characters that
// no save can write.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

class WideEncodingText {
public:
    // The text of bytes, without its byte order mark, when they are in UTF-16 or UTF-32 as the
    // XML reader finds it (a byte order mark, or the first "<" in that encoding), the file
    // declares no other (declared: the encoding its XML declaration names, empty for none),
    // and a code unit was read as U+FFFD; none otherwise: Qt's decoder then reads the same.
    static std::optional<QString> Decode(const QByteArray& bytes, QStringView declared);
};
