#pragma once

// Keeps a path-to-record map (QHash or QMap) and the next chain of the same per-application
// records in step. The map owns the records, one per path; the chain owns nothing and is
// rebuilt from the map after every change, in the map's iteration order, so a stale next
// left by a whole-record copy never survives an add or a take. Iterate the map, not the chain.
// Used by the tablet, remote and radial record helpers.

#include <QString>

#include <memory>

namespace AppConfigChain {

template <class Record, class Map>
void Relink(const Map& map, Record*& head, Record*& tail)
{
    head = nullptr;
    tail = nullptr;
    for (Record* record : map) {
        record->next = nullptr;
        (tail ? tail->next : head) = record;
        tail = record;
    }
}

template <class Record, class Map>
std::unique_ptr<Record> Take(Map& map, Record*& head, Record*& tail, const QString& key)
{
    std::unique_ptr<Record> record(map.take(key));
    if (record) {
        Relink(map, head, tail);
        record->next = nullptr;
    }
    return record;
}

template <class Record, class Map>
std::unique_ptr<Record> Add(Map& map, Record*& head, Record*& tail, const QString& key,
                            std::unique_ptr<Record> record)
{
    if (!record)
        return nullptr;
    if (map.value(key) == record.get()) {
        record.release();   // already entered under this key: it stays owned by the map
        return nullptr;
    }
    // Entered before under an older path: drop that entry so the record is owned once.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value() == record.get()) {
            map.erase(it);
            break;
        }
    }
    std::unique_ptr<Record> replaced(map.take(key));
    map.insert(key, record.release());
    Relink(map, head, tail);
    if (replaced)
        replaced->next = nullptr;
    return replaced;
}

template <class Record, class Map>
void Release(Map& map, Record*& head, Record*& tail)
{
    Map records;
    records.swap(map);
    head = nullptr;
    tail = nullptr;
    for (Record* record : std::as_const(records))
        delete record;
}

} // namespace AppConfigChain
