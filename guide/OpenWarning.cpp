/*
 * Fetches a title and a message through an installed lookup and passes them to an installed
 * handler, or logs them when there is none.
 */
#include "guide/OpenWarning.h"

#include <QDebug>

namespace guide {

namespace {
// A local static is built on first use, so a handler can be installed even during static
// initialisation.
OpenWarning::Handler& WarningHandler()
{
    static OpenWarning::Handler handler;
    return handler;
}

OpenWarning::TextLookup& WarningTextLookup()
{
    static OpenWarning::TextLookup lookup;
    return lookup;
}
} // namespace

void OpenWarning::SetHandler(Handler handler)
{
    WarningHandler() = std::move(handler);
}

void OpenWarning::SetTextLookup(TextLookup lookup)
{
    WarningTextLookup() = std::move(lookup);
}

void OpenWarning::Show()
{
    const auto text = [](const char* key, const char* fallback) {
        const QString english = QString::fromLatin1(fallback);
        if (!WarningTextLookup())
            return english;
        const QString found = WarningTextLookup()(QString::fromLatin1(key), english);
        // An empty answer from the lookup counts as missing, so the warning is not blank.
        return found.isEmpty() ? english : found;
    };
    const QString title = text("Common.warning", "warning");
    const QString message = text("Common.tips1", "You need to use root permissions to run the driver.");
    if (WarningHandler())
        WarningHandler()(title, message);
    else
        qWarning().noquote() << title << message;
}

} // namespace guide
