/*
 * Fills the menu with its entries in display order, which is not the order of the ids: Zoom (2)
 * stands above Scroll (1), so an entry is identified by its id and not by its position. The number
 * in each text key equals the entry's id.
 */
#include "ui/remote/ZoomComboList.h"

#include "ui/language/LanguageText.h"

#include <QMenu>

ZoomComboList::ZoomComboList(QWidget* parent)
    : DialMenuList(QStringLiteral("ZoomComboListMenu"), kMenuMinimumWidth, QStringLiteral("RemoteRing."), parent)
{
    CreateActionToMenu(ZoomId, LanguageText(QStringLiteral("RemoteRing.2"), QStringLiteral("Zoom")));
    CreateActionToMenu(ScrollId, LanguageText(QStringLiteral("RemoteRing.1"), QStringLiteral("Scroll")));
    CreateActionToMenu(RotateId, LanguageText(QStringLiteral("RemoteRing.3"), QStringLiteral("Rotate")));
    CreateActionToMenu(KeystrokeId, LanguageText(QStringLiteral("RemoteRing.4"), QStringLiteral("Keystroke...")));
    CreateActionToMenu(DisableId, LanguageText(QStringLiteral("RemoteRing.5"), QStringLiteral("Disable")));
    Menu()->addSeparator();
    CreateActionToMenu(ResetId, LanguageText(QStringLiteral("RemoteRing.6"), QStringLiteral("Reset to Default")));
}
