#pragma once

// The radial menu's pop-up: a frameless, translucent window of eight sectors around a close
// button, opened centred on the cursor. It never takes the focus, so the application under
// it keeps it while a sector runs. A press on a sector runs the sector's function (a press,
// then a release) through the pop-up's own CAction and closes the pop-up unless the sector or
// the set is locked.
//
// It shows the first set of a device's current radial configuration (the device's settings
// root, SetRadialData). That pointer must not outlive the records: whoever frees them calls
// ForgetRadialData first (the window does it from the record-holders hook).

#include <QDialog>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class CAction;
class FixLengTextLabel;
class QGroupBox;
class QPushButton;
class RadialWidget;
struct DEVICEXMLDATA;
struct KEYFUNDATA;

class RadialDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRadialSectorCount = 8;
    // Captions of keystrokes without a name: a keys text of this many characters or more is
    // cut to kCaptionKeysLength characters.
    static constexpr int kCaptionCutFrom = 16;
    static constexpr int kCaptionKeysLength = 15;

    struct Form {
        RadialWidget* radialwidget;
        std::array<FixLengTextLabel*, kRadialSectorCount> Item;  // Item_1 .. Item_8
        QGroupBox* RadialDialog_groupBox;
        QPushButton* BtnLock;
        QPushButton* BtnLock_2;
        QPushButton* BtnSetting;
        QPushButton* Button_switch;
        QPushButton* BtnClose;
    };

    explicit RadialDialog(QWidget* parent = nullptr);
    ~RadialDialog() override;

    // Shows the sectors of data's current first set, moved centred on the cursor. data may be
    // null (nothing shown, nothing runs).
    void SetRadialData(DEVICEXMLDATA* data);
    // The captions again from the records shown (after a change of a sector).
    void RefreshCaptions();
    // The records shown, or null.
    DEVICEXMLDATA* RadialData() const { return m_pRadialData; }
    // The records are about to be freed: drop the pointer and close. Call with g_TabletsMutex
    // held; from another thread than the dialog's the close is queued.
    void ForgetRadialData();

    // A sector's caption: the radial menu's text of its function; a keystroke's own name, or
    // else its keys text (cut to 15 characters from 16 on).
    static QString GetItemCaption(const KEYFUNDATA& item);

    const Form& GetForm() const { return *ui; }
    CAction* Action() const { return m_pAction; }

    // The cursor position used to place the pop-up; unset: the real cursor.
    static void SetCursorPosForTesting(std::optional<QPoint> position);

signals:
    void PostActionMsg(int tabletId, int msgId, int msgData);
    void ShowRadialPage();

public slots:
    void ReciveItemClicked(short sector);
    void ReceivActionMsg(int tabletId, int msgId, int msgData);
    void on_BtnLock_clicked();
    void on_BtnLock_2_clicked();
    void on_BtnSetting_clicked();
    void on_BtnClose_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MoveToCursor();
    void ShowLockButtons(bool locked);

    DEVICEXMLDATA* m_pRadialData = nullptr;
    std::unique_ptr<Form> ui;
    int m_iDrag = 0;
    QPoint m_DragPress;
    CAction* m_pAction = nullptr;
};
