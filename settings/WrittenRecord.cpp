#include "settings/WrittenRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// The bytes put together in an array sized ahead (QByteArray::append costs a call and a
// check per piece; a record is a few hundred pieces). A remote's record is about 1.3 KB, a pen
// tablet's about 0.4 KB: the first room takes either without growing.
class Bytes {
public:
    explicit Bytes(char kind)
        : m_Bytes(kFirstRoom, Qt::Uninitialized)
    {
        Add(kind);
    }

    template <class Number>
    void Add(Number value)
    {
        std::memcpy(Room(sizeof value), &value, sizeof value);
    }
    // A text field up to its end (or the whole field when it has none), after its length.
    template <std::size_t N>
    void Add(const char (&text)[N])
    {
        const quint32 size = TextSize(text);
        char* at = Room(sizeof size + size);
        std::memcpy(at, &size, sizeof size);
        std::memcpy(at + sizeof size, text, size);
    }
    // A key's function: its two numbers and its text, in one room.
    void Add(const KEYFUNDATA& function)
    {
        const quint32 size = TextSize(function.text);
        char* at = Room(sizeof function.id + sizeof function.Actid + sizeof size + size);
        std::memcpy(at, &function.id, sizeof function.id);
        at += sizeof function.id;
        std::memcpy(at, &function.Actid, sizeof function.Actid);
        at += sizeof function.Actid;
        std::memcpy(at, &size, sizeof size);
        std::memcpy(at + sizeof size, function.text, size);
    }
    void Add(const PRESSBEZIER& curve)
    {
        Add(curve.p0);
        Add(curve.px);
        Add(curve.py);
        Add(curve.p2);
    }
    void Add(const PENXMLDATA& pen)
    {
        Add(pen.Tilt);
        Add(pen.Pen);
        Add(pen.Erase);
        for (int n = 0; n < 4; ++n)
            Add(pen.PenBtn[n].func);
    }

    QByteArray Take()
    {
        m_Bytes.truncate(m_nUsed);
        return std::move(m_Bytes);
    }

private:
    // Up to the first NUL, or the whole field. Most texts are empty or a few characters long:
    // looked at here rather than in a call that first sizes up the field.
    template <std::size_t N>
    static quint32 TextSize(const char (&text)[N])
    {
        constexpr std::size_t kNear = 32;
        for (std::size_t n = 0; n < kNear && n < N; ++n) {
            if (text[n] == 0)
                return quint32(n);
        }
        if (N <= kNear)
            return quint32(N);
        const void* end = std::memchr(text + kNear, 0, N - kNear);
        return end ? quint32(static_cast<const char*>(end) - text) : quint32(N);
    }

    char* Room(std::size_t count)
    {
        const qsizetype needed = m_nUsed + qsizetype(count);
        if (needed > m_Bytes.size()) [[unlikely]]
            m_Bytes.resize(std::max(needed, 2 * m_Bytes.size()));
        char* at = m_Bytes.data() + m_nUsed;
        m_nUsed = needed;
        return at;
    }

    static constexpr qsizetype kFirstRoom = 2048;

    QByteArray m_Bytes;
    qsizetype m_nUsed = 0;
};

} // namespace

QByteArray WrittenRecord::Tablet(const TABLETAPPCONFIG& config, Light light)
{
    Bytes bytes('T');
    bytes.Add(config.path);
    bytes.Add(config.LargePen);
    bytes.Add(config.ThinPen);
    for (const EXPRESSKEYDATA& key : config.K)
        bytes.Add(key.func);
    if (light == Light::Written) {
        bytes.Add(char('L'));
        bytes.Add(config.color);
        bytes.Add(config.colorbright);
        bytes.Add(quint8(config.TablePC ? 1 : 0));
    }
    return bytes.Take();
}

QByteArray WrittenRecord::Remote(const REMOTEAPPCONFIG& config)
{
    Bytes bytes('R');
    bytes.Add(config.id);
    bytes.Add(config.path);
    for (const REMOTESETDATA& set : config.Set) {
        bytes.Add(quint8(set.enable ? 1 : 0));
        bytes.Add(set.name);
        for (const KEYFUNDATA& key : set.Key)
            bytes.Add(key);
    }
    bytes.Add(config.wid);
    for (const REMOTERINGDATA& ring : config.R) {
        bytes.Add(ring.id);
        bytes.Add(ring.color);
        bytes.Add(ring.orderid);
        bytes.Add(ring.colorbright);
        bytes.Add(ring.speed);
        bytes.Add(quint8(ring.enable ? 1 : 0));
        bytes.Add(ring.name);
        bytes.Add(ring.text);
    }
    return bytes.Take();
}

bool WrittenRecord::Covers(const QByteArray& kept, const QByteArray& now)
{
    return !now.isEmpty() && kept.startsWith(now);
}
