#pragma once

// What a keystroke dialog's capture box holds, without the box: the keys text the box shows
// and the key codes of a keystroke function string, built from key presses and releases and
// from special entries, with CLEAR, DELETE and loading.
//
// Keys text: combinations joined by ","; inside one the modifier names "Shift+", "Ctrl+",
// "Alt+", "Win+" before the key's name. Codes: combinations joined by ",", keys in the order
// pressed joined by "+", each key "VK:SC" in decimal.
//
// A modifier press leaves a modifier pending: the next key joins its combination. Its release
// while still pending ends the combination with the modifier alone (the box loses the
// trailing "+"). The model bounds the capture by a number of combinations for keys, a lower
// one below which a special entry may start a combination, and a number of bytes that the
// keys text and the codes together may take (the rest of the function string is the caller's).

#include <QList>
#include <QObject>
#include <QString>

class KeyCaptureModel : public QObject {
    Q_OBJECT

public:
    // An entry of the special list.
    struct SpecialEntry {
        QString itemText;  // what the list shows
        QString keysText;  // what the box gets
        QString codes;     // one combination
    };

    struct Parameters {
        // A key that would start a combination beyond this many is dropped.
        int maxCombinations = 255;
        // A special entry starts a combination only while there are fewer than this many.
        int specialStartBelow = 20;
        // The entries 1 to n of the special list (entry 0 is the list's resting item).
        QList<SpecialEntry> specials;
        // Whether key names are lower-cased ("a" rather than "A").
        bool lowerCaseNames = true;
        // The UTF-8 bytes that keys text and codes together may take.
        int maxCaptureBytes = KeystrokeCaptureBytes();
    };

    // The keystroke dialog's special entries: Alt+Tab, Alt+Space, Alt+Shift+Tab, Print Screen,
    // Alt+Print Screen, Windows Key, MouseWheelUp, MouseWheelDown.
    static QList<SpecialEntry> KeystrokeSpecials();
    // The keystroke dialog's parameters: 255 combinations, specials below 20, lower case.
    static Parameters KeystrokeParameters();
    // The bytes left for keys text and codes in a keystroke function string of at most
    // FunctionString::MaxTextBytes with the longest name the name field takes, each of its
    // characters counted at 4 bytes: "2|" + name + "|" + keys text + "|" + codes.
    static int KeystrokeCaptureBytes();

    explicit KeyCaptureModel(Parameters parameters, QObject* parent = nullptr);

    const Parameters& GetParameters() const { return m_Parameters; }
    // Another byte bound, for a dialog whose boxes share one string.
    void SetMaxCaptureBytes(int bytes) { m_Parameters.maxCaptureBytes = bytes; }

    QString KeysText() const { return m_KeysText; }
    QString Codes() const { return m_Codes; }
    int CombinationCount() const { return m_Count; }
    bool ModifierPending() const { return m_bModifierPending; }
    // For a dialog whose capture boxes share one pending modifier: the key that follows a
    // modifier held in one box joins it also in another.
    void SetModifierPending(bool pending) { m_bModifierPending = pending; }
    // The UTF-8 bytes that keys text and codes take now.
    int CaptureBytes() const;

    // The name a key is shown with: the native key-sequence text of key alone, lower-cased
    // when the parameters say so; "|" becomes "\" (it would split the function string); a key
    // without a text is shown as "VK" and its virtual-key code.
    QString KeyName(int key, quint32 virtualKey) const;
    static bool IsModifierKey(int key);

    // A key press (key a Qt::Key) with its native codes. Returns whether it was taken: a press
    // without codes (both 0), beyond the combination limit or beyond the byte bound is not.
    bool KeyPressed(int key, quint32 virtualKey, quint32 scanCode);
    // A key release: a modifier released while pending ends its combination there.
    void KeyReleased(int key);
    // Special entry index (1 to the number of specials). Returns whether it was added.
    bool AddSpecial(int index);

    // Adds name to the keys text: after "," unless pending or the text is empty; "-1" only
    // removes a trailing "+".
    void AddKeyText(const QString& name, bool pending);

    // Empties keys text and codes; a pending modifier stays pending (it is still held).
    void Clear();
    // Removes the last combination from both; ends a pending modifier. Nothing when empty.
    void DeleteLast();
    // Takes keys text and codes of a stored string (already checked by its reader); nothing
    // pending afterwards.
    void Load(const QString& keysText, const QString& codes);

    // Where the last combination of a keys text starts. A "," or "+" is a key's name where a
    // key's name may stand (at the start of a combination or after a modifier's "+"), else a
    // separator; so "Ctrl+," and "a,," hold the key ",".
    static qsizetype LastCombinationStart(const QString& keysText);

signals:
    // Keys text or codes changed.
    void changed();

private:
    bool Append(const QString& codes, bool startsCombination, const QString& name, bool namePending);
    void SetKeysText(const QString& text);

    Parameters m_Parameters;
    QString m_KeysText;
    QString m_Codes;
    int m_Count = 0;
    bool m_bModifierPending = false;
};
