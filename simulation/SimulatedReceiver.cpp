/*
 * Builds the link-status reports the receiver sends and keeps the state behind them: two pairing
 * slots, changed by the test side through setSlot and setLinked or by the program's own commands
 * through answerOwn. A written report is matched against the receiver's commands first; what
 * matches none of them goes to the linked device whose address it carries, found through the peer
 * finder. Each public method that touches the slots takes m_Mutex itself. Slot numbers are 1 or 2
 * outside and index 0 or 1 in m_Slots.
 */
#include "simulation/SimulatedReceiver.h"

#include "simulation/SimulatedReportBytes.h"

#include <utility>

namespace LinkStatusReport {
// Where a link-status report carries the paired device's address.
constexpr int AddressOffset = 10;
} // namespace LinkStatusReport

SimulatedDevice::Report SimulatedReceiver::linkReport(std::uint8_t linkByte, std::uint8_t slot, std::uint8_t type,
                                                      const QByteArray& address)
{
    // Starts all zero, so bytes 5-9 and those after the address stay 0.
    Report r(ReportLength, 0);
    r[0] = SimulatedReport::ReportId;
    r[1] = SimulatedReport::LinkStatus;
    r[2] = linkByte;
    r[3] = slot;
    r[4] = type;
    // Copies at most six bytes: 53 54 52 0b 00 01 lands in bytes 10-15, and a shorter address
    // leaves zeros at its end.
    for (int i = 0; i < SimulatedReport::AddressLength && i < address.size(); ++i)
        r[LinkStatusReport::AddressOffset + i] = std::uint8_t(address[i]);
    return r;
}

SimulatedReceiver::SimulatedReceiver(const QByteArray& address)
    : SimulatedReceiver(SimulatedIdentity::ofKind(*SimulatedDeviceKind::find(u"receiver"), address, 0))
{
}

SimulatedReceiver::SimulatedReceiver(const SimulatedIdentity& identity)
    : SimulatedDevice(identity)
{
    setName(QStringLiteral("receiver"));
}

SimulatedReceiver::~SimulatedReceiver()
{
    // Done here and not left to the base class: the slots and the peer finder are destroyed, and
    // answerOwn is no longer the override, before the base destructor runs.
    Detach();
}

void SimulatedReceiver::setPeerFinder(PeerFinder finder)
{
    std::lock_guard lock(m_Mutex);
    m_FindPeer = std::move(finder);
}

// Only changes the state; no link-status report is queued, unlike setLinked. A slot number out of
// range is ignored, but the address must have at least six bytes, since at(i) requires a valid
// index.
void SimulatedReceiver::setSlot(int slot, std::uint8_t type, const QByteArray& address, bool linked)
{
    if (slot < 1 || slot > SlotCount)
        return;
    std::lock_guard lock(m_Mutex);
    Slot& s = m_Slots[slot - 1];
    s.paired = true;
    s.linked = linked;
    s.type = type;
    for (int i = 0; i < SimulatedReport::AddressLength; ++i)
        s.address[i] = std::uint8_t(address.at(i));
}

SimulatedReceiver::Slot SimulatedReceiver::slot(int slot) const
{
    std::lock_guard lock(m_Mutex);
    // A slot number out of range gives an empty, unpaired Slot.
    return slot >= 1 && slot <= SlotCount ? m_Slots[slot - 1] : Slot{};
}

int SimulatedReceiver::slotOf(const QByteArray& address) const
{
    std::lock_guard lock(m_Mutex);
    for (int i = 0; i < SlotCount; ++i) {
        // A device that is paired but not linked is found too. The comparison includes the length,
        // so only a full six-byte address can match.
        if (m_Slots[i].paired && addressOf(m_Slots[i]) == address)
            return i + 1;
    }
    return 0;
}

