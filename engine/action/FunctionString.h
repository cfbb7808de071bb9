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
// A string with another number of fields, a first field that is not the expected number
// (the run-application string's is not checked) or an empty last field is malformed.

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
