#pragma once

// The yellow frame around the monitor that receives the pen display's pen while it is switched
// away, with the monitor's name tip. A top-level window of its own, transparent for the mouse;
// it deletes itself when closed (Escape, CloseWidget): hold it in a QPointer.

#include "ui/mapping/ChangeScreenNameTips.h"

#include <QPointer>
#include <QRect>
#include <QWidget>


class VegaScreenSelectArea : public QWidget {
    Q_OBJECT

public:
    // The UI companion's window, told when the frame closes.
    static constexpr const char* kCompanionTitle = "StyloraUIService";
    // WM_USER + 501.
    static constexpr unsigned kCloseSelectAreaMessage = 0x5F5;
    // A companion that does not answer within this time is not waited for any longer.
    static constexpr unsigned kCompanionTimeoutMs = 1000;

    explicit VegaScreenSelectArea(QWidget* parent);

    // allDisplays: no frame (the whole desktop), only the name at the rectangle's top-left;
    // otherwise the frame covers rect.
    void ShowArea(QRect rect, QString name, bool allDisplays);
    ChangeScreenNameTips* tips() const { return m_pTips; }

public slots:
    // Closes the tip, tells the UI companion, closes (and so deletes) the frame.
    bool CloseWidget();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<ChangeScreenNameTips> m_pTips;
};
