/*
 * Turns a stored key function into its label. Keystrokes, modifiers and programs carry text in
 * their function string, with a second choice when the preferred one is empty; other functions are
 * looked up by action number.
 */
#include "engine/devices/RemoteKeyLabel.h"

#include "engine/action/ActionCode.h"
#include "engine/action/FunctionString.h"
#include "engine/devices/IniSettingsFiles.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"

#include <QStringList>

namespace {

QString ModifierNames(const QString& codes)
{
    QStringList names;
    for (const QString& code : codes.split(QLatin1Char('+'))) {
        // Codes "1+2" look up "Actions.301" and "Actions.302"; a code without a name is left out,
        // so no stray "+" appears.
        const QString name = IniSettingsFiles::languageValue(
            QStringLiteral("Actions.") + QString::number(code.toInt() + ActionCode::ModifierBase));
        if (!name.isEmpty())
            names << name;
    }
    return names.join(QLatin1Char('+'));
}

} // namespace

QString RemoteKeyLabel::Of(const KEYFUNDATA& function)
{
    const int action = function.Actid;
    if (action != FunctionGroup::Keystroke && action != FunctionGroup::Modifier
        && action != ActionCode::RunApplication)
        return IniSettingsFiles::languageValue(QStringLiteral("Actions_break.") + QString::number(action));
    // keystroke "2|name|keys text|codes", modifiers "3|names|codes", program "6|1|name|path".
    const QStringList fields = FunctionString::LabelFields(RecordText(function.text));
    // The indexing of fields 1 and 2 below relies on a non-empty list having at least three
    // fields.
    if (fields.isEmpty())
        return {};
    switch (action) {
    case FunctionGroup::Keystroke:
        return fields[1].isEmpty() ? fields[2] : fields[1];
    case FunctionGroup::Modifier: {
        const QString names = ModifierNames(fields[2]);
        return names.isEmpty() ? fields[1] : names;
    }
    default:
        // value(3) gives an empty string when there is no fourth field, where an index would be
        // out of range.
        return fields[2].isEmpty() ? FunctionString::RunAppName(fields.value(3)) : fields[2];
    }
}
