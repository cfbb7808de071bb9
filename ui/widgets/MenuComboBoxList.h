#pragma once

// The drop-down of a MenuCombox: a menu of at most 20 entries, each an action and an item id.
// It lives only while its menu runs; choosing an entry emits MenuSelected with the entry's
// text and id.

#include <QWidget>

#include <array>

class QAction;
class QMenu;

class MenuComboBoxList : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxEntries = 20;
    // SetItemList shows the items at positions 0 to 9 only.
    static constexpr int kMaxListItems = 10;
    static constexpr int kMenuMinimumWidth = 200;

    explicit MenuComboBoxList(QWidget* parent = nullptr);

    // One entry per non-empty item at positions 0 to 9, with the item's position as its id.
    void SetItemList(const QStringList& items);
    // Puts the check mark on the first entry whose text is text.
    void SetCurrentItem(const QString& text);
    QMenu* GetMenu() const { return m_pMenu; }

signals:
    void MenuSelected(const QString& text, int id);

public slots:
    // Appends an entry; an empty text adds nothing, and so does a full table (logged).
    void CreateActionToMenu(short iAction, const QString& strText);
    void OnActionKeyStoke(QAction* action);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    struct Entry {
        QAction* action = nullptr;
        qint16 id = 0;
    };

    std::array<Entry, kMaxEntries> m_Entries {};
    int m_iLastIndex = -1;
    QMenu* m_pMenu;
};
