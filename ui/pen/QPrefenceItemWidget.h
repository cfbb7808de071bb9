#pragma once

// The row of device icons on the preferences page: one entry per connected pen device, in
// the order of the device pages, through which the user picks the device whose pages are
// shown. Ten icon buttons ("toolButton_1" .. "toolButton_10"), each knowing its 1-based
// number and the class value of its entry, and a selection line under the chosen one.

#include <QStringList>
#include <QWidget>

class QLabel;
class QTextIconButton;

class QPrefenceItemWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxItems = 9;
    static constexpr int kButtonCount = 10;
    static constexpr int kButtonSize = 70;
    static constexpr int kButtonStep = 90;
    static constexpr int kFirstButtonX = 20;

    explicit QPrefenceItemWidget(QWidget* parent);

    // The model text an entry of the device type shows ("Pen Display Alto", "Pen Tablet
    // Vireo", ...), and its icon's resource name ("prefer_" + model text).
    static QString ModelText(short deviceType);
    static QString IconName(const QString& modelText);

    // Empties the list: no current entry, buttons 2..10 hidden with class value 0 (button 1
    // keeps its look until the next AddItem).
    void ClearItems();
    // Adds the next entry for a device type: 1, or 0 (nothing added) when kMaxItems exist.
    int AddItem(short deviceType);
    // Removes the entry at index (0-based; others are ignored), lays the buttons out again
    // and selects again: the same number while it still names an entry, else the first
    // button as a click would. Nothing is selected once the list is empty.
    void RemoveItem(int index);
    // Gives the first count buttons their entry's icon, text and class value (48 and 50 for
    // the pen displays, 0 for the others) and hides the rest.
    void RelayoutItems();
    // Selects the entry at index (0-based; above 9 or negative counts as 0; an index beyond
    // the entries selects nothing), emitting onSelectItem when asked.
    void SetCurrentItem(int index, bool emitSignal);

    int count() const { return int(m_ModelTexts.size()); }
    // The selected button's number (1-based), -1 when none.
    int CurrentNumber() const { return m_iCurrent; }
    // The selected entry (0-based), -1 when none.
    int currentIndex() const { return m_iCurrent > 0 ? m_iCurrent - 1 : -1; }
    // The class value of the entry at index (0-based), 0 outside the entries.
    int typeAt(int index) const;
    QTextIconButton* button(int number) const;
    QLabel* selectionLine() const { return m_pSelectLine; }

signals:
    // The chosen entry: its class value and its button's number, 1-based.
    void onSelectItem(int classValue, int index);

public slots:
    void onToolClick(bool checked);

private:
    void InitButtons();
    void Select(QTextIconButton* button, bool emitSignal);
    void ShowEntry(QTextIconButton* button, const QString& modelText);

    QTextIconButton* m_Buttons[kButtonCount] = {};
    QStringList m_ModelTexts;
    int m_iCurrent = -1;
    QLabel* m_pSelectLine = nullptr;
};
