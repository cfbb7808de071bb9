/*
 * Builds a popup menu with a single entry and turns the QAction that the menu triggers into a
 * signal carrying that entry's text and numeric id.
 */
#include "ui/home/HomeItemCustomizeMunulist.h"

#include "ui/language/LanguageText.h"

#include <QAction>
#include <QListView>
#include <QMenu>

HomeItemCustomizeMunulist::HomeItemCustomizeMunulist(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* view = new QListView(this);
    m_pMenu = new QMenu(view);
    m_pMenu->setObjectName(QStringLiteral("HomeCustomizeMenu"));
    m_pMenu->setMinimumWidth(kMenuMinimumWidth);
    auto* action = new QAction(
        LanguageText(QStringLiteral("EditDeviceName.title"), QStringLiteral("Edit Device Name")), this);
    m_pMenu->addAction(action);
    m_Entries.append({action, EditDeviceName, 1, m_pMenu});
    connect(m_pMenu, &QMenu::triggered, this, &HomeItemCustomizeMunulist::OnActionKeyStoke);
}

void HomeItemCustomizeMunulist::OnActionKeyStoke(QAction* action)
{
    if (!action)
        return;
    // Entries are matched by visible text, not by pointer, so two entries with the same text would
    // both report the id of the first. An action whose text is not in the list emits nothing.
    for (const Entry& entry : std::as_const(m_Entries)) {
        if (entry.action->text() == action->text()) {
            emit MenuSelected(entry.action->text(), entry.id);
            return;
        }
    }
}
