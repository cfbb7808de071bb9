/*
 * Acts out the device end of the Key Pod's commands, so that what a program writes can be read
 * back as plain values. answerOwn sorts a written report by its command and kind bytes, then
 * stores a value, queues a reply or passes the packet to takeTextPacket; false means the report
 * was not one it takes. Texts gather in m_Partial until their last packet and only then reach the
 * labels or lines. The getters copy that state out under m_Mutex.
 */
#include "simulation/SimulatedKeyPod.h"

#include "simulation/SimulatedReportBytes.h"

namespace KeyPodText {
// A display text packet: the packets still to follow at byte 6, the text from byte 16.
constexpr std::uint8_t LastPacket = 0, EmptyText = 0xFF;
// Text fills bytes 16-31, so one packet holds at most 8 UTF-16 units and longer texts need
// several.
constexpr int Offset = 16, BytesPerPacket = 16;
} // namespace KeyPodText

SimulatedKeyPod::SimulatedKeyPod(const SimulatedIdentity& identity)
    : SimulatedDevice(identity)
{
    setName(QStringLiteral("keypod"));
    for (int i = 0; i < KeyCount; ++i)
        m_KeyLabels << QString();
}

SimulatedKeyPod::~SimulatedKeyPod()
{
    // Detached here, while the members answerOwn uses still exist; in the base destructor they
    // would be gone and the overrides no longer reachable.
    Detach();
}

bool SimulatedKeyPod::answerOwn(const Report& w, Replies& replies)
{
    // Bytes beyond the end read as 0, so a short report can be tested without a length check at
    // each step.
    const auto at = [&](std::size_t i) { return i < w.size() ? w[i] : std::uint8_t(0); };
    if (at(1) == SimulatedReport::Settings) {
        if (at(2) == SimulatedReport::DialSensitivity) {
            m_DialSensitivity = at(5);
            log(QStringLiteral("dial sensitivity %1").arg(at(5)));
            return true;
        }
        return answerStateQuery(w, replies);
    }
    if (at(1) != SimulatedReport::Display)
        return false;
    const std::uint8_t kind = at(2);
    if (kind == SimulatedReport::Brightness) {
        if (at(3) == SimulatedReport::Query) {
            replies.push_back(reply({SimulatedReport::Display, SimulatedReport::Brightness, 0x00, std::uint8_t(m_Brightness)}));
        } else if (at(3) == SimulatedReport::Set) {
            m_Brightness = at(4);
            log(QStringLiteral("display brightness %1").arg(m_Brightness));
        } else {
            return false;
        }
        return true;
    }
    if (kind >= 1 && kind <= 4) {
        m_Orientation = kind;
        log(QStringLiteral("display orientation %1").arg(kind));
        return true;
    }
    if (kind == SimulatedReport::KeyLabel || kind == SimulatedReport::LineOne || kind == SimulatedReport::LineTwo) {
        takeTextPacket(w);
        return true;
    }
    return false;
}

QString SimulatedKeyPod::lightName() const
{
    return QStringLiteral("ring colour");
}

// Joins the packets of one text; the last one (nothing to follow) completes it.
void SimulatedKeyPod::takeTextPacket(const Report& w)
{
    // A packet under 32 bytes is dropped without a trace in the log, though answerOwn still counts
    // it as taken.
    if (w.size() < std::size_t(KeyPodText::Offset + KeyPodText::BytesPerPacket))
        return;
    const int kind = w[2], number = w[3];
    const int count = qMin(int(w[5]), KeyPodText::BytesPerPacket);
    const std::uint8_t toFollow = w[6];
    // Kind and number together keep interleaved texts apart: kind 0, key 3 gathers under 3, kind
    // 5, number 0 under 1280. The first packet creates the entry.
    QByteArray& text = m_Partial[kind << 8 | number];
    text.append(reinterpret_cast<const char*>(w.data() + KeyPodText::Offset), count);
    if (toFollow != KeyPodText::LastPacket && toFollow != KeyPodText::EmptyText)
        return;
    // Two bytes make one unit, so 8 bytes give "Copy". The string is made before the entry is
    // removed, because text refers into the map.
    const QString value = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), text.size() / 2);
    m_Partial.remove(kind << 8 | number);
    if (kind == SimulatedReport::KeyLabel) {
        if (number >= 1 && number <= KeyCount)
            m_KeyLabels[number - 1] = value;
        log(QStringLiteral("key %1 label \"%2\"").arg(number).arg(value));
    } else {
        m_Lines[kind] = value;
        log(QStringLiteral("display line %1 \"%2\"").arg(kind == SimulatedReport::LineOne ? 1 : 2).arg(value));
    }
}

QStringList SimulatedKeyPod::keyLabels() const
{
    std::lock_guard lock(m_Mutex);
    return m_KeyLabels;
}

QString SimulatedKeyPod::displayLine(int kind) const
{
    std::lock_guard lock(m_Mutex);
    return m_Lines.value(kind);
}

int SimulatedKeyPod::orientation() const
{
    std::lock_guard lock(m_Mutex);
    return m_Orientation;
}

int SimulatedKeyPod::brightness() const
{
    std::lock_guard lock(m_Mutex);
    return m_Brightness;
}

int SimulatedKeyPod::dialSensitivity() const
{
    std::lock_guard lock(m_Mutex);
    return m_DialSensitivity;
}
