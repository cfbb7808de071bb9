#pragma once

// The speed dialog of a pen's mouse mode (484 x 336): a slider from 1 (slow) to 9 (fast) and
// an OK button. OK accepts; closing it any other way rejects.

#include "ui/dialogs/PentabletDialog.h"

class QLabel;
class QPushButton;
class QSlider;

class MouseModeSpeed : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kSlowest = 1;
    static constexpr int kFastest = 9;
    static constexpr int kInitialSpeed = 5;

    explicit MouseModeSpeed(QWidget* parent);

    // A speed outside 1..9 shows the nearest end.
    void SetMouseSpeed(short speed);
    int GetMouseSpeed() const;

    QSlider* Slider() const { return m_pSlider; }
    QPushButton* OkButton() const { return m_pOk; }
    QLabel* Title() const { return m_pTitle; }

private:
    QSlider* m_pSlider;
    QPushButton* m_pOk;
    QLabel* m_pTitle;
    QLabel* m_pLow;
    QLabel* m_pFast;
};
