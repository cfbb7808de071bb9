/*
 * Turns key presses, releases and special entries into two parallel strings, the text shown and
 * the codes behind it, plus a count of combinations. KeyPressed and AddSpecial decide whether the
 * input starts a combination or joins a pending modifier, then hand both pieces to Append, which
 * commits or refuses them together. KeyReleased touches just the text and the pending flag.
 * DeleteLast cuts one combination from each string, so the two must stay in step; Load replaces
 * both and recounts.
 */
#include "ui/functions/KeyCaptureModel.h"

#include "engine/action/FunctionString.h"

#include <QKeySequence>

#include <array>

namespace {

const QLatin1Char kCombinationSeparator(',');
const QLatin1Char kKeySeparator('+');
// The name AddKeyText takes as "remove the trailing +".
const QLatin1String kRemoveTrailingPlus("-1");
// "2|" + name + "|" + keys text + "|" + codes: the bytes besides name, keys text and codes.
constexpr int kKeystrokeSeparatorBytes = 4;
// The most bytes one character of the name can take in UTF-8.
constexpr int kMaxBytesPerCharacter = 4;

struct ModifierName {
    int key;
    QLatin1String name;
};
// The "+" is part of each name, so modifierAt matches "Ctrl+" but not a lone "Ctrl", which is then
// read as an ordinary key name.
const std::array<ModifierName, 4> kModifierNames{ {
    { Qt::Key_Shift, QLatin1String("Shift+") },
    { Qt::Key_Control, QLatin1String("Ctrl+") },
    { Qt::Key_Meta, QLatin1String("Win+") },
    { Qt::Key_Alt, QLatin1String("Alt+") },
} };

QLatin1String modifierName(int key)
{
    for (const ModifierName& m : kModifierNames) {
        if (m.key == key)
            return m.name;
    }
    return {};
}

// The modifier name that text holds at position i, with its "+"; empty when none.
QLatin1String modifierAt(const QString& text, qsizetype i)
{
    for (const ModifierName& m : kModifierNames) {
        if (QStringView(text).mid(i).startsWith(m.name))
            return m.name;
    }
    return {};
}

int utf8Bytes(const QString& text)
{
    return int(text.toUtf8().size());
}

// The keys text after AddKeyText(name, pending).
QString textAfter(const QString& text, const QString& name, bool pending)
{
    // The marker is tested first, so pending has no effect on it: "Ctrl+" becomes "Ctrl", and a
    // text without a trailing "+" comes back as it is.
    if (name == kRemoveTrailingPlus)
        return text.endsWith(kKeySeparator) ? text.chopped(1) : text;
    // "a" and "b" give "a,b"; with a modifier pending, "Ctrl+" and "c" give "Ctrl+c" because the
    // "+" is already there.
    if (!pending && !text.isEmpty())
        return text + kCombinationSeparator + name;
    return text + name;
}

} // namespace

QList<KeyCaptureModel::SpecialEntry> KeyCaptureModel::KeystrokeSpecials()
{
    return {
        { QStringLiteral("Alt+Tab"), QStringLiteral("Alt+Tab"), QStringLiteral("164:56+9:15") },
        { QStringLiteral("Alt+Space"), QStringLiteral("Alt+Space"), QStringLiteral("164:56+32:57") },
        { QStringLiteral("Alt+Shift+Tab"), QStringLiteral("Alt+Shift+Tab"), QStringLiteral("164:56+160:42+9:15") },
        { QStringLiteral("Print Screen"), QStringLiteral("Print Screen"), QStringLiteral("44:84") },
        { QStringLiteral("Alt+Print Screen"), QStringLiteral("Alt+Print Screen"), QStringLiteral("164:56+44:84") },
        { QStringLiteral("Windows Key"), QStringLiteral("Win"), QStringLiteral("91:91") },
        { QStringLiteral("MouseWheelUp"), QStringLiteral("MouseWheelUp"), QStringLiteral("4368:1") },
        { QStringLiteral("MouseWheelDown"), QStringLiteral("MouseWheelDown"), QStringLiteral("4369:1") },
    };
}

