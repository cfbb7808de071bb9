#pragma once

// A simulated wireless receiver: the answers of a receiver's two pairing slots on a
// SimulatedHidDevice's reply handler. The list request (02 B8 01) is answered with one
// link-status report per linked device; the pair command (02 B4 20) fills a slot with the
// peer it names, which then counts as linked; the unpair command (02 B4 40) empties one slot
// or, with slot 0, both.

#include "platform/SimulatedHidDevice.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace SimulatedTablets {

class SimulatedReceiver {
public:
    struct Slot {
        bool paired = false;
        bool linked = false;
        std::uint8_t type = 0;
        std::uint16_t productId = 0;
        std::array<std::uint8_t, 6> address{};
    };

    // A link-status report: the link byte (2 linked, 1 not linked), the slot, the type and
    // the address at bytes 10-15.
    static std::vector<std::uint8_t> linkReport(std::uint8_t linkByte, std::uint8_t slot, std::uint8_t type,
                                                const QByteArray& address)
    {
        std::vector<std::uint8_t> r(32, 0);
        r[0] = 0x02;
        r[1] = 0xF8;
        r[2] = linkByte;
        r[3] = slot;
        r[4] = type;
        for (int i = 0; i < 6 && i < address.size(); ++i)
            r[10 + i] = std::uint8_t(address[i]);
        return r;
    }

    // Answers on the device's reply handler from now on (the state outlives this object as
    // long as the device keeps the handler).
    void attach(platform::SimulatedHidDevice& device)
    {
        auto state = m_State;
        device.setReplyHandler([state](const std::vector<std::uint8_t>& written) { return state->answer(written); });
    }

    // A device in a pairing slot (1 or 2), linked or only paired.
    void setSlot(int slot, std::uint8_t type, const QByteArray& address, bool linked = true)
    {
        std::lock_guard lock(m_State->mutex);
        Slot& s = m_State->slot[slot - 1];
        s.paired = true;
        s.linked = linked;
        s.type = type;
        for (int i = 0; i < 6; ++i)
            s.address[i] = std::uint8_t(address.at(i));
    }

    Slot slot(int slot) const
    {
        std::lock_guard lock(m_State->mutex);
        return m_State->slot[slot - 1];
    }

    int listRequests() const
    {
        std::lock_guard lock(m_State->mutex);
        return m_State->listRequests;
    }

private:
    struct State {
        mutable std::mutex mutex;
        Slot slot[2]; // pairing slots 1 and 2
        int listRequests = 0;

        std::vector<std::vector<std::uint8_t>> answer(const std::vector<std::uint8_t>& w)
        {
            std::lock_guard lock(mutex);
            std::vector<std::vector<std::uint8_t>> out;
            if (w.size() < 16 || w[0] != 0x02)
                return out;
            if (w[1] == 0xB8 && w[2] == 0x01) {
                ++listRequests;
                for (int i = 0; i < 2; ++i) {
                    const Slot& s = slot[i];
                    if (s.paired && s.linked)
                        out.push_back(linkReport(0x02, std::uint8_t(i + 1), s.type,
                                                 QByteArray(reinterpret_cast<const char*>(s.address.data()), 6)));
                }
            } else if (w[1] == 0xB4 && w[2] == 0x20 && (w[3] == 1 || w[3] == 2)) {
                Slot& s = slot[w[3] - 1];
                s.paired = true;
                s.linked = true;
                s.productId = std::uint16_t(w[6] << 8 | w[7]);
                s.address = {w[8], w[9], w[10], w[11], w[12], w[13]};
                s.type = w[14];
            } else if (w[1] == 0xB4 && w[2] == 0x40) {
                if (w[3] == 0 || w[3] == 1)
                    slot[0] = Slot{};
                if (w[3] == 0 || w[3] == 2)
                    slot[1] = Slot{};
            }
            return out;
        }
    };

    std::shared_ptr<State> m_State = std::make_shared<State>();
};

} // namespace SimulatedTablets
