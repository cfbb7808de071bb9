#pragma once

// What the guide shows when a device interface cannot be opened: a warning whose title is
// the language text "Common.warning" ("warning") and whose text is "Common.tips1" ("You need
// to use root permissions to run the driver."). The program installs a message box and its
// language lookup; until then the warning is only logged. Tests install a recorder. GUI
// thread only.

#include <QString>

#include <functional>

namespace guide {

class OpenWarning {
public:
    using Handler = std::function<void(const QString& title, const QString& text)>;
    // The language text of key, or fallback when it has none.
    using TextLookup = std::function<QString(const QString& key, const QString& fallback)>;

    // An empty function restores the default.
    static void SetHandler(Handler handler);
    static void SetTextLookup(TextLookup lookup);

    static void Show();
};

} // namespace guide
