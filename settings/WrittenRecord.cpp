#include "settings/WrittenRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// The pieces of a record, in order, handed to Out::Put: written (Bytes) or compared with a
// record kept from an earlier write (Comparison).
template <class Out>
class Pieces {
public:
    explicit Pieces(Out& out) : m_Out(out) {}

    template <class Number>
    void Add(Number value)
    {
        m_Out.Put(&value, sizeof value);
    }
    // A text field up to its end (or the whole field when it has none), after its length.
    template <std::size_t N>
    void Add(const char (&text)[N])
    {
        const quint32 size = TextSize(text);
        m_Out.Put(&size, sizeof size);
        m_Out.Put(text, size);
    }
    // A key's function: its two numbers and its text.
    void Add(const KEYFUNDATA& function)
    {
        Add(function.id);
        Add(function.Actid);
        Add(function.text);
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

    void Tablet(const TABLETAPPCONFIG& config, WrittenRecord::Light light)
    {
        Add('T');
        Add(config.path);
        Add(config.LargePen);
        Add(config.ThinPen);
        for (const EXPRESSKEYDATA& key : config.K)
            Add(key.func);
        if (light == WrittenRecord::Light::Written) {
            Add(char('L'));
            Add(config.color);
            Add(config.colorbright);
            Add(quint8(config.TablePC ? 1 : 0));
        }
    }

    void Remote(const REMOTEAPPCONFIG& config)
    {
        Add('R');
        Add(config.id);
        Add(config.path);
        AskForKeys(config.Set[0]);
        for (const REMOTESETDATA& set : config.Set) {
            if (&set + 1 != std::end(config.Set))
                AskForKeys(*(&set + 1));
            else
                AskForRings(config);
            Add(quint8(set.enable ? 1 : 0));
            Add(set.name);
            for (const KEYFUNDATA& key : set.Key)
                Add(key);
        }
        Add(config.wid);
        for (const REMOTERINGDATA& ring : config.R) {
            Add(ring.id);
            Add(ring.color);
            Add(ring.orderid);
            Add(ring.colorbright);
            Add(ring.speed);
            Add(quint8(ring.enable ? 1 : 0));
            Add(ring.name);
            Add(ring.text);
        }
    }

private:
    // A set's keys lie 2.5 KB apart, most of them on a page of their own, where the processor's
    // own prefetching does not reach: their starts asked for together, a set ahead, come in
    // side by side rather than one miss after another.
    static void AskForKeys(const REMOTESETDATA& set)
    {
        AskFor(&set, offsetof(REMOTESETDATA, name) + 32);
        for (const KEYFUNDATA& key : set.Key)
            AskFor(&key, offsetof(KEYFUNDATA, text) + 32);
    }
    static void AskForRings(const REMOTEAPPCONFIG& config)
    {
        for (const REMOTERINGDATA& ring : config.R) {
            AskFor(&ring, offsetof(REMOTERINGDATA, name) + 32);
            AskFor(&ring.text, 32);
            AskFor(&ring.id, sizeof ring - offsetof(REMOTERINGDATA, id));
        }
    }
    // The cache lines of count bytes from start.
    static void AskFor(const void* start, std::size_t count)
    {
        const auto* first = static_cast<const char*>(start);
        __builtin_prefetch(first);
        __builtin_prefetch(first + count - 1);
    }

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

    Out& m_Out;
};

// The bytes put together in an array sized ahead (QByteArray::append costs a call and a
// check per piece; a record is a few hundred pieces). A remote's record is about 1.3 KB, a pen
// tablet's about 0.4 KB: the first room takes either without growing.
class Bytes {
public:
    Bytes() : m_Bytes(kFirstRoom, Qt::Uninitialized) {}

    void Put(const void* data, std::size_t count)
    {
        const qsizetype needed = m_nUsed + qsizetype(count);
        if (needed > m_Bytes.size()) [[unlikely]]
            m_Bytes.resize(std::max(needed, 2 * m_Bytes.size()));
        std::memcpy(m_Bytes.data() + m_nUsed, data, count);
        m_nUsed = needed;
    }

    QByteArray Take()
    {
        m_Bytes.truncate(m_nUsed);
        return std::move(m_Bytes);
    }

private:
    static constexpr qsizetype kFirstRoom = 2048;

    QByteArray m_Bytes;
    qsizetype m_nUsed = 0;
};

// Whether a record's bytes are the start of kept, compared piece by piece as they come:
// nothing is written.
class Comparison {
public:
    explicit Comparison(const QByteArray& kept) : m_Kept(kept.constData()), m_nSize(kept.size()) {}

    void Put(const void* data, std::size_t count)
    {
        if (!m_bSame)
            return;
        if (qsizetype(count) > m_nSize - m_nAt || std::memcmp(m_Kept + m_nAt, data, count) != 0)
            m_bSame = false;
        m_nAt += qsizetype(count);
    }

    bool Same() const { return m_bSame; }

private:
    const char* m_Kept;
    qsizetype m_nSize;
    qsizetype m_nAt = 0;
    bool m_bSame = true;
};

} // namespace

QByteArray WrittenRecord::Tablet(const TABLETAPPCONFIG& config, Light light)
{
    Bytes bytes;
    Pieces<Bytes>(bytes).Tablet(config, light);
    return bytes.Take();
}

QByteArray WrittenRecord::Remote(const REMOTEAPPCONFIG& config)
{
    Bytes bytes;
    Pieces<Bytes>(bytes).Remote(config);
    return bytes.Take();
}

bool WrittenRecord::Covers(const QByteArray& kept, const TABLETAPPCONFIG& config, Light light)
{
    Comparison comparison(kept);
    Pieces<Comparison>(comparison).Tablet(config, light);
    return comparison.Same();
}

bool WrittenRecord::Covers(const QByteArray& kept, const REMOTEAPPCONFIG& config)
{
    Comparison comparison(kept);
    Pieces<Comparison>(comparison).Remote(config);
    return comparison.Same();
}
