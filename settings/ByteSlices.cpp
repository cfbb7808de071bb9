/*
 * Keeps a row of slices under two rules that the comparisons rest on: m_nSize is the sum of the
 * slice sizes, and no empty slice is stored. Slices enter only through Append, which upholds both.
 */
#include "settings/ByteSlices.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

ByteSlices::ByteSlices(QByteArray bytes)
{
    // Read before the move, which leaves bytes without its content.
    const qsizetype size = bytes.size();
    Append(Slice{std::move(bytes), 0, size});
}

void ByteSlices::Append(Slice slice)
{
    if (slice.size <= 0)
        return;
    m_nSize += slice.size;
    // Joined to the last when it goes on where the last ends, in the same array.
    if (!m_Slices.empty()) {
        Slice& last = m_Slices.back();
        // The same data pointer means the same shared array: start 0, size 10 followed by start
        // 10, size 5 becomes start 0, size 15.
        if (last.bytes.constData() == slice.bytes.constData()
            && last.start + last.size == slice.start) {
            last.size += slice.size;
            return;
        }
    }
    m_Slices.push_back(std::move(slice));
}

void ByteSlices::Append(const ByteSlices& slices)
{
    for (const Slice& slice : slices.m_Slices)
        Append(slice);
}

void ByteSlices::Clear()
{
    m_Slices.clear();
    m_nSize = 0;
}

QByteArray ByteSlices::Join() const
{
    // Only a slice that covers its whole array can be handed out as it is; a partial one has to be
    // copied.
    if (m_Slices.size() == 1 && m_Slices.front().start == 0
        && m_Slices.front().size == m_Slices.front().bytes.size()) {
        return m_Slices.front().bytes;
    }
    QByteArray joined;
    joined.reserve(m_nSize);
    for (const Slice& slice : m_Slices)
        joined.append(slice.View());
    return joined;
}

bool ByteSlices::Equals(QByteArrayView bytes) const
{
    if (bytes.size() != m_nSize)
        return false;
    qsizetype at = 0;
    for (const Slice& slice : m_Slices) {
        // Stays within bytes, as the slice sizes add up to the size checked above.
        if (bytes.sliced(at, slice.size) != slice.View())
            return false;
        at += slice.size;
    }
    return true;
}

// Reads and slices end at different places, so each step compares the shorter remainder. With a
// buffer of 4 and slices of 3 and 5, full reads give steps of 3, 1 and 4. bufferSize must be above
// 0, as a read of no bytes counts as the end.
bool ByteSlices::EqualsContent(QIODevice& device, char* buffer, qsizetype bufferSize) const
{
    auto slice = m_Slices.begin();
    qsizetype inSlice = 0;   // bytes of *slice compared so far
    while (true) {
        const qint64 read = device.read(buffer, bufferSize);
        if (read < 0)
            return false;
        // Equal only when the slices are used up too; a device that ends early leaves some over.
        if (read == 0)
            return slice == m_Slices.end();
        qsizetype done = 0;
        while (done < read) {
            if (slice == m_Slices.end())
                return false;   // the device holds more
            const qsizetype n = std::min(qsizetype(read) - done, slice->size - inSlice);
            if (std::memcmp(buffer + done, slice->bytes.constData() + slice->start + inSlice,
                            size_t(n)) != 0) {
                return false;
            }
            done += n;
            inSlice += n;
            // Moving on at once keeps n above 0 and lets the end test mean that everything was
            // compared.
            if (inSlice == slice->size) {
                ++slice;
                inSlice = 0;
            }
        }
    }
}
