#pragma once

// One device cell of the home page: a picture, the name, a rename button (hidden at first) and
// a battery gauge (hidden at first). A release on the picture reports the cell's owner
// (ItemClicked); the rename button opens a one-entry menu whose "Edit Device Name" reports it
// as ItemRenameClicked once the menu has closed.

#include <QString>
#include <QWidget>

class BatteryWidget;
class FixLengTextLabel;
class QLabel;
class QListWidgetItem;
class QPushButton;

class HomePenInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit HomePenInfoWidget(QWidget* parent);

    void SetPicture(const QString& path);
    void SetName(const QString& name);
    // Stores the flag, clears the gauge, then shows or hides it.
    void SetBatteryVisible(bool visible);
    void SetBatteryValue(int percent, int charging);
    void SetCustomButtonVisible(bool visible);
    // Shows or hides the cell, then emits CloseMenu.
    void SetCellVisible(bool visible);

    // The left-list item the cell stands for; set by the main window.
    QListWidgetItem* m_pOwner = nullptr;

    QLabel* pictureLabel() const { return m_pPicture; }
    FixLengTextLabel* nameLabel() const { return m_pName; }
    BatteryWidget* battery() const { return m_pBattery; }
    QPushButton* renameButton() const { return m_pRename; }
    bool HasBattery() const { return m_bBattery; }
    const QString& PicturePath() const { return m_strPicture; }

public slots:
    // Runs the cell's menu under the rename button.
    void CustomButtonClicked();
    // The menu's entry (queued, after the menu closed): id 1 asks to rename the owner.
    void CustomizeMenuSelectedAction(QString text, int id);

signals:
    void ItemClicked(QListWidgetItem* item);
    void ItemRenameClicked(QListWidgetItem* item);
    void CloseMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_pPicture = nullptr;
    FixLengTextLabel* m_pName = nullptr;
    QPushButton* m_pRename = nullptr;
    BatteryWidget* m_pBattery = nullptr;
    bool m_bBattery = false;
    QString m_strPicture;
};
