/*
 * Keeps a lock-guarded table of application display names, which one thread refills from the
 * settings map and other threads query by path.
 */
#include "engine/action/AppListNames.h"

#include "settings/CGlobalData.h"

#include <QHash>

#include <mutex>

namespace {

struct Names {
    std::mutex mutex;
    QHash<QString, QString> byPath;
};

Names& names()
{
    static Names instance;
    return instance;
}

} // namespace

void AppListNames::Publish()
{
    // Declared before the lock, so it is destroyed after the unlock: readers wait for a swap, not
    // for building or freeing a table.
    QHash<QString, QString> copy;
    for (auto it = g_mapAppListNotes.cbegin(); it != g_mapAppListNotes.cend(); ++it) {
        if (!it->name.isEmpty())
            copy.insert(it.key(), it->name);
    }
    Names& n = names();
    std::lock_guard lock(n.mutex);
    n.byPath.swap(copy);
}

QString AppListNames::Name(const QString& path)
{
    Names& n = names();
    std::lock_guard lock(n.mutex);
    return n.byPath.value(path);
}

void AppListNames::Clear()
{
    QHash<QString, QString> empty;
    Names& n = names();
    std::lock_guard lock(n.mutex);
    n.byPath.swap(empty);
}
