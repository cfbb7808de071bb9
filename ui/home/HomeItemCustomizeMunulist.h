#pragma once

// The one-entry menu of a home cell's rename button ("Edit Device Name", entry id 1). It lives
// only while its menu runs; choosing the entry emits MenuSelected with the entry's text and id.

#include <QList>
#include <QWidget>

class QAction;
class QMenu;

class HomeItemCustomizeMunulist : public QWidget {
    Q_OBJECT

public:
    enum EntryId { EditDeviceName = 1 };
    static constexpr int kMenuMinimumWidth = 158;

    explicit HomeItemCustomizeMunulist(QWidget* parent = nullptr);

    QMenu* GetMenu() const { return m_pMenu; }
    int EntryCount() const { return int(m_Entries.size()); }

signals:
    void MenuSelected(QString text, int id);

public slots:
    void OnActionKeyStoke(QAction* action);

private:
    struct Entry {
        QAction* action;
        qint16 id;
        qint16 kind;   // always 1
        QMenu* menu;
    };

    QMenu* m_pMenu;
    QList<Entry> m_Entries;
};
