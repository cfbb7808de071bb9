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
    bool separatorBefore;
};

// The entries built so far, in menu order.
const EntryText kEntries[] = {
    { SettingMenuList::ExportSettings, "SettingMenu.2", "Export User Settings", false },
    { SettingMenuList::ImportSettings, "SettingMenu.3", "Import User Settings", false },
    { SettingMenuList::ResetAll, "SettingMenu.4", "Reset All to Default", true },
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
        if (entry.separatorBefore)
            m_pMenu->addSeparator();
        auto* action = new QAction(LanguageText(QLatin1String(entry.key), QLatin1String(entry.text)), this);
        action->setData(entry.id);
        m_Actions[size_t(entry.id)] = action;
        m_pMenu->addAction(action);
    }
    connect(m_pMenu, &QMenu::triggered, this, &SettingMenuList::OnActionKeyStoke);
    m_pMenu->installEventFilter(this);
}

QAction* SettingMenuList::EntryAction(int id) const
{
    return id >= 0 && id < EntryCount ? m_Actions[size_t(id)] : nullptr;
}

void SettingMenuList::OnActionKeyStoke(QAction* action)
{
    if (std::find(m_Actions.cbegin(), m_Actions.cend(), action) != m_Actions.cend())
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
