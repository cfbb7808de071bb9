#pragma once

// The name of the monitor that now receives the pen, shown for a while at its top-left corner
// when the pen display's pen is switched to another monitor. A child of the switching overlay
// that shows it; its look comes from the style sheet (the label "ChangeScreenNameTips").

#include <QWidget>

class QLabel;
class QTimer;

class ChangeScreenNameTips : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShowMs = 3000;

    explicit ChangeScreenNameTips(QWidget* parent);

    // Shows text at (x, y) for kShowMs, restarted by each call; an empty text does nothing.
    void ShowName(QString text, int x, int y);
    // Stops the timer and closes the tip.
    void CloseTip();
    QLabel* label() const { return m_pLabel; }
    QTimer* timer() const { return m_pTimer; }

public slots:
    void handleTimeout();

private:
    QLabel* m_pLabel = nullptr;
    QTimer* m_pTimer = nullptr;
};
