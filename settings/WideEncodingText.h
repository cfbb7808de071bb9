#pragma once

// The text of a settings file in UTF-16 or UTF-32, as the XML reader would find its encoding
// (a byte order mark, or the first "<" in one of those encodings), with every code unit that
// is no character read as U+FFFD: a lone surrogate, a UTF-32 unit beyond U+10FFFF or in the
// surrogates, the bytes left over at the end. Qt's own decoders let a lone UTF-16 surrogate
// through and turn such UTF-32 units into other surrogates, characters no save can write: a
// save would then leave them out and the next load read other settings. U+FFFD is written and
// read again as it is.

#include <QByteArray>
#include <QString>

#include <optional>

class WideEncodingText {
public:
    // The text of bytes without its byte order mark; none when they are in neither encoding.
    static std::optional<QString> Decode(const QByteArray& bytes);
};
