#pragma once

// The menu behind the settings window's settings button. It lives only while its menu runs;
// choosing an entry emits MenuSelected with the entry's text and id, in five groups apart
// (separators between them):
//   0 "Delete Selected Application" | 1 "Export User Settings", 2 "Import User Settings" |
//   3 "Reset All to Default" | 4 "Pair Device to Dongle" | 5 "Diagnostics".
// The owner disables (DisableDeleteApp) or takes out (RemoveDeleteApp) the first entry where
// there is no application to delete. A menu wider than its minimum opens leftwards, so that
// its right edge stays where a minimum-width menu's would be.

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

    // With disable set, the first entry (delete the selected application) is disabled.
    void DisableDeleteApp(bool disable);
    // With remove set, the first entry and the separator after it leave the menu.
    void RemoveDeleteApp(bool remove);

signals:
    void MenuSelected(QString text, int id);

public slots:
    void OnActionKeyStoke(QAction* action);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    std::array<QAction*, EntryCount> m_Actions {};
    QAction* m_pDeleteAppSeparator = nullptr;
    QMenu* m_pMenu;
};
