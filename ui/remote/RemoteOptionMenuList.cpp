/*
 * Builds the whole popup in the constructor, sending each entry through AddEntry, which pairs the
 * new QAction with its id in m_Items. That list is what the later calls work on: ShowEnableAction
 * drops an entry through RemoveEntry, and OnActionKeyStoke looks a triggered action up in it to
 * emit MenuSelected with the text and id. Disable and Re-enable both stand in the menu until
 * ShowEnableAction is called, so that call belongs before the menu is shown.
 */
#include "ui/remote/RemoteOptionMenuList.h"

#include "ui/language/LanguageText.h"

#include <QAction>
#include <QDebug>
#include <QListView>
#include <QMenu>

namespace {

// The top menu and the Replace submenu share this object name, so a style rule selecting by it
// matches both.
const QLatin1String kRemoteOptionMenuName("RemoteOptionMenu");

// "Copy" and "Set B" give: Copy "Set B".
QString WithSetName(const QString& text, const QString& setName)
{
    return text + QStringLiteral(" \"") + setName + QLatin1Char('"');
}

} // namespace

RemoteOptionMenuList::RemoteOptionMenuList(int setIndex, const std::array<QString, kSetCount>& names,
                                           QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_pListView(new QListView(this))
    , m_iSetIndex(setIndex)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Owned through the list view, a child of this widget: deleting the widget frees both menus
    // and their actions.
    m_pMenu = new QMenu(m_pListView);
    m_pMenu->setObjectName(kRemoteOptionMenuName);
    m_pMenu->setMinimumWidth(kMenuMinimumWidth);
    // std::array does not check its index, so one outside 0 to 4 leaves the name empty and the
    // entries read like: Copy "".
    if (setIndex >= 0 && setIndex < kSetCount)
        m_strSetName = names[size_t(setIndex)];
    else
        qWarning() << "RemoteOptionMenuList: no key set" << setIndex << "- the entries show no name";

    AddEntry(m_pMenu, CopyId, WithSetName(LanguageText(QStringLiteral("RemoteOptionMenu.1"), QStringLiteral("Copy")),
                                          m_strSetName));
    AddEntry(m_pMenu, PasteId, LanguageText(QStringLiteral("RemoteOptionMenu.2"), QStringLiteral("Paste configuration")));
    m_pMenu->addSeparator();
    AddEntry(m_pMenu, DisableId,
             WithSetName(LanguageText(QStringLiteral("RemoteOptionMenu.3"), QStringLiteral("Disable")), m_strSetName));
    m_pMenu->addSeparator();
    AddEntry(m_pMenu, ReEnableId,
             WithSetName(LanguageText(QStringLiteral("RemoteOptionMenu.5"), QStringLiteral("Re-enable")), m_strSetName));
    m_pMenu->addSeparator();
    AddEntry(m_pMenu, RenameId,
             WithSetName(LanguageText(QStringLiteral("RemoteOptionMenu.11"), QStringLiteral("Rename")), m_strSetName));
    m_pMenu->addSeparator();
    AddEntry(m_pMenu, ResetId,
             WithSetName(LanguageText(QStringLiteral("RemoteOptionMenu.7"), QStringLiteral("Reset")), m_strSetName));
    m_pMenu->addSeparator();
    m_pReplaceMenu = new QMenu(LanguageText(QStringLiteral("RemoteOptionMenu.9"),
                                            QStringLiteral("Replace ALL Sets with Configuration From")),
                               m_pMenu);
    m_pReplaceMenu->setObjectName(kRemoteOptionMenuName);
    m_pMenu->addMenu(m_pReplaceMenu);
    // The ids run from 81 to 85; the third set, for instance, reports 83.
    for (int set = 0; set < kSetCount; ++set)
        AddEntry(m_pReplaceMenu, short(ReplaceFirstId + set), names[size_t(set)]);
    AddEntry(m_pMenu, ResetAllSetsId,
             LanguageText(QStringLiteral("RemoteOptionMenu.10"), QStringLiteral("Reset All Sets to Defaults")));
    m_pMenu->addSeparator();
    AddEntry(m_pMenu, ViewAllSetsId, LanguageText(QStringLiteral("RemoteOptionMenu.8"), QStringLiteral("View All Sets")));
    // A submenu's choice reaches the top menu's signal too.
    connect(m_pMenu, &QMenu::triggered, this, &RemoteOptionMenuList::OnActionKeyStoke);
}

RemoteOptionMenuList::~RemoteOptionMenuList() = default;

void RemoteOptionMenuList::AddEntry(QMenu* menu, short id, const QString& text)
{
    // The constructor adds 13 entries, submenu included; separators and the submenu's own title
    // are not counted.
    if (m_Items.size() >= kMaxEntries) {
        qWarning() << "RemoteOptionMenuList: no room for the entry" << id;
        return;
    }
    QAction* action = menu->addAction(text);
    action->setData(int(id));
    m_Items.append({ action, id });
    m_iActionStructNum = int(m_Items.size()) - 1;
}

void RemoteOptionMenuList::RemoveEntry(short id)
{
    for (qsizetype i = 0; i < m_Items.size(); ++i) {
        if (m_Items.at(i).id != id)
            continue;
        // Taken out of the list before it is deleted, so m_Items holds no dangling action.
        QAction* action = m_Items.takeAt(i).action;
        m_iActionStructNum = int(m_Items.size()) - 1;
        delete action; // leaves its menu
        return;
    }
}

void RemoteOptionMenuList::ShowEnableAction(bool setEnabled)
{
    // A second call with the same flag finds no such id and changes nothing.
    RemoveEntry(setEnabled ? ReEnableId : DisableId);
}

void RemoteOptionMenuList::OnActionKeyStoke(QAction* action)
{
    for (const REMOTEOPTIONITEM& item : std::as_const(m_Items)) {
        if (item.action == action) {
            emit MenuSelected(action->text(), item.id);
            return;
        }
    }
    qWarning() << "RemoteOptionMenuList: a triggered action that is no entry of the menu, ignored";
}
