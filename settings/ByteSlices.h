#pragma once

// Bytes held as a row of slices of shared byte arrays: the text of a settings file as the
// writer puts it together. The parts of a save that did not change are slices of the bytes
// read or written before, so that they are neither copied nor joined to be written out,
// kept, or compared with the file: a save touches new memory only for what it wrote afresh.
//
// A slice holds its array (implicitly shared); nobody changes an array while a slice holds it.

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

class QIODevice;

class ByteSlices {
public:
    struct Slice {
        QByteArray bytes;
        qsizetype start = 0;
        qsizetype size = 0;

        QByteArrayView View() const { return QByteArrayView(bytes).sliced(start, size); }
    };

    ByteSlices() = default;
    // One slice of all of bytes.
    explicit ByteSlices(QByteArray bytes);

    // Appends a slice; an empty one is left out, one that goes on where the last ends in the
    // same array lengthens the last.
    void Append(Slice slice);
    void Append(const ByteSlices& slices);
    void Clear();

    qsizetype Size() const { return m_nSize; }
    const std::vector<Slice>& Slices() const { return m_Slices; }

    // All the bytes in one array: shared, not copied, when they are one whole array.
    QByteArray Join() const;
    // Whether bytes are these, byte for byte.
    bool Equals(QByteArrayView bytes) const;
    // Whether what device gives from its position on is these bytes, byte for byte, read in
    // pieces of the size of buffer (a whole copy of the device's content is never made).
    // False also when reading fails; the device's position is then anywhere.
    bool EqualsContent(QIODevice& device, char* buffer, qsizetype bufferSize) const;

private:
    std::vector<Slice> m_Slices;
    qsizetype m_nSize = 0;
};