KeyCaptureModel::Parameters KeyCaptureModel::KeystrokeParameters()
{
    Parameters parameters;
    parameters.specials = KeystrokeSpecials();
    return parameters;
}

int KeyCaptureModel::KeystrokeCaptureBytes()
{
    // Reserves room for the longest name up front, so the capture bound does not depend on the
    // name typed.
    return FunctionString::MaxTextBytes - kKeystrokeSeparatorBytes
         - FunctionString::MaxNameLength * kMaxBytesPerCharacter;
}

KeyCaptureModel::KeyCaptureModel(Parameters parameters, QObject* parent)
    : QObject(parent)
    , m_Parameters(std::move(parameters))
{
}

int KeyCaptureModel::CaptureBytes() const
{
    return utf8Bytes(m_KeysText) + utf8Bytes(m_Codes);
}

bool KeyCaptureModel::IsModifierKey(int key)
{
    return !modifierName(key).isEmpty();
}

QString KeyCaptureModel::KeyName(int key, quint32 virtualKey) const
{
    QString name;
    if (key != 0 && key != Qt::Key_unknown)
        name = QKeySequence(key).toString(QKeySequence::NativeText);
    // The fallback comes before lower-casing, so virtual key 255 without a text is shown as
    // "vk255" when lowerCaseNames is set.
    if (name.isEmpty())
        name = QStringLiteral("VK%1").arg(virtualKey);
    if (m_Parameters.lowerCaseNames)
        name = name.toLower();
    if (name == QLatin1String("|"))
        name = QStringLiteral("\\");
    return name;
}

bool KeyCaptureModel::KeyPressed(int key, quint32 virtualKey, quint32 scanCode)
{
    if (virtualKey == 0 && scanCode == 0)
        return false;
    // A pending modifier whose codes were cleared has no combination left to join.
    const bool starts = !m_bModifierPending || m_Codes.isEmpty();
    // The limit applies to starting a combination: with 255 already counted, a key that joins a
    // pending modifier is still taken.
    if (starts && m_Count >= m_Parameters.maxCombinations)
        return false;
    const bool modifier = IsModifierKey(key);
    // Modifier names come straight from the table and keep their capitals, whatever lowerCaseNames
    // says.
    const QString name = modifier ? QString(modifierName(key)) : KeyName(key, virtualKey);
    const QString pair = QString::number(virtualKey) + QLatin1Char(':') + QString::number(scanCode);
    if (!Append(pair, starts, name, m_bModifierPending))
        return false;
    // Set after Append has succeeded, so a refused press leaves the state as it was. A second
    // modifier keeps the combination open: Ctrl then Shift gives "Ctrl+Shift+" and counts once.
    m_bModifierPending = modifier;
    return true;
}

// The codes need no change here, since they hold no trailing separator. After "Ctrl+c" the flag is
// already false, so releasing Ctrl does nothing.
void KeyCaptureModel::KeyReleased(int key)
{
    if (!IsModifierKey(key) || !m_bModifierPending)
        return;
    m_bModifierPending = false;
    AddKeyText(kRemoveTrailingPlus, false);
}

bool KeyCaptureModel::AddSpecial(int index)
{
    if (index < 1 || index > m_Parameters.specials.size())
        return false;
    const SpecialEntry& entry = m_Parameters.specials.at(index - 1);
    const bool starts = !m_bModifierPending || m_Codes.isEmpty();
    // With specialStartBelow at 20, an entry may start the 20th combination (m_Count is 19) but
    // not the 21st. One that joins a pending modifier is not held to this limit.
    if (starts && m_Count >= m_Parameters.specialStartBelow)
        return false;
    if (!Append(entry.codes, starts, entry.keysText, m_bModifierPending))
        return false;
    m_bModifierPending = false;
    return true;
}

