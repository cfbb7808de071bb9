/*
 * Pairs each menu action with a short id in a table and reports a choice by finding the triggered
 * action there. Entries must go in and out through CreateActionToMenu and RemoveEntry, which keep
 * the table and the QMenu in step.
 */
#include "ui/remote/DialMenuList.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/MenuRightEdge.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QListView>
#include <QMenu>

DialMenuList::DialMenuList(const QString& menuName, int minimumWidth, const QString& keyPrefix, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_pListView(new QListView(this))
    , m_strKeyPrefix(keyPrefix)
    , m_iMinimumWidth(minimumWidth)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_pMenu = new QMenu(m_pListView);
    m_pMenu->setObjectName(menuName);
    m_pMenu->setMinimumWidth(minimumWidth);
    connect(m_pMenu, &QMenu::triggered, this, &DialMenuList::OnActionKeyStoke);
    // Lets eventFilter see the menu's show event.
    m_pMenu->installEventFilter(this);
}

DialMenuList::~DialMenuList() = default;

void DialMenuList::CreateActionToMenu(short iAction, const QString& strText)
{
    // With the prefix "RemoteOptionMenu." and id 10, an empty text looks up "RemoteOptionMenu.10".
    const QString text = strText.isEmpty() ? LanguageText(m_strKeyPrefix + QString::number(iAction), QString())
                                           : strText;
    auto* action = new QAction(text, this);
    action->setData(int(iAction));
    m_Items.append({ action, iAction });
    m_pMenu->addAction(action);
}

// Removes the first entry with this id; an unknown id changes nothing.
void DialMenuList::RemoveEntry(short id)
{
    for (qsizetype i = 0; i < m_Items.size(); ++i) {
        if (m_Items.at(i).id != id)
            continue;
        QAction* action = m_Items.takeAt(i).action;
        m_pMenu->removeAction(action);
        // The action belongs to this widget, not to the menu, so removeAction alone would leave it
        // alive.
        delete action;
        return;
    }
}

void DialMenuList::OnActionKeyStoke(QAction* action)
{
    // The triggered entry itself: two entries may have the same text.
    for (const DIALMENUITEM& item : std::as_const(m_Items)) {
        if (item.action == action) {
            emit MenuSelected(action->text(), item.id);
            return;
        }
    }
    qWarning() << "DialMenuList: a triggered action that is no entry of the menu, ignored";
}

bool DialMenuList::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on, so the menu still shows normally. With a minimum of 231, a menu 260
    // wide moves 29 to the left.
    if (watched == m_pMenu && event->type() == QEvent::Show)
        KeepMenuRightEdge(m_pMenu, m_iMinimumWidth);
    return QWidget::eventFilter(watched, event);
}
