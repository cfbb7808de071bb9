#pragma once

// A simulated wireless receiver with its two pairing slots. What it answers:
//   - the list request (02 B8 01): one link-status report per linked device (02 F8 02 <slot>
//     <type>, the device's address at bytes 10-15);
//   - the pair command (02 B4 20 <slot> 3B 9E <product id> <address> <type>) for slot 1 or 2:
//     the slot holds that device, which counts as linked; the unpair command (02 B4 40
//     <slot>) empties that slot, or both with slot 0; neither is answered (the program asks
//     for the list next);
//   - the link command (02 B0 04 <address>), taken without an answer;
//   - a command carrying the address of a device in a slot (bytes 10-15): handed to that
//     device when the receiver knows it (the peer finder), whose answers come through the
//     receiver; else not answered.
// setLinked tells the program of a device's link going up or down (an unsolicited
// link-status report).

#include "simulation/SimulatedDevice.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>

class SimulatedReceiver final : public SimulatedDevice {
public:
    static constexpr int SlotCount = 2;

    struct Slot {
        bool paired = false;
        bool linked = false;
        std::uint8_t type = 0;
        std::uint16_t productId = 0;
        std::array<std::uint8_t, 6> address{};
    };
    // The device at a 6-byte address, or null.
    using PeerFinder = std::function<SimulatedDevice*(const QByteArray& address)>;

    // A link-status report: the link byte (2 linked, 1 not linked), the slot, the type and
    // the address at bytes 10-15.
    static Report linkReport(std::uint8_t linkByte, std::uint8_t slot, std::uint8_t type, const QByteArray& address);

    // The kind's receiver at the given address, else the identity's.
    explicit SimulatedReceiver(const QByteArray& address = QByteArray::fromHex("5354520b0001"));
    explicit SimulatedReceiver(const SimulatedIdentity& identity);
    ~SimulatedReceiver() override;

    void setPeerFinder(PeerFinder finder);
    // A device in a pairing slot (1 or 2), linked or only paired.
    void setSlot(int slot, std::uint8_t type, const QByteArray& address, bool linked = true);
    Slot slot(int slot) const;
    // The slot (1 or 2) of the device at the address, 0 when none holds it.
    int slotOf(const QByteArray& address) const;
    // The device's link goes up or down; the program hears of it when the receiver is read.
    void setLinked(int slot, bool linked);
    int listRequests() const;

protected:
    bool answerOwn(const Report& written, Replies& replies) override;

private:
    QByteArray addressOf(const Slot& s) const;

    std::array<Slot, SlotCount> m_Slots{};
    PeerFinder m_FindPeer;
    int m_ListRequests = 0;
};
