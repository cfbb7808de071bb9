#include "engine/action/FunctionString.h"

#include "engine/action/ActionCode.h"

#include <QStringList>

namespace {

constexpr int kKeystrokeFields = 4;
constexpr int kModifierFields = 3;
constexpr int kRunApplicationFields = 4;
constexpr int kRingKeystrokeFields = 6;
constexpr int kLabelFieldsAtLeast = 3;

// The fields of a function string when it has exactly count of them, its first field is
// expectedType (unless 0) and its last field is not empty.
std::optional<QStringList> fieldsOf(const QString& text, int count, int expectedType)
{
    const QStringList fields = text.split(QLatin1Char('|'));
    if (fields.size() != count || fields.last().isEmpty())
        return std::nullopt;
    if (expectedType != 0 && fields.first().toInt() != expectedType)
        return std::nullopt;
    return fields;
}

} // namespace

QList<KeyCombination> FunctionString::ParseKeyCodes(const QString& codes)
{
    QList<KeyCombination> combinations;
    for (const QString& combination : codes.split(QLatin1Char(','))) {
        KeyCombination keys;
        for (const QString& key : combination.split(QLatin1Char('+'))) {
            const QStringList parts = key.split(QLatin1Char(':'));
            if (parts.size() != 2)
                continue;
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
    for (const QString& code : f[2].split(QLatin1Char('+')))
        codes.append(qint16(code.toInt()));
    return Modifier{f[0].toInt(), f[1], f[2], codes};
}

std::optional<FunctionString::RunApplication> FunctionString::ParseRunApplication(const QString& text)
{
    const std::optional<QStringList> fields = fieldsOf(text, kRunApplicationFields, 0);
    if (!fields)
        return std::nullopt;
    const QStringList& f = *fields;
    return RunApplication{f[0].toInt(), f[2], f[3]};
}

std::optional<FunctionString::RingKeystroke> FunctionString::ParseRingKeystroke(const QString& text)
{
    const QStringList f = text.split(QLatin1Char('|'));
    if (f.size() != kRingKeystrokeFields)
        return std::nullopt;
    return RingKeystroke{f[0].toInt(), f[1], f[4], f[5]};
}

QStringList FunctionString::LabelFields(const QString& text)
{
    QStringList fields = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (fields.size() < kLabelFieldsAtLeast)
        return {};
    return fields;
}
