#pragma once

// An icon button of the device list and the application bar. It carries the name of what it
// stands for (a file or model name), its position in the owning list, the device class (the
// device type code on the device list, 0 on the application bar) and whether it is selected.

#include <QToolButton>

class QTextIconButton : public QToolButton {
    Q_OBJECT

public:
    explicit QTextIconButton(QWidget* parent = nullptr);

    // Stores the item text; the text shown on the button does not change.
    void SetButtonText(const QString& text);
    void SetClassValue(int value);

    QString GetButtonText() const { return m_strItemText; }
    int GetClassValue() const { return m_iClassValue; }
    int GetItemIndex() const { return m_iItemIndex; }
    void SetItemIndex(int index) { m_iItemIndex = index; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool selected) { m_bSelected = selected; }

private:
    int m_iItemIndex = 0;
    int m_iClassValue = 0;
    bool m_bSelected = false;
    QString m_strItemText;
};
