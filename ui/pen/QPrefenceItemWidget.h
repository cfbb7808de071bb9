#pragma once

// The row of device entries on the preferences page: one entry per connected pen device, in
// the order of the device pages. For now it keeps the entries and the selection; the buttons
// come with the preferences page.

#include <QList>
#include <QWidget>

class QPrefenceItemWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxItems = 9;

    explicit QPrefenceItemWidget(QWidget* parent);

    // Adds an entry for a device type; refused when kMaxItems exist.
    void AddItem(short deviceType);
    // Removes an entry and selects the previous one.
    void RemoveItem(int index);
    void ClearItems();
    // Selects an entry (an index outside 0..kMaxItems counts as 0; one beyond the entries
    // selects nothing), emitting onSelectItem when asked.
    void SetCurrentItem(int index, bool emitSignal);

    int count() const { return int(m_Types.size()); }
    int currentIndex() const { return m_iCurrent; }
    short typeAt(int index) const { return m_Types.value(index); }

signals:
    // The chosen entry: its device type and its 1-based number.
    void onSelectItem(int classValue, int index);

private:
    QList<short> m_Types;
    int m_iCurrent = -1;
};
