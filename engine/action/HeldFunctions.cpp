/*
 * Keeps held functions in one vector in press order; the listings return copies of the keys, so a
 * caller can Take each one while walking the list.
 */
#include "engine/action/HeldFunctions.h"

#include <algorithm>

void HeldFunctions::Hold(const Key& key, const KEYFUNDATA& function)
{
    // Appending keeps the press order that HeldKeysLastFirst reads backwards.
    m_Entries.push_back(Entry{key, std::make_unique<KEYFUNDATA>(function)});
}

std::unique_ptr<KEYFUNDATA> HeldFunctions::Take(const Key& key)
{
    const auto at = std::find_if(m_Entries.begin(), m_Entries.end(),
                                 [&key](const Entry& entry) { return entry.key == key; });
    if (at == m_Entries.end())
        return nullptr;
    // Moved out first, since erasing the entry would destroy a record it still owns.
    std::unique_ptr<KEYFUNDATA> function = std::move(at->function);
    m_Entries.erase(at);
    return function;
}

std::vector<HeldFunctions::Key> HeldFunctions::HeldKeys(Source source, int slot, const QByteArray& device) const
{
    std::vector<Key> keys;
    for (const Entry& entry : m_Entries) {
        if (entry.key.source == source && entry.key.slot == slot && entry.key.device == device)
            keys.push_back(entry.key);
    }
    // Entries are in press order: keys pressed as 3, 1 come out as 1, 3.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.number < b.number; });
    return keys;
}

std::vector<HeldFunctions::Key> HeldFunctions::HeldKeysLastFirst(int slot, const QByteArray& device) const
{
    std::vector<Key> keys;
    for (auto entry = m_Entries.crbegin(); entry != m_Entries.crend(); ++entry) {
        // An empty device matches every device here; in HeldKeys it matches only keys whose device
        // is empty.
        if ((slot == kAnySlot || entry->key.slot == slot) && (device.isEmpty() || entry->key.device == device))
            keys.push_back(entry->key);
    }
    return keys;
}
