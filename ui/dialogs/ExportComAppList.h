#pragma once

// The pop-up list of the export dialog's application choice: a menu of at most 30 checkable
// entries, each an action that carries its position (QAction::data). It lives only while its
// menu runs; choosing an entry emits MenuSelected with the entry's text and position.

#include <QWidget>

#include <array>

class QAction;
class QMenu;

class ExportComAppList : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxEntries = 30;
    static constexpr int kMenuMinimumWidth = 277;

    explicit ExportComAppList(QWidget* parent = nullptr);

    // One entry per text, in order, up to the 30th entry; an empty text has none (the later
    // entries keep their positions).
    void SetItems(const QStringList& items);
    // Checks the entry of position index, when there is one.
    void SetCurrentIndex(int index);
    QMenu* GetMenu() const { return m_pMenu; }
    int EntryCount() const { return m_iLastIndex + 1; }

signals:
    void MenuSelected(QString text, int id);

public slots:
    void OnActionKeyStoke(QAction* action);
    // Appends an entry; false for an empty text or a full table.
    bool CreateActionToMenu(short iAction, QString strText);

private:
    std::array<QAction*, kMaxEntries> m_Entries {};
    int m_iLastIndex = -1;
    QMenu* m_pMenu;
};
