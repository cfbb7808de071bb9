#include "engine/devices/CTablet.h"

#include "engine/action/CAction.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/ReportParser.h"
#include "records/RecordText.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {

// A raw report copied into a whole zero-padded 32-byte buffer: every fixed position can be
// read, and what the device did not send reads as 0.
struct RawReport {
    quint8 b[InputReportSize] = {};

    RawReport(const quint8* packet, int length)
    {
        const int n = packet ? qBound(0, length, InputReportSize) : 0;
        if (n > 0)
            std::memcpy(b, packet, static_cast<size_t>(n));
    }

    quint16 bigEndian(int at) const { return quint16(b[at] << 8 | b[at + 1]); }
};

// Pen-display settings reply: byte 3 the sub-code, byte 4 a selector, byte 5 a count, the
// values from byte 6 on.
namespace Reply {
constexpr int SubCode = 3;
constexpr int Selector = 4;
constexpr int Count = 5;
constexpr int Values = 6;
// At most this many value bytes fit behind byte 6 of a 32-byte report.
constexpr int MaxValueBytes = InputReportSize - Values;

constexpr quint8 ColorMode = 1;
constexpr quint8 Gamma = 2;
constexpr quint8 Brightness = 3;
constexpr quint8 Contrast = 4;
constexpr quint8 Switches = 5;
constexpr quint8 Setting6 = 6;
constexpr quint8 Information = 16;

// Selectors of ColorMode.
constexpr quint8 Preset = 1;
constexpr quint8 Temperature = 2;
constexpr quint8 UserColor = 3;
// Selectors of Gamma.
constexpr quint8 GammaValue = 0;
constexpr quint8 ToggleButton = 0xF0;
// Selectors of Switches.
constexpr quint8 Setting5a = 1;
constexpr quint8 WakeWithPen = 2;
constexpr quint8 LowLag = 9;
// Selectors of Information.
constexpr quint8 Version = 1;
constexpr quint8 Pair = 2;
constexpr quint8 Info3 = 3;
constexpr quint8 Info4 = 4;
constexpr quint8 PowerOnTime = 5;
constexpr quint8 ConnectionType = 6;

// The colour mode reported after a temperature or user-colour reply.
constexpr quint8 ColorModeCustom = 10;
} // namespace Reply

// Link-status report: byte 2 the link byte, byte 3 the pairing slot, byte 4 the type, bytes
// 10-15 the address.
namespace Link {
constexpr int LinkByte = 2;
constexpr int Slot = 3;
constexpr int Type = 4;
constexpr int Address = 10;
constexpr quint8 LinkedBit = 0x02;
constexpr quint16 RemoteKind = 0x0108;
constexpr quint16 PenTabletKind = 3;
} // namespace Link

// Copies min(count, MaxValueBytes) raw value bytes into a zeroed field.
template <std::size_t N>
void copyValues(quint8 (&field)[N], const RawReport& r)
{
    std::memset(field, 0, N);
    const std::size_t n = std::min<std::size_t>({r.b[Reply::Count], Reply::MaxValueBytes, N});
    std::memcpy(field, r.b + Reply::Values, n);
}

} // namespace

DISPLAYSTATE CTablet::DisplayState() const
{
    std::lock_guard lock(m_DisplayStateMutex);
    return m_DisplayState;
}

