#pragma once

// The application bar: the catch-all entry "Other.app" (all other applications) followed by
// the registered applications, ten a page on three pages at most, with arrows to turn pages
// and a line under the selected entry. Positions in the whole list count from 1 for the
// selection signal and m_curItem, from 0 for SetCurrentItem.
//
// The entries and the selection are kept from the start; the buttons, arrows and line (and
// the entries' icons) are made when the bar is first shown, or first asked for, and then
// show the page of the moment: a window that starts on another page makes none of them.

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTextIconButton;

class QAppItemWidget : public QWidget {
    Q_OBJECT

public:
    // The path of the catch-all entry.
    static const QString OtherAppName; // "Other.app"
    static constexpr int kMaxItems = 30;
    static constexpr int kItemsPerPage = 10;

    // Where an entry's icon comes from: the system's file icon of the path by default; tests
    // give a fixed icon (or none, which shows the "no icon" picture). An empty function
    // restores the default.
    using IconSource = std::function<QIcon(const QString& path)>;
    static void SetIconSource(IconSource source);
    // The icon of a file by the icon source (null when there is none).
    static QIcon FileIcon(const QString& path);

    explicit QAppItemWidget(QWidget* parent);

    // Back to the catch-all entry alone, selected, on the first page; no signal.
    void ClearAppItems();
    // Appends an entry; false (nothing changes) for an empty path, a path present in any
    // letter case, or a full bar. The selection does not change.
    bool AddAppItem(const QString& path);
    int GetItemCount() const { return int(m_appList.size()); }
    QStringList GetAppList() const { return m_appList; }
    // The path of the selected entry ("Other.app" for the catch-all entry).
    QString GetCurItemName() const { return m_curName; }
    // Selects entry index (0 is the catch-all entry) without a signal; an index outside the
    // entries, or the selected one, changes nothing.
    void SetCurrentItem(int index);
    // Removes the selected entry and selects the one before it (signalled); nothing for the
    // catch-all entry.
    void DeleteCurItem();

    // The page shown (0 to 2) and the children (made first), for the window and its tests.
    int CurrentPage() const { return m_curPage; }
    QTextIconButton* EntryButton(int n) { return Built()->m_buttons.value(n - 1); }
    QLabel* SelectionLine() { return Built()->m_pSelectLine; }
    QPushButton* PreviousButton() { return Built()->m_pPreButton; }
    QPushButton* NextButton() { return Built()->m_pNextButton; }
    // Whether the children are made.
    bool IsBuilt() const { return !m_buttons.isEmpty(); }

    // Position of the selected entry in the whole list, counted from 1.
    int m_curItem = 1;

public slots:
    void onToolClick(bool checked);
    void onPreClick(bool checked);
    void onNextClick(bool checked);

signals:
    void onSelectAppItem(QString itemName, int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The children made (once) and showing the page of the moment; this bar.
    QAppItemWidget* Built();
    void InitAppItems();
    // A page arrow at x, hidden until the display rules show it.
    QPushButton* MakeArrowButton(const char* name, int x, const QString& icon);
    // Shows page p: its entries, the arrows and the selection line by the display rules (once
    // the children are made).
    void ShowPage(int page);
    void ShowEntry(QTextIconButton* button, int entry);
    void PlaceSelectionLine(int buttonNumber);
    void UpdateArrowsAndLine();

    QList<QTextIconButton*> m_buttons;
    QStringList m_appList{OtherAppName};
    QString m_curName = OtherAppName;
    int m_curButton = 1;
    int m_curPage = 0;
    QLabel* m_pSelectLine = nullptr;
    QPushButton* m_pPreButton = nullptr;
    QPushButton* m_pNextButton = nullptr;
};
