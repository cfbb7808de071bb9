#pragma once

// The Windows virtual-key and scan codes of the keys of a US keyboard, for key events of
// platforms whose native codes are not Windows's (X11 keysyms and keycodes on Linux). The
// function strings hold Windows codes: scan codes of extended keys have 256 added, as the
// Windows platform reports them (bit 8 of the key message's scan code bits).

#include <QtGlobal>

#include <optional>

class QKeyEvent;

struct WindowsKey {
    int key;              // the Qt::Key as Windows reports it (the Windows keys as Qt::Key_Meta)
    quint32 virtualKey;
    quint32 scanCode;
    bool operator==(const WindowsKey&) const = default;
};

class WindowsKeyCodes {
public:
    // The Windows codes of key (a Qt::Key). nativeKeysym, the native virtual key of an X11
    // event, tells the right-hand modifiers from the left-hand ones. Nothing for a key that
    // the table does not hold.
    static std::optional<WindowsKey> FromQtKey(int key, quint32 nativeKeysym);
    // The key and codes of a capture box's key event: as the event carries them, or, with
    // fromTable, the table's (a key without native codes keeps its zeros). Nothing for a key
    // that the table does not hold.
    static std::optional<WindowsKey> OfKeyEvent(const QKeyEvent& event, bool fromTable);
};
