#pragma once

// The Customize menu of one Key Pod remote: the orientation, rename, the sleep timer, the
// display brightness and copying settings from another device. The widget itself is never
// shown: the remote page makes one per opening, checks the remote's present sleep time and
// brightness (SetChecked), runs Menu() modally and deletes it. A choice is reported by
// MenuSelected with the entry's text and id; the page decides what it does.
//
// A menu wider than the page's design width (its texts in some languages) opens with its
// right edge where a menu of that width would end.

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QListView;
class QMenu;

class RemoteCustomizeMenuList : public QWidget {
    Q_OBJECT

public:
    // The entries' ids.
    enum EntryId : short {
        RenameId = 2,
        CopyFromDeviceId = 4,
        // 0, 90, 180 and 270 degrees.
        Rotate0Id = 101,
        Rotate90Id = 102,
        Rotate180Id = 103,
        Rotate270Id = 104,
        // 30, 60, 90 and 120 minutes: 300 + minutes / 30; never: 305.
        Sleep30Id = 301,
        SleepNeverId = 305,
        // The remote display's four levels.
        BrightnessOffId = 501,
        BrightnessBrightId = 504,
    };
    // The entries' groups.
    enum Group : short { RotationGroup = 1, RenameGroup = 2, SleepGroup = 3, CopyGroup = 4, BrightnessGroup = 5 };

    static constexpr int kMenuWidth = 231;

    struct REMOTECUSTOMITEM {
        QAction* action; // checkable, owned by its menu
        short id;
        short group;
        QMenu* menu;     // the top-level menu or a submenu
    };

    explicit RemoteCustomizeMenuList(QWidget* parent = nullptr);
    ~RemoteCustomizeMenuList() override;

    // Checks the first entry, in menu order, of id; nothing when no entry has it.
    void SetChecked(int id);

    QMenu* Menu() const { return m_pMenu; }
    const QList<REMOTECUSTOMITEM>& Entries() const { return m_Items; }

signals:
    void MenuSelected(QString text, int id);

public slots:
    void OnActionKeyStoke(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* AddSubmenu(const QString& title);
    void AddEntry(QMenu* menu, short id, short group, const QString& text);

    QMenu* m_pMenu;
    QListView* m_pListView;
    QMenu* m_pRotationMenu = nullptr;
    QMenu* m_pSleepMenu = nullptr;
    QMenu* m_pBrightnessMenu = nullptr;
    int m_iActionNum = 0;
    QList<REMOTECUSTOMITEM> m_Items;
};
