/*
 * Works out the two lines of text that describe an assignment. ForAssignment starts from the menu
 * name with an empty second line and replaces parts of it when the string parses for its function,
 * so a failed parse falls back to that start value. ModifierNames supplies the joined names for
 * the modifier case.
 */
#include "ui/functions/KeyComboxLabels.h"

#include "engine/action/FunctionString.h"
#include "ui/functions/FunctionMenuLayout.h"
#include "ui/language/LanguageText.h"

#include <QList>

QString KeyComboxLabels::ModifierNames(const QList<int>& codes)
{
    QString names;
    for (int code : codes) {
        const QString name = LanguageText(FunctionMenuLayout::ModifierKey(code), QString());
        if (name.isEmpty())
            continue;
        // Tests the names gathered so far, not the position, so a skipped code leaves no stray
        // "+": if the middle one of three has no text, the result is first+third.
        if (!names.isEmpty())
            names += QLatin1Char('+');
        names += name;
    }
    return names;
}

KeyComboxLabels::Lines KeyComboxLabels::ForAssignment(short id, const QString& text, const QString& menuName)
{
    Lines lines{ menuName, QString() };
    if (text.isEmpty())
        return lines;
    switch (id) {
    case FunctionMenuLayout::KeystrokeId:
        if (const auto keystroke = FunctionString::ReadKeystroke(text)) {
            lines.first = FunctionString::CustomNameKey(keystroke->name);
            if (lines.first.isEmpty())
                lines.first = FunctionString::NameFromKeys(keystroke->keysText);
            lines.second = keystroke->keysText;
        }
        break;
    case FunctionMenuLayout::ModifierId:
        if (const auto modifier = FunctionString::ReadModifier(text); modifier && !modifier->codes.isEmpty()) {
            const QString names = ModifierNames(modifier->codes);
            if (!names.isEmpty())
                lines = { names, names };
        }
        break;
    case FunctionMenuLayout::RunApplicationId:
        // A path without "/" leaves the second line empty.
        if (const auto program = FunctionString::ReadRunApplication(text);
            program && program->path.contains(QLatin1Char('/')))
            lines.second = FunctionString::RunAppName(program->path);
        break;
    default:
        break;
    }
    return lines;
}
