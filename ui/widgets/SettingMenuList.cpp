/*
 * Builds the settings menu from one table and reports a choice as text and id. The constructor
 * turns each row into an action kept in m_Actions under its id, and the lookup, the two methods
 * for the delete entry and the triggered slot all work on that array. A removed entry leaves a
 * null there, which they must allow for. An event filter on the menu adjusts its place when it is
 * shown.
 */
#include "ui/widgets/SettingMenuList.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/MenuRightEdge.h"

#include <QAction>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QVariant>

#include <algorithm>

namespace {

struct EntryText {
    int id;
    const char* key;
    const char* text;
    bool separatorAfter;
};

// The entries in menu order.
const EntryText kEntries[] = {
    { SettingMenuList::DeleteApp, "SettingMenu.1", "Delete Selected Application", true },
    { SettingMenuList::ExportSettings, "SettingMenu.2", "Export User Settings", false },
    { SettingMenuList::ImportSettings, "SettingMenu.3", "Import User Settings", true },
    { SettingMenuList::ResetAll, "SettingMenu.4", "Reset All to Default", true },
    { SettingMenuList::PairDevice, "SettingMenu.5", "Pair Device to Dongle", true },
    { SettingMenuList::Diagnostics, "SettingMenu.6", "Diagnostics", false },
};

} // namespace

SettingMenuList::SettingMenuList(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* view = new QListView(this);
    m_pMenu = new QMenu(view);
    m_pMenu->setObjectName(QStringLiteral("SettingMenu"));
    m_pMenu->setMinimumWidth(kMenuMinimumWidth);
    for (const EntryText& entry : kEntries) {
        // The parent is this object, not the menu, so taking an action out of the menu does not
        // delete it.
        auto* action = new QAction(LanguageText(QLatin1String(entry.key), QLatin1String(entry.text)), this);
        action->setData(entry.id);
        // The id is also the array index: a new row needs its own id below EntryCount.
        m_Actions[size_t(entry.id)] = action;
        m_pMenu->addAction(action);
        if (entry.separatorAfter) {
            QAction* separator = m_pMenu->addSeparator();
            if (entry.id == DeleteApp)
                m_pDeleteAppSeparator = separator;
        }
    }
    connect(m_pMenu, &QMenu::triggered, this, &SettingMenuList::OnActionKeyStoke);
    m_pMenu->installEventFilter(this);
}

QAction* SettingMenuList::EntryAction(int id) const
{
    return id >= 0 && id < EntryCount ? m_Actions[size_t(id)] : nullptr;
}

// Works one way: false does not enable the entry again.
void SettingMenuList::DisableDeleteApp(bool disable)
{
    if (disable && m_Actions[DeleteApp])
        m_Actions[DeleteApp]->setEnabled(false);
}

void SettingMenuList::RemoveDeleteApp(bool remove)
{
    if (!remove || !m_Actions[DeleteApp])
        return;
    // Both actions leave the menu before they are deleted. The nulls set below make a second call
    // return at the check above and EntryAction(DeleteApp) give null.
    m_pMenu->removeAction(m_pDeleteAppSeparator);
    m_pMenu->removeAction(m_Actions[DeleteApp]);
    delete m_pDeleteAppSeparator;
    m_pDeleteAppSeparator = nullptr;
    delete m_Actions[DeleteApp];
    m_Actions[DeleteApp] = nullptr;
}

// The null test matters after RemoveDeleteApp: a null action would otherwise match the emptied
// place in m_Actions.
void SettingMenuList::OnActionKeyStoke(QAction* action)
{
    // By the action, not its text: a language file may give two entries the same text.
    if (action && std::find(m_Actions.cbegin(), m_Actions.cend(), action) != m_Actions.cend())
        emit MenuSelected(action->text(), action->data().toInt());
}

bool SettingMenuList::eventFilter(QObject* target, QEvent* event)
{
    if (target != m_pMenu || event->type() != QEvent::Show)
        return QWidget::eventFilter(target, event);
    KeepMenuRightEdge(m_pMenu, kMenuMinimumWidth);
    // The menu handles its Show event itself.
    return false;
}
