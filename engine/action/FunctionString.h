#pragma once

// The text forms of assigned functions (KEYFUNDATA::text), split into what CAction runs.
// Fields are separated by "|", empty fields are kept, comparisons are case-sensitive.
//
//   keystroke      "2|name|keys text|codes"  codes: combinations separated by ",", keys of a
//                                            combination by "+", each key "VK:SC" in decimal
//   modifier       "3|names|codes"           codes: numbers 1..9 separated by "+"
//   run application "6|1|name|path"
//   dial keystroke "4|name|x|x|codes -1|codes +1"  the codes as a keystroke's; the two
//                                            middle fields are the settings dialog's
//
// The executor's parsers (Parse*): a string with another number of fields, a first field that
// is not the expected number (the run-application string's is not checked) or an empty last
// field is malformed.
//
// The settings dialogs' readers (Read*) follow the stricter rule of every dialog: exactly the
// form's number of fields and its type, as text, in field 0; an empty last field is allowed (a
// dialog then shows what there is). Key codes must be well formed (IsKeyCodesText). The
// builders (Build) make the strings that both read back.

#include <QList>
#include <QStringList>
#include <QString>
#include <QtGlobal>

#include <optional>

// One key of a keystroke combination. A scan code whose high byte is not 0 (57373 for
// 0xE01D) marks an extended key; only its low byte is sent.
struct KeyStroke {
    quint32 virtualKey;
    quint16 scanCode;
    bool operator==(const KeyStroke&) const = default;
};

using KeyCombination = QList<KeyStroke>;

class FunctionString {
public:
    // The function types of field 0.
    static constexpr int KeystrokeType = 2;
    static constexpr int ModifierType = 3;
    static constexpr int DialKeystrokeType = 4;
    static constexpr int RunApplicationType = 6;
    // The bytes a function string may have: the text field of a KEYFUNDATA less its final 0.
    static constexpr int MaxTextBytes = 2559;
    // The longest shortcut name the dialogs let the user type, in characters.
    static constexpr int MaxNameLength = 24;

    // "2|name|keys text|codes".
    struct KeystrokeFunctionString {
        QString name;
        QString keysText;
        QString codes;
        bool operator==(const KeystrokeFunctionString&) const = default;
    };
    // "3|names|codes", the codes numbers joined by "+".
    struct ModifierFunctionString {
        QString names;
        QList<int> codes;
        bool operator==(const ModifierFunctionString&) const = default;
    };
    // "4|name|left keys text|right keys text|left codes|right codes".
    struct DialKeystrokeFunctionString {
        QString name;
        QString leftKeysText;
        QString rightKeysText;
        QString leftCodes;
        QString rightCodes;
        bool operator==(const DialKeystrokeFunctionString&) const = default;
    };
    // "6|1|name|path".
    struct RunAppFunctionString {
        QString name;
        QString path;
        bool operator==(const RunAppFunctionString&) const = default;
    };

    // The fields of a function string: split at "|" with empty fields kept.
    static QStringList SplitFields(const QString& text);

    // The dialogs' readers; nothing when the string does not have the form.
    static std::optional<KeystrokeFunctionString> ReadKeystroke(const QString& text);
    // Codes that are no number are skipped ("3|x|a+7" gives 7); no codes give an empty list.
    static std::optional<ModifierFunctionString> ReadModifier(const QString& text);
    static std::optional<DialKeystrokeFunctionString> ReadDialKeystroke(const QString& text);
    // Field 1 is not examined.
    static std::optional<RunAppFunctionString> ReadRunApplication(const QString& text);

    // The strings. A name, keys text or path holding "|" would break the form: the dialogs
    // never let one through, and the builders do not mend it.
    static QString Build(const KeystrokeFunctionString& function);
    static QString Build(const ModifierFunctionString& function);
    static QString Build(const DialKeystrokeFunctionString& function);
    static QString Build(const RunAppFunctionString& function);

    // Whether codes is empty or combinations joined by ",", each keys joined by "+", each key
    // "VK:SC" with both numbers decimal (VK an unsigned 32-bit number, SC 0 to 65535).
    static bool IsKeyCodesText(const QString& codes);
    // Whether text fits the text field of a KEYFUNDATA as UTF-8.
    static bool FitsFunctionText(const QString& text);

    // The name a function name is shown as: a name holding "*#" is a language key, shown as
    // the language text of "Custom." + name, or as the name itself when that text is empty.
    static QString CustomNameKey(const QString& name);
    // The name a keystroke without a name of its own is shown as: its keys text, cut to its
    // first 15 characters when it has 16 or more.
    static QString NameFromKeys(const QString& keysText);
    // The name a program is shown as: the file name of path (after its last "/", all of it
    // without one), cut before its last "." when it has one ("D:/Tools/Paint.Pro.exe" gives
    // "Paint.Pro").
    static QString RunAppName(const QString& path);

    struct Keystroke {
        int type;                           // the first field as a number
        QString name;
        QString codes;
        QList<KeyCombination> combinations; // in order
    };
    struct Modifier {
        int type;
        QString name;
        QString codes;
        QList<qint16> codeList;             // text that is not a number gives 0
    };
    struct RunApplication {
        int type;
        QString name;
        QString path;
    };

    static std::optional<Keystroke> ParseKeystroke(const QString& text);
    static std::optional<Modifier> ParseModifier(const QString& text);
    struct RingKeystroke {
        int type;                           // the first field as a number (4)
        QString name;
        QString minusCodes;                 // the codes of a dial step in direction -1
        QString plusCodes;                  // the codes of a dial step in direction +1
    };

    static std::optional<RunApplication> ParseRunApplication(const QString& text);
    // Exactly six fields; neither the first field nor the codes are checked.
    static std::optional<RingKeystroke> ParseRingKeystroke(const QString& text);

    // The fields of a function string as the key labels read them: split at "|" with empty
    // fields kept; an empty list when there are fewer than three.
    static QStringList LabelFields(const QString& text);

    // The combinations of a codes field. A key that does not split into exactly two parts at
    // ":" is skipped; the virtual key is read as an unsigned 32-bit number, the scan code as a
    // signed 32-bit number kept as its low 16 bits (text that is not a number gives 0).
    static QList<KeyCombination> ParseKeyCodes(const QString& codes);
};
