/*
 * Fills a dial menu with the entries for one mode, using language texts with English fallbacks.
 * The constructor adds both Disable and Enable, so SetEnabledState has to run before the menu is
 * shown. It removes one of them for good, so it suits one call per menu.
 */
#include "ui/remote/DialClickSeqSettiOptionMenuList.h"

#include "ui/language/LanguageText.h"

#include <QMenu>

namespace {

// "Rename" and "A" give: Rename "A".
QString withModeName(const QString& text, const QString& modeName)
{
    return text + QStringLiteral(" \"") + modeName + QLatin1Char('"');
}

} // namespace

DialClickSeqSettiOptionMenuList::DialClickSeqSettiOptionMenuList(const QString& modeName)
    : DialMenuList(QStringLiteral("RemoteCustomizeMenu"), kMenuMinimumWidth, QStringLiteral("RemoteOptionMenu."),
                   nullptr)
    , m_strModeName(modeName)
{
    CreateActionToMenu(RenameId, withModeName(LanguageText(QStringLiteral("RemoteOptionMenu.11"),
                                                           QStringLiteral("Rename")), modeName));
    CreateActionToMenu(DisableId, withModeName(LanguageText(QStringLiteral("RemoteOptionMenu.3"),
                                                            QStringLiteral("Disable")), modeName));
    Menu()->addSeparator();
    CreateActionToMenu(EnableId, withModeName(LanguageText(QStringLiteral("RemoteOptionMenu.5"),
                                                           QStringLiteral("Enable")), modeName));
    Menu()->addSeparator();
    CreateActionToMenu(ResetAllSetsId, LanguageText(QStringLiteral("RemoteOptionMenu.10"),
                                                    QStringLiteral("Reset All Sets to Defaults")));
}

void DialClickSeqSettiOptionMenuList::SetEnabledState(bool enabled)
{
    // Removes the entry that does not apply: true gives 2 * 1 + 3 = 5 (EnableId), false gives 3
    // (DisableId). This holds only while EnableId is DisableId + 2.
    RemoveEntry(short(2 * int(enabled) + DisableId));
}
