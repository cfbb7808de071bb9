#pragma once

// The Options menu of one Key Pod key set: copy, paste, disable or re-enable, rename and
// reset the set, replace all sets with one set's configuration, reset all sets, view all
// sets. The widget itself is never shown: the remote page makes one per opening, connects
// MenuSelected, calls ShowEnableAction with the set's enabled flag, runs Menu() modally and
// deletes it. The page decides what each id does.
//
// Each entry's QAction carries its id, so a choice reports the triggered entry itself, also
// when two sets have the same name.

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class QAction;
class QListView;
class QMenu;

class RemoteOptionMenuList : public QWidget {
    Q_OBJECT

public:
    // The entries' ids.
    enum EntryId : short {
        CopyId = 1,
        PasteId = 2,
        DisableId = 3,
        ReEnableId = 4,
        ResetId = 5,
        ViewAllSetsId = 6,
        RenameId = 7,
        ResetAllSetsId = 9,
        // Replace all sets with set n's configuration: ReplaceFirstId + n (n = 0 to 4).
        ReplaceFirstId = 81,
    };

    static constexpr int kSetCount = 5;
    static constexpr int kMenuMinimumWidth = 290;
    // The most entries the menu holds.
    static constexpr int kMaxEntries = 15;

    struct REMOTEOPTIONITEM {
        QAction* action; // owned by its menu
        short id;
    };

    // The menu of set setIndex (0 to 4), named names[setIndex]; names are the five sets' names
    // as the page shows them. parent: none from the remote page.
    RemoteOptionMenuList(int setIndex, const std::array<QString, kSetCount>& names, QWidget* parent = nullptr);
    ~RemoteOptionMenuList() override;

    // Removes the entry that does not apply: Disable for a disabled set (setEnabled false),
    // Re-enable for an enabled one.
    void ShowEnableAction(bool setEnabled);

    QMenu* Menu() const { return m_pMenu; }
    QMenu* ReplaceMenu() const { return m_pReplaceMenu; }
    const QList<REMOTEOPTIONITEM>& Entries() const { return m_Items; }
    int SetIndex() const { return m_iSetIndex; }

signals:
    void MenuSelected(QString text, int id);

public slots:
    void OnActionKeyStoke(QAction* action);

private:
    void AddEntry(QMenu* menu, short id, const QString& text);
    void RemoveEntry(short id);

    QMenu* m_pMenu;
    QListView* m_pListView;
    QString m_strSetName;
    int m_iSetIndex;
    QList<REMOTEOPTIONITEM> m_Items;
    // The index of the last entry; -1 while there is none.
    int m_iActionStructNum = -1;
    QMenu* m_pReplaceMenu = nullptr;
};
