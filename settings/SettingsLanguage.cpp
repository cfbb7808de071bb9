/*
 * Keeps one process-wide lookup behind a mutex and answers text requests through a copy of it.
 */
#include "settings/SettingsLanguage.h"

#include <mutex>
#include <utility>

namespace {

struct Installed {
    std::mutex mutex;
    SettingsLanguage::Lookup lookup;
};

Installed& installed()
{
    static Installed instance;
    return instance;
}

} // namespace

void SettingsLanguage::SetLookup(Lookup lookup)
{
    Installed& i = installed();
    std::lock_guard<std::mutex> lock(i.mutex);
    // The old lookup ends up in the parameter, destroyed only after the mutex is released.
    i.lookup.swap(lookup);
}

QString SettingsLanguage::Text(const QString& key)
{
    Lookup lookup;
    {
        Installed& i = installed();
        std::lock_guard<std::mutex> lock(i.mutex);
        // Copied so that the call runs unlocked: a lookup may itself call Text without deadlock.
        lookup = i.lookup;
    }
    return lookup ? lookup(key) : QString();
}

QString SettingsLanguage::TextOr(const QString& key, const QString& fallback)
{
    const QString text = Text(key);
    return text.isEmpty() ? fallback : text;
}