// Pen-display settings replies (reader thread). Fills m_DisplayState and tells the main
// window of the values it shows; the display's own toggle button runs the own CAction.
void CTablet::ReceiveSettingsReply(const quint8* packet, int length)
{
    const RawReport r(packet, length);
    const quint8 subCode = r.b[Reply::SubCode];
    const quint8 selector = r.b[Reply::Selector];
    const quint8 value = r.b[Reply::Values];
    int message = 0;
    int messageValue = 0;
    bool toggle = false;
    {
        std::lock_guard lock(m_DisplayStateMutex);
        DISPLAYSTATE& d = m_DisplayState;
        switch (subCode) {
        case Reply::ColorMode:
            d.ColorModeKind = selector;
            if (selector == Reply::Preset) {
                d.ColorMode = value;
                message = DisplayReplyMessage::ColorMode;
                messageValue = value;
            } else if (selector == Reply::Temperature) {
                d.Temperature = value;
                d.ColorMode = Reply::ColorModeCustom;
                message = DisplayReplyMessage::ColorMode;
                messageValue = Reply::ColorModeCustom;
            } else if (selector == Reply::UserColor) {
                if (r.b[Reply::Count] == 1) {
                    quint8* channels[] = {&d.UserR, &d.UserG, &d.UserB};
                    if (value >= 1 && value <= 3)
                        *channels[value - 1] = r.b[Reply::Values + 1];
                }
                d.ColorMode = Reply::ColorModeCustom;
                message = DisplayReplyMessage::ColorMode;
                messageValue = Reply::ColorModeCustom;
            }
            break;
        case Reply::Gamma:
            if (selector == Reply::GammaValue)
                d.Gamma10 = value;
            else if (selector == Reply::ToggleButton && r.b[Reply::Count] == 0)
                toggle = true;
            break;
        case Reply::Brightness:
            d.Brightness = value;
            message = DisplayReplyMessage::Brightness;
            messageValue = value;
            break;
        case Reply::Contrast:
            d.Contrast = value;
            message = DisplayReplyMessage::Contrast;
            messageValue = value;
            break;
        case Reply::Switches:
            if (selector == Reply::Setting5a) {
                d.Setting5a = value;
            } else if (selector == Reply::WakeWithPen) {
                d.WakeWithPen = value;
                message = DisplayReplyMessage::WakeWithPen;
                messageValue = value;
            } else if (selector == Reply::LowLag) {
                d.LowLag = value;
                message = DisplayReplyMessage::LowLag;
                messageValue = value;
            }
            break;
        case Reply::Setting6:
            d.Setting6 = value;
            break;
        case Reply::Information:
            switch (selector) {
            case Reply::Version: {
                const int count = std::min<int>(r.b[Reply::Count], Reply::MaxValueBytes);
                const QByteArray digits =
                    QByteArray(reinterpret_cast<const char*>(r.b + Reply::Values), count).toHex();
                SetRecordText(d.VersionText, digits);
                break;
            }
            case Reply::Pair:
                SetRecordText(d.PairText, QByteArray::number(r.bigEndian(Reply::Values)) + '*'
                                              + QByteArray::number(r.bigEndian(Reply::Values + 2)));
                break;
            case Reply::Info3:
                copyValues(d.Info3, r);
                break;
            case Reply::Info4:
                copyValues(d.Info4, r);
                break;
            case Reply::PowerOnTime:
                SetRecordText(d.PowerOnTime, QByteArray::number(r.bigEndian(Reply::Values)) + "h "
                                                 + QByteArray::number(r.b[Reply::Values + 2]) + 'm');
                break;
            case Reply::ConnectionType:
                d.ConnectionType = value;
                break;
            default:
                break;
            }
            break;
        default: // 0, 7-15 and above 16: nothing
            break;
        }
    }
    if (message)
        emit PostActionMsg(m_TabletIndex, message, messageValue);
    if (toggle) {
        {
            std::lock_guard tablets(g_TabletsMutex);
            m_pAction->m_TabletIndex = m_TabletIndex;
        }
        m_pAction->ToggleDisplayTablet(true, false);
    }
}

// Receiver link status (reader thread): keeps the pairing slot up to date, answers a link
// with the link command and hands the device's addition or removal to the GUI thread.
void CTablet::ReceiveLinkStatus(const quint8* packet, int length)
{
    const RawReport r(packet, length);
    const quint8 linkByte = r.b[Link::LinkByte];
    const quint8 slot = r.b[Link::Slot];
    if (linkByte == 0 || (slot != 1 && slot != 2))
        return;

    SUBDEVICE device;
    {
        // The action thread copies the whole identity under this lock.
        std::lock_guard tablets(g_TabletsMutex);
        SUBDEVICE& s = m_DeviceAttributes.DongleSlots[slot - 1];
        s.bValid = 1;
        s.bLinked = (linkByte & Link::LinkedBit) ? 1 : 0;
        s.Type = r.b[Link::Type];
        std::memcpy(s.Address, r.b + Link::Address, sizeof s.Address);
        FormatDeviceKey(s.Address, s.Mac);
        if (DeviceType::isRemote(s.Type))
            s.Kind = Link::RemoteKind;
        else if (DeviceType::isPenTablet(s.Type))
            s.Kind = Link::PenTabletKind;
        device = s;
    }
    qDebug() << "mac:" << RecordText(device.Mac) << "bConnect" << device.bLinked;

    if (device.bLinked)
        WriteReport(DeviceCommand::link(device.Address));
    QueueLinkChange(device, device.bLinked != 0);

    std::lock_guard pairLock(m_PairMutex);
    ++m_nLinkReports;
    m_PairWait.notify_all();
}

void CTablet::QueueLinkChange(const SUBDEVICE& device, bool linked)
{
    // The object lives on the GUI thread: the call runs there, and not at all once the
    // object is gone. It is invoked by name and posted under the list's lock, so that the GUI
    // thread reads nothing of this thread's making that the lock does not order (the thread
    // sanitizer cannot see the order Qt's event queue gives).
    std::lock_guard lock(m_LinkChangesMutex);
    m_LinkChanges.append(LinkChange{device, linked});
    if (!QMetaObject::invokeMethod(this, "DeliverLinkChanges", Qt::QueuedConnection))
        qWarning() << "CTablet: link change not handed to the GUI thread";
}

void CTablet::DeliverLinkChanges()
{
    QList<LinkChange> changes;
    {
        std::lock_guard lock(m_LinkChangesMutex);
        changes.swap(m_LinkChanges);
    }
    if (changes.isEmpty() || !IsOpen())
        return; // delivered already, or closed meanwhile: its records are gone with it
    for (const LinkChange& change : changes) {
        if (!change.linked) {
            RemoveSubDevice(change.device);
            continue;
        }
        bool known = false;
        {
            std::lock_guard tablets(g_TabletsMutex);
            known = FindSubDevice(nullptr, change.device.Mac) != 0;
        }
        if (known)
            qDebug() << "mac:" << RecordText(change.device.Mac) << "already linked";
        else
            AddSubDevice(change.device);
    }
}
