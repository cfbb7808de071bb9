#pragma once

// Text fields of the settings records.
//
// A text field is a fixed char array holding UTF-8 with a terminating NUL inside the array.
// Every write goes through SetRecordText: the text is cut to the field (at most N - 1 bytes),
// the cut never splits a UTF-8 character, the rest of the field is zero-filled, so the field
// is always terminated and two records with equal texts compare equal byte for byte.
// RecordText reads a field without ever looking past its end, even when it is not terminated.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>
#include <type_traits>

// Length of the longest prefix of text[0, length) that fits into maxBytes bytes and ends on
// a UTF-8 character boundary. A text that is not valid UTF-8 is cut at maxBytes.
qsizetype Utf8CutLength(const char* text, qsizetype length, qsizetype maxBytes);

// The first maxCharacters characters (Unicode code points) of text; a surrogate pair is never
// split.
QString LeftCharacters(const QString& text, qsizetype maxCharacters);

// Writes length bytes of UTF-8 text into a field of fieldSize bytes, cut as described above.
// The source may overlap the field.
void SetRecordText(char* field, std::size_t fieldSize, const char* text, qsizetype length);

template <std::size_t N>
void SetRecordText(char (&field)[N], const char* text, qsizetype length)
{
    SetRecordText(field, N, text, length);
}

template <std::size_t N>
void SetRecordText(char (&field)[N], const QByteArray& utf8)
{
    SetRecordText(field, N, utf8.constData(), utf8.size());
}

template <std::size_t N>
void SetRecordText(char (&field)[N], const QString& text)
{
    SetRecordText(field, text.toUtf8());
}

// As above, with the text first cut to maxCharacters characters (names and notes whose limit
// is given in characters).
template <std::size_t N>
void SetRecordText(char (&field)[N], const QString& text, qsizetype maxCharacters)
{
    SetRecordText(field, LeftCharacters(text, maxCharacters).toUtf8());
}

// A NUL-terminated UTF-8 text (nullptr writes an empty text).
// (Arrays take the bounded overload below.)
template <std::size_t N, class P>
    requires std::is_pointer_v<std::remove_cvref_t<P>>
    && std::is_convertible_v<std::remove_cvref_t<P>, const char*>
void SetRecordText(char (&field)[N], P&& text)
{
    SetRecordText(field, N, text, text ? static_cast<qsizetype>(std::strlen(text)) : 0);
}

// Copies another text field (or a string literal); reads the source only up to its first NUL
// or its end.
template <std::size_t N, std::size_t M>
void SetRecordText(char (&field)[N], const char (&source)[M])
{
    SetRecordText(field, N, source, static_cast<qsizetype>(::strnlen(source, M)));
}

// Whether text fits whole into a field of fieldSize bytes, without being cut.
inline bool RecordTextFits(std::size_t fieldSize, const QString& text)
{
    return static_cast<std::size_t>(text.toUtf8().size()) < fieldSize;
}

template <std::size_t N>
void ClearRecordText(char (&field)[N])
{
    std::memset(field, 0, N);
}

// Number of bytes before the terminating NUL (N when the field is not terminated).
template <std::size_t N>
qsizetype RecordTextLength(const char (&field)[N])
{
    return static_cast<qsizetype>(::strnlen(field, N));
}

template <std::size_t N>
QString RecordText(const char (&field)[N])
{
    return QString::fromUtf8(field, RecordTextLength(field));
}
