#pragma once

// A combo box whose drop-down is a menu (MenuComboBoxList) of the first 10 items of its item
// list. Choosing an entry makes it current and emits activated and MenuComboxActiveItem with
// the entry's position in the item list. Texts set by SetCustomText are further combo entries
// outside the item list: they show as the current text but never in the menu.

#include <QComboBox>
#include <QStringList>

class MenuCombox : public QComboBox {
    Q_OBJECT

public:
    explicit MenuCombox(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    void ClearItems();
    // index within the item list: its entry becomes current and MenuComboxActiveItem(index)
    // is emitted; otherwise nothing.
    void SetCurrentIndex(int index);
    // Offset of the menu from the combo's bottom-left corner.
    void SetMenuOffset(int dx, int dy);
    // Appends text as an entry outside the item list and makes it current, silently.
    void SetCustomText(const QString& text);

    const QStringList& GetItemList() const { return m_ItemList; }

signals:
    void MenuComboxActiveItem(int item);

public slots:
    void MenuSelectedAction(const QString& text, int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList m_ItemList;
    int m_iDx = 0;
    int m_iDy = 0;
};