// Builds both new strings before touching a member, so a refusal leaves text, codes and count
// unchanged and sends no signal. startsCombination picks the codes' separator and namePending the
// text's; they part ways when a modifier is pending but the codes are empty.
bool KeyCaptureModel::Append(const QString& codes, bool startsCombination, const QString& name, bool namePending)
{
    // Empty codes take no separator. Joining "67:46" to "17:29" gives "17:29+67:46"; starting a
    // new combination gives "17:29,67:46".
    const QString newCodes = m_Codes.isEmpty()
        ? codes
        : m_Codes + (startsCombination ? QChar(kCombinationSeparator) : QChar(kKeySeparator)) + codes;
    const QString newText = textAfter(m_KeysText, name, namePending);
    // Measures the complete new strings in UTF-8 bytes, not characters; a total equal to the bound
    // still fits.
    if (utf8Bytes(newText) + utf8Bytes(newCodes) > m_Parameters.maxCaptureBytes)
        return false;
    m_Codes = newCodes;
    if (startsCombination)
        ++m_Count;
    m_KeysText = newText;
    emit changed();
    return true;
}

// Changes the text alone: codes and count stay, and the byte bound is not tested.
void KeyCaptureModel::AddKeyText(const QString& name, bool pending)
{
    SetKeysText(textAfter(m_KeysText, name, pending));
}

void KeyCaptureModel::SetKeysText(const QString& text)
{
    if (text == m_KeysText)
        return;
    m_KeysText = text;
    emit changed();
}

void KeyCaptureModel::Clear()
{
    m_Codes.clear();
    m_KeysText.clear();
    // With the codes empty and the count at 0, the next key counts as a new combination even while
    // a modifier is still pending.
    m_Count = 0;
    emit changed();
}

void KeyCaptureModel::DeleteLast()
{
    if (m_KeysText.isEmpty())
        return;
    const qsizetype start = LastCombinationStart(m_KeysText);
    // start - 1 also drops the separating comma: for "a,b" start is 2 and "a" remains.
    m_KeysText = start > 0 ? m_KeysText.left(start - 1) : QString();
    // The last comma can be searched for directly because codes hold numbers; the text needs
    // LastCombinationStart, since there a comma may be a key.
    const qsizetype comma = m_Codes.lastIndexOf(kCombinationSeparator);
    m_Codes = comma > 0 ? m_Codes.left(comma) : QString();
    m_Count = std::max(0, m_Count - 1);
    m_bModifierPending = false;
    emit changed();
}

void KeyCaptureModel::Load(const QString& keysText, const QString& codes)
{
    m_KeysText = keysText;
    m_Codes = codes;
    // Commas plus one: "65:30,66:48" counts 2. The limits in m_Parameters are not applied to
    // loaded strings.
    m_Count = codes.isEmpty() ? 0 : int(codes.count(kCombinationSeparator)) + 1;
    m_bModifierPending = false;
    emit changed();
}

// Scans from the front, since whether a "," is a key or a separator depends on what precedes it.
// For "Ctrl+,,a" the modifier moves i to 5, the key "," to 6, the separator to 7, and 7 is
// returned. Every pass moves i forward, so the loop ends.
qsizetype KeyCaptureModel::LastCombinationStart(const QString& keysText)
{
    qsizetype lastStart = 0;
    qsizetype i = 0;
    const qsizetype n = keysText.size();
    while (i < n) {
        const QLatin1String modifier = modifierAt(keysText, i);
        if (!modifier.isEmpty()) {
            i += modifier.size();
            continue;
        }
        // A key's name: a "," or "+" standing here is the name's first character.
        if (keysText.at(i) == kCombinationSeparator || keysText.at(i) == kKeySeparator)
            ++i;
        while (i < n && keysText.at(i) != kCombinationSeparator)
            ++i;
        if (i < n) {
            ++i;
            lastStart = i;
        }
    }
    return lastStart;
}
