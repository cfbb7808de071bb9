#pragma once

// The pen pages' Customize pop-up (260 x 155): the pen-wide switches Pen Tilt, Pen Buttons,
// Mouse Mode and (hidden) Click & Tap of one pen. It only reports: every switch change becomes
// CustomizeMenuAction, and the owner stores it. Switching Mouse Mode on first asks for the
// speed (MouseModeSpeed); a declined speed stores nothing and the switch shows off again.
// The pop-up hides itself when it stops being the active window.

#include <QWidget>

class CustomizePenWidget;
struct TABLETXMLDATA;

class CustomizeMenu : public QWidget {
    Q_OBJECT

public:
    // The switches, by the number their item reports (actionID of CustomizeMenuAction).
    enum Action {
        PenTilt = 1,
        PenButtons = 2,
        MouseMode = 3,
        ClickTap = 4,
        // Mouse mode on, with the speed as the value.
        MouseModeWithSpeed = 302,
    };
    static constexpr int kItemCount = 4;
    // Check states carried as values.
    static constexpr int kOff = 0;
    static constexpr int kOn = 2;

    // PenID: 0 the large pen, 1 the thin pen. parent: the window the pop-up stands over, and
    // the speed dialog's parent.
    CustomizeMenu(int PenID, QWidget* parent);

    int PenID() const { return m_nPenID; }
    short Speed() const { return m_nSpeed; }
    // Shows the pen's switches of the device's record with no change reported, and keeps the
    // pen's speed for the speed dialog. Nothing with null. Takes g_TabletsMutex to read.
    void LoadPenSettings(TABLETXMLDATA* data);
    CustomizePenWidget* Item(int number) const;

signals:
    void CustomizeMenuAction(int PenID, int actionID, int Value);

public slots:
    void on_CustomizePenCheckBoxChange(int nActionNum, int bChecked);

protected:
    bool event(QEvent* event) override;

private:
    const int m_nPenID;
    short m_nSpeed = 0;
    CustomizePenWidget* m_Items[kItemCount] = {};
};
