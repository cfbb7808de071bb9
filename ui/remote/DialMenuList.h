#pragma once

// What the dial dialog's two pop-up menus share: a never-shown pop-up widget holding a list
// view and the menu (a child of the list view, named for the style sheet), a table of entries
// each with its short id, the choice reported by MenuSelected with the triggered entry's own
// id, and the placement that keeps the menu's right edge where a menu of its minimum width
// ends. The caller makes one per opening, connects MenuSelected, runs Menu() and deletes it.

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QListView;
class QMenu;

class DialMenuList : public QWidget {
    Q_OBJECT

public:
    struct DIALMENUITEM {
        QAction* action; // a child of the menu list
        short id;
    };

    ~DialMenuList() override;

    // Adds an entry with id and text; an empty text is the language text of the family's key
    // prefix followed by the id.
    void CreateActionToMenu(short iAction, const QString& strText);

    QMenu* Menu() const { return m_pMenu; }
    const QList<DIALMENUITEM>& Entries() const { return m_Items; }

signals:
    void MenuSelected(QString text, int id);

public slots:
    void OnActionKeyStoke(QAction* action);

protected:
    DialMenuList(const QString& menuName, int minimumWidth, const QString& keyPrefix, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void RemoveEntry(short id);

private:
    QListView* m_pListView;
    QMenu* m_pMenu;
    QString m_strKeyPrefix;
    int m_iMinimumWidth;
    QList<DIALMENUITEM> m_Items;
};
