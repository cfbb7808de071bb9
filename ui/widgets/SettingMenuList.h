#pragma once

// The menu behind the settings window's settings button. It lives only while its menu runs;
// choosing an entry emits MenuSelected with the entry's text and id:
//   1 "Export User Settings", 2 "Import User Settings", then apart (a separator)
//   3 "Reset All to Default".
// Ids 0, 4 and 5 (delete the selected application, pair a device, diagnostics) are not built:
// their entries are absent. A menu wider than its minimum opens leftwards, so that its right
// edge stays where a minimum-width menu's would be.

#include <QWidget>

#include <array>

class QAction;
class QMenu;

class SettingMenuList : public QWidget {
    Q_OBJECT

public:
    enum EntryId {
        DeleteApp = 0,
        ExportSettings = 1,
        ImportSettings = 2,
        ResetAll = 3,
        PairDevice = 4,
        Diagnostics = 5,
        EntryCount = 6,
    };
    static constexpr int kMenuMinimumWidth = 211;

    explicit SettingMenuList(QWidget* parent = nullptr);

    QMenu* GetMenu() const { return m_pMenu; }
    // The entry's action; null for an entry not in the menu.
    QAction* EntryAction(int id) const;

signals:
    void MenuSelected(QString text, int id);

public slots:
    void OnActionKeyStoke(QAction* action);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    std::array<QAction*, EntryCount> m_Actions {};
    QMenu* m_pMenu;
};
