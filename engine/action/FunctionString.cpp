/*
 * Converts between function strings, whose fields are separated by '|', and the structs the
 * program works with. The Read functions go through formFields, which compares the type as exact
 * text, and those for keystrokes also check the key codes; Build writes the layout they take. The
 * Parse functions are more lenient about numbers, but those going through fieldsOf refuse an empty
 * last field. Nothing escapes a '|' inside a name or path, so such a text changes the field count
 * and is refused when read back.
 */
#include "engine/action/FunctionString.h"

#include "engine/action/ActionCode.h"
#include "engine/devices/IniSettingsFiles.h"

#include <QStringList>

namespace {

constexpr int kKeystrokeFields = 4;
constexpr int kModifierFields = 3;
constexpr int kRunApplicationFields = 4;
constexpr int kRingKeystrokeFields = 6;
constexpr int kLabelFieldsAtLeast = 3;
constexpr int kDialKeystrokeFields = 6;
// A name from keys is cut to this many characters when it has more.
constexpr int kNameFromKeysLength = 15;
constexpr quint32 kMaxScanCode = 0xFFFF;
const QLatin1String kRunApplicationMarker("1");
const QLatin1String kCustomNameMark("*#");
const QLatin1String kCustomNameContext("Custom.");

// The fields of a function string when it has exactly count of them, its first field is
// expectedType (unless 0) and its last field is not empty.
std::optional<QStringList> fieldsOf(const QString& text, int count, int expectedType)
{
    const QStringList fields = FunctionString::SplitFields(text);
    // The count is compared first, so last() is reached with a list known to have its expected
    // fields.
    if (fields.size() != count || fields.last().isEmpty())
        return std::nullopt;
    // The type is compared as a number, so "07" matches 7; text that is no number becomes 0 and
    // fails here.
    if (expectedType != 0 && fields.first().toInt() != expectedType)
        return std::nullopt;
    return fields;
}

// The fields of a function string of the dialogs' form: exactly count fields, field 0 the
// type as text.
std::optional<QStringList> formFields(const QString& text, int count, int type)
{
    QStringList fields = FunctionString::SplitFields(text);
    // The type must match as text, so "07" does not pass for 7. Empty fields are allowed, the last
    // one included.
    if (fields.size() != count || fields.first() != QString::number(type))
        return std::nullopt;
    return fields;
}

// The digit check comes first because toUInt alone would also take a sign, as in "+5". A number
// too large for 32 bits clears ok; with a max of 65535, "65536" is refused.
bool isDecimal(const QString& text, quint32 max)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const quint32 value = text.toUInt(&ok);
    return ok && value <= max;
}

QString joined(int type, const QStringList& fields)
{
    return QString::number(type) + QLatin1Char('|') + fields.join(QLatin1Char('|'));
}

} // namespace

// Empty parts are kept so that fields hold their positions: "a||b" gives three fields, and an
// empty text gives one empty field.
QStringList FunctionString::SplitFields(const QString& text)
{
    return text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
}

// Commas separate combinations, '+' separates keys, and each key is two decimal numbers joined by
// ':'. "17:29+67:46,13:28" passes; "17:29+" fails because the empty part after '+' has no ':'. An
// empty text passes and means no codes.
bool FunctionString::IsKeyCodesText(const QString& codes)
{
    if (codes.isEmpty())
        return true;
    for (const QString& combination : codes.split(QLatin1Char(','))) {
        for (const QString& key : combination.split(QLatin1Char('+'))) {
            const QStringList parts = key.split(QLatin1Char(':'));
            if (parts.size() != 2 || !isDecimal(parts[0], 0xFFFFFFFFu) || !isDecimal(parts[1], kMaxScanCode))
                return false;
        }
    }
    return true;
}

// Measures UTF-8 bytes, not characters, so an accented letter counts as two or more; a text of
// exactly MaxTextBytes fits.
bool FunctionString::FitsFunctionText(const QString& text)
{
    return text.toUtf8().size() <= MaxTextBytes;
}

std::optional<FunctionString::KeystrokeFunctionString> FunctionString::ReadKeystroke(const QString& text)
{
    const std::optional<QStringList> f = formFields(text, kKeystrokeFields, KeystrokeType);
    if (!f || !IsKeyCodesText(f->at(3)))
        return std::nullopt;
    return KeystrokeFunctionString{f->at(1), f->at(2), f->at(3)};
}

std::optional<FunctionString::ModifierFunctionString> FunctionString::ReadModifier(const QString& text)
{
    const std::optional<QStringList> f = formFields(text, kModifierFields, ModifierType);
    if (!f)
        return std::nullopt;
    ModifierFunctionString function{f->at(1), {}};
    // Parts that are not numbers are dropped rather than failing the read: "17+x+18" gives 17 and
    // 18, and building the string again loses the "x".
    for (const QString& code : f->at(2).split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = code.toInt(&ok);
        if (ok)
            function.codes.append(value);
    }
    return function;
}

std::optional<FunctionString::DialKeystrokeFunctionString> FunctionString::ReadDialKeystroke(const QString& text)
{
    const std::optional<QStringList> f = formFields(text, kDialKeystrokeFields, DialKeystrokeType);
    if (!f || !IsKeyCodesText(f->at(4)) || !IsKeyCodesText(f->at(5)))
        return std::nullopt;
    return DialKeystrokeFunctionString{f->at(1), f->at(2), f->at(3), f->at(4), f->at(5)};
}

