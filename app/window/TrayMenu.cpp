/*
 * Builds the two entries in display order and turns each one's triggered signal into the menu's
 * own signal.
 */
#include "app/window/TrayMenu.h"

#include "ui/language/LanguageText.h"

#include <QIcon>

TrayMenu::TrayMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("TrayMenu"));
    m_pShow = addAction(QIcon(QStringLiteral(":/image/Res/show.png")),
                        LanguageText(QStringLiteral("Tray.show"), QStringLiteral("Show")));
    m_pExit = addAction(QIcon(QStringLiteral(":/image/Res/close.png")),
                        LanguageText(QStringLiteral("Tray.exit"), QStringLiteral("Exit")));
    // The lambda drops triggered's checked flag; with this as context, the connection ends with
    // the menu.
    connect(m_pShow, &QAction::triggered, this, [this](bool) { emit showAction(); });
    connect(m_pExit, &QAction::triggered, this, [this](bool) { emit quitAction(); });
}
