/*
 * Builds a menu of two plain entries and three submenus and turns a triggered action back into the
 * id its receiver works with. The constructor fills it from small text tables through AddSubmenu
 * and AddEntry, and AddEntry records each action in m_Items. That list is what the rest relies on:
 * SetChecked searches it by id, OnActionKeyStoke by action, and the result leaves as MenuSelected.
 */
#include "ui/remote/RemoteCustomizeMenuList.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/MenuRightEdge.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QListView>
#include <QMenu>

namespace {

const QLatin1String kRemoteCustomizeMenuName("RemoteCustomizeMenu");

struct RemoteCustomizeText {
    short id;
    const char* key; // null: the text is the same in every language
    const char* english;
};

const RemoteCustomizeText kRotationEntries[] = {
    { 101, nullptr, "0°" }, { 102, nullptr, "90°" }, { 103, nullptr, "180°" }, { 104, nullptr, "270°" },
};
const RemoteCustomizeText kSleepEntries[] = {
    { 301, "RemoteCustomizeAction.301", "30 mins" }, { 302, "RemoteCustomizeAction.302", "60 mins" },
    { 303, "RemoteCustomizeAction.303", "90 mins" }, { 304, "RemoteCustomizeAction.304", "120 mins" },
    { 305, "Preference.Never", "Never" },
};
const RemoteCustomizeText kBrightnessEntries[] = {
    { 501, "PenTablet.Off", "Off" }, { 502, "PenTablet.Dim", "Dim" },
    { 503, "PenTablet.Medium", "Medium" }, { 504, "PenTablet.Bright", "Bright" },
};

// The English texts are read as UTF-8 because the degree sign is not ASCII; the keys are plain
// ASCII, so Latin-1 is enough for them. An entry without a key, such as "90°", skips the language
// lookup.
QString RemoteCustomizeEntryText(const RemoteCustomizeText& entry)
{
    const QString english = QString::fromUtf8(entry.english);
    return entry.key ? LanguageText(QString::fromLatin1(entry.key), english) : english;
}

} // namespace

// The menus hang below m_pListView, itself a child of this widget, so deleting the widget deletes
// the menus and their actions too. The order of the calls below is the order of the entries on
// screen and in m_Items.
RemoteCustomizeMenuList::RemoteCustomizeMenuList(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_pListView(new QListView(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_pMenu = new QMenu(m_pListView);
    m_pMenu->setObjectName(kRemoteCustomizeMenuName);
    m_pMenu->setMinimumWidth(kMenuWidth);

    // Entries of a submenu stand apart, each between separators.
    auto addGroup = [this](QMenu* menu, short group, const auto& entries) {
        bool first = true;
        for (const RemoteCustomizeText& entry : entries) {
            // A separator goes before each entry but the first: four entries get three, and none
            // stands at either end.
            if (!first)
                menu->addSeparator();
            first = false;
            AddEntry(menu, entry.id, group, RemoteCustomizeEntryText(entry));
        }
    };
    m_pRotationMenu = AddSubmenu(LanguageText(QStringLiteral("RemoteCustomizeMenu.1"),
                                              QStringLiteral("Rotate Remote Orientation")));
    addGroup(m_pRotationMenu, RotationGroup, kRotationEntries);
    m_pMenu->addSeparator();
    AddEntry(m_pMenu, RenameId, RenameGroup,
             LanguageText(QStringLiteral("RemoteCustomizeMenu.2"), QStringLiteral("Rename Controller ...")));
    m_pMenu->addSeparator();
    m_pSleepMenu = AddSubmenu(LanguageText(QStringLiteral("RemoteCustomizeMenu.3"), QStringLiteral("Sleep Timer")));
    addGroup(m_pSleepMenu, SleepGroup, kSleepEntries);
    m_pMenu->addSeparator();
    m_pBrightnessMenu = AddSubmenu(LanguageText(QStringLiteral("RemoteCustomizeMenu.5"),
                                                QStringLiteral("Screen Brightness")));
    addGroup(m_pBrightnessMenu, BrightnessGroup, kBrightnessEntries);
    m_pMenu->addSeparator();
    AddEntry(m_pMenu, CopyFromDeviceId, CopyGroup,
             LanguageText(QStringLiteral("RemoteCustomizeMenu.4"), QStringLiteral("Copy Device Setting From...")));

    // A submenu's choice reaches the top menu's signal too.
    connect(m_pMenu, &QMenu::triggered, this, &RemoteCustomizeMenuList::OnActionKeyStoke);
    m_pMenu->installEventFilter(this);
}

RemoteCustomizeMenuList::~RemoteCustomizeMenuList() = default;

// A submenu itself is not recorded in m_Items, so its title can be neither checked nor reported,
// only the entries put into it.
QMenu* RemoteCustomizeMenuList::AddSubmenu(const QString& title)
{
    QMenu* submenu = new QMenu(title, m_pMenu);
    submenu->setObjectName(kRemoteCustomizeMenuName);
    m_pMenu->addMenu(submenu);
    return submenu;
}

// Entries have to be made here: an action missing from m_Items would be ignored by SetChecked and
// by OnActionKeyStoke. The group is only recorded; it does not make the entries of a group exclude
// each other.
void RemoteCustomizeMenuList::AddEntry(QMenu* menu, short id, short group, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setData(int(id));
    m_Items.append({ action, id, group, menu });
    m_iActionNum = int(m_Items.size());
}

// Adds a check mark and takes none away, so a second call for another id leaves both entries
// checked. A sleep time of 90 minutes, for example, is checked with 300 + 90 / 30 = 303.
void RemoteCustomizeMenuList::SetChecked(int id)
{
    for (const REMOTECUSTOMITEM& item : std::as_const(m_Items)) {
        if (item.id == id) {
            item.action->setChecked(true);
            return;
        }
    }
}

// The text sent along is in the user's language, so a receiver has to tell the choices apart by
// the id.
void RemoteCustomizeMenuList::OnActionKeyStoke(QAction* action)
{
    for (const REMOTECUSTOMITEM& item : std::as_const(m_Items)) {
        if (item.action == action) {
            emit MenuSelected(action->text(), item.id);
            return;
        }
    }
    qWarning() << "RemoteCustomizeMenuList: a triggered action that is no entry of the menu, ignored";
}

// The Show event is only watched and then passed on, so the menu still opens as usual; the edge is
// set again at each opening.
bool RemoteCustomizeMenuList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pMenu && event->type() == QEvent::Show)
        KeepMenuRightEdge(m_pMenu, kMenuWidth);
    return QWidget::eventFilter(watched, event);
}
