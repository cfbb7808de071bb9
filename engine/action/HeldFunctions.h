#pragma once

// The functions of the pen buttons, express keys and remote keys a CAction holds down, each
// kept whole from its press.
//
// A release must undo what its press did, whatever happens in between: the settings records
// may be reloaded, freed or edited (CAction::ForgetSettingsRecords clears every pointer into
// them), the foreground application may change, the key set of a remote may switch. So the
// press copies the function record it ran here, and the release takes that copy out and runs
// it; nothing here points into the settings records. Used by one CAction with g_TabletsMutex
// held: its own thread's presses and releases, and the releases of a device that goes.

#include "records/KeyRecords.h"

#include <QByteArray>

#include <memory>
#include <vector>

class HeldFunctions {
public:
    enum class Source : quint8 {
        PenButton,   // number: the pen-button bit, 0 (the eraser end's tip) to 3
        ExpressKey,  // number: the key number the device reports, 1 to 20
        RemoteKey,   // number: the remote's key record, 0 to 7
    };

    // One key or button of one device.
    struct Key {
        Source source = Source::PenButton;
        int slot = 0;        // tablet slot of the device
        QByteArray device;   // device key of the pen, tablet or remote (may be empty)
        int number = 0;
        bool operator==(const Key&) const = default;
    };

    // Keeps the function of a press. The key must not hold one already (Take it first).
    void Hold(const Key& key, const KEYFUNDATA& function);
    // The function key holds, taken out; null when it holds none.
    std::unique_ptr<KEYFUNDATA> Take(const Key& key);
    // The keys of one source of one device that hold a function, by number.
    std::vector<Key> HeldKeys(Source source, int slot, const QByteArray& device) const;
    // Every key that holds a function, of any source, in one slot (every slot for kAnySlot)
    // and, unless device is empty, of that device only; the last pressed first, the order in
    // which releasing them undoes the presses.
    static constexpr int kAnySlot = -1;
    std::vector<Key> HeldKeysLastFirst(int slot, const QByteArray& device = QByteArray()) const;
    bool IsEmpty() const { return m_Entries.empty(); }

private:
    struct Entry {
        Key key;
        std::unique_ptr<KEYFUNDATA> function;
    };
    std::vector<Entry> m_Entries;
};