std::optional<FunctionString::RunAppFunctionString> FunctionString::ReadRunApplication(const QString& text)
{
    const std::optional<QStringList> f = formFields(text, kRunApplicationFields, RunApplicationType);
    if (!f)
        return std::nullopt;
    // Field 1 is neither checked nor returned; Build puts the fixed marker there again.
    return RunAppFunctionString{f->at(2), f->at(3)};
}

QString FunctionString::Build(const KeystrokeFunctionString& function)
{
    return joined(KeystrokeType, {function.name, function.keysText, function.codes});
}

QString FunctionString::Build(const ModifierFunctionString& function)
{
    // An empty list leaves the last field empty. ReadModifier accepts such a string, while
    // ParseModifier refuses it.
    QStringList codes;
    for (int code : function.codes)
        codes.append(QString::number(code));
    return joined(ModifierType, {function.names, codes.join(QLatin1Char('+'))});
}

QString FunctionString::Build(const DialKeystrokeFunctionString& function)
{
    return joined(DialKeystrokeType, {function.name, function.leftKeysText, function.rightKeysText,
                                      function.leftCodes, function.rightCodes});
}

QString FunctionString::Build(const RunAppFunctionString& function)
{
    return joined(RunApplicationType, {kRunApplicationMarker, function.name, function.path});
}

QString FunctionString::CustomNameKey(const QString& name)
{
    // Names without the mark skip the language lookup and come back unchanged.
    if (!name.contains(kCustomNameMark))
        return name;
    const QString custom = IniSettingsFiles::languageValue(kCustomNameContext + name);
    // With no text found for the key, the name itself is returned, mark included.
    return custom.isEmpty() ? name : custom;
}

QString FunctionString::NameFromKeys(const QString& keysText)
{
    return keysText.size() > kNameFromKeysLength ? keysText.left(kNameFromKeysLength) : keysText;
}

QString FunctionString::RunAppName(const QString& path)
{
    // Without a '/', lastIndexOf gives -1 and the whole text is kept. Backslashes do not separate.
    // "/opt/paint.v2.exe" becomes "paint.v2", since the cut is at the last dot.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

// Unlike IsKeyCodesText, this refuses nothing: a key without exactly two parts is skipped, yet its
// combination is still appended. An empty text therefore gives one empty combination, not an empty
// list.
QList<KeyCombination> FunctionString::ParseKeyCodes(const QString& codes)
{
    QList<KeyCombination> combinations;
    for (const QString& combination : codes.split(QLatin1Char(','))) {
        KeyCombination keys;
        for (const QString& key : combination.split(QLatin1Char('+'))) {
            const QStringList parts = key.split(QLatin1Char(':'));
            if (parts.size() != 2)
                continue;
            // Text that is no number becomes 0, and the second number keeps its low 16 bits, so
            // 65537 turns into 1.
            keys.append(KeyStroke{parts[0].toUInt(), quint16(parts[1].toInt())});
        }
        combinations.append(keys);
    }
    return combinations;
}

std::optional<FunctionString::Keystroke> FunctionString::ParseKeystroke(const QString& text)
{
    const std::optional<QStringList> fields = fieldsOf(text, kKeystrokeFields, FunctionGroup::Keystroke);
    if (!fields)
        return std::nullopt;
    const QStringList& f = *fields;
    return Keystroke{f[0].toInt(), f[1], f[3], ParseKeyCodes(f[3])};
}

std::optional<FunctionString::Modifier> FunctionString::ParseModifier(const QString& text)
{
    const std::optional<QStringList> fields = fieldsOf(text, kModifierFields, FunctionGroup::Modifier);
    if (!fields)
        return std::nullopt;
    const QStringList& f = *fields;
    QList<qint16> codes;
    // Empty parts are not skipped here as they are in ReadModifier: "17++18" gives 17, 0, 18.
    for (const QString& code : f[2].split(QLatin1Char('+')))
        codes.append(qint16(code.toInt()));
    return Modifier{f[0].toInt(), f[1], f[2], codes};
}

std::optional<FunctionString::RunApplication> FunctionString::ParseRunApplication(const QString& text)
{
    // The 0 switches the type check off, so any four fields with a non-empty last one pass; the
    // caller has to look at the type in the result.
    const std::optional<QStringList> fields = fieldsOf(text, kRunApplicationFields, 0);
    if (!fields)
        return std::nullopt;
    const QStringList& f = *fields;
    return RunApplication{f[0].toInt(), f[2], f[3]};
}

std::optional<FunctionString::RingKeystroke> FunctionString::ParseRingKeystroke(const QString& text)
{
    const QStringList f = SplitFields(text);
    if (f.size() != kRingKeystrokeFields)
        return std::nullopt;
    // Fields 2 and 3 are left out, and neither the type nor the codes are checked, so the caller
    // gets them as they stand.
    return RingKeystroke{f[0].toInt(), f[1], f[4], f[5]};
}

QStringList FunctionString::LabelFields(const QString& text)
{
    QStringList fields = SplitFields(text);
    // Too few fields give an empty list, which a caller must test before indexing.
    if (fields.size() < kLabelFieldsAtLeast)
        return {};
    return fields;
}