void SimulatedReceiver::setLinked(int slot, bool linked)
{
    if (slot < 1 || slot > SlotCount)
        return;
    // The slot is copied under the lock, so the log and the queued report work from one consistent
    // state with m_Mutex already released.
    Slot s;
    {
        std::lock_guard lock(m_Mutex);
        Slot& held = m_Slots[slot - 1];
        // An empty slot or an unchanged link returns here, so only a real change is reported.
        if (!held.paired || held.linked == linked)
            return;
        held.linked = linked;
        s = held;
    }
    log(QStringLiteral("slot %1 %2").arg(slot).arg(QLatin1String(linked ? "linked" : "not linked")));
    device().queueInputReport(linkReport(linked ? SimulatedReport::Linked : SimulatedReport::NotLinked, std::uint8_t(slot), s.type, addressOf(s)));
}

int SimulatedReceiver::listRequests() const
{
    std::lock_guard lock(m_Mutex);
    return m_ListRequests;
}

QByteArray SimulatedReceiver::addressOf(const Slot& s) const
{
    // This constructor copies the bytes, so the result stays valid when the slot changes.
    return QByteArray(reinterpret_cast<const char*>(s.address.data()), SimulatedReport::AddressLength);
}

bool SimulatedReceiver::answerOwn(const Report& w, Replies& replies)
{
    // 10 + 6 = 16 bytes at least; this one check covers every fixed index below, the highest being
    // w[14].
    if (w.size() < std::size_t(LinkStatusReport::AddressOffset + SimulatedReport::AddressLength))
        return false;
    if (w[1] == SimulatedReport::List && w[2] == SimulatedReport::ListRequest) {
        ++m_ListRequests;
        for (int i = 0; i < SlotCount; ++i) {
            const Slot& s = m_Slots[i];
            if (s.paired && s.linked)
                replies.push_back(linkReport(SimulatedReport::Linked, std::uint8_t(i + 1), s.type, addressOf(s)));
        }
        return true;
    }
    if (w[1] == SimulatedReport::Settings && w[2] == SimulatedReport::Pair && (w[3] == 1 || w[3] == 2)) {
        Slot& s = m_Slots[w[3] - 1];
        s.paired = true;
        s.linked = true;
        // High byte first: 0x52 and 0x01 give 0x5201.
        s.productId = std::uint16_t(w[6] << 8 | w[7]);
        s.address = {w[8], w[9], w[10], w[11], w[12], w[13]};
        s.type = w[14];
        log(QStringLiteral("slot %1 paired: type %2 at %3").arg(w[3]).arg(s.type).arg(QString::fromLatin1(addressOf(s).toHex())));
        return true;
    }
    if (w[1] == SimulatedReport::Settings && w[2] == SimulatedReport::Pair)
        return true; // slot 0: what a paired device learns; nothing for the receiver
    if (w[1] == SimulatedReport::Settings && w[2] == SimulatedReport::Unpair) {
        for (int i = 0; i < SlotCount; ++i) {
            // Slot byte 2 clears index 1 only; 0 clears both.
            if (w[3] == 0 || w[3] == i + 1)
                m_Slots[i] = Slot{};
        }
        log(w[3] == 0 ? QStringLiteral("both slots emptied") : QStringLiteral("slot %1 emptied").arg(w[3]));
        return true;
    }
    if (w[1] == SimulatedReport::StartStop && w[2] == SimulatedReport::Link)
        return true;
    // A command for a device in a slot goes on to it.
    const QByteArray target(reinterpret_cast<const char*>(w.data() + CommandAddressOffset), SimulatedReport::AddressLength);
    for (const Slot& s : m_Slots) {
        if (!s.paired || !s.linked || addressOf(s) != target)
            continue;
        // Without a finder, or when it does not know the address, the command counts as
        // unanswered.
        SimulatedDevice* peer = m_FindPeer ? m_FindPeer(target) : nullptr;
        if (!peer)
            return false;
        for (Report& answer : peer->answer(w))
            replies.push_back(std::move(answer));
        // Handled even if the peer had no reply to give.
        return true;
    }
    return false;
}
