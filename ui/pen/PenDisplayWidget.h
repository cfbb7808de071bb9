#pragma once

// The pen display's picture on its device page, with a small round mark over each of the
// display's three buttons that shows the light's colour.

#include <QString>
#include <QWidget>

class QLabel;

class PenDisplayWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 426;
    static constexpr int kHeight = 329;
    static constexpr int kButtonCount = 3;

    explicit PenDisplayWidget(QWidget* parent);

    // The model's picture; every display type shows its model's picture.
    void SetDevicePicture(QString modelName, short deviceType);
    // The three button marks framed in the colour ("#RRGGBB" or "transparent").
    void SetButtonBorderColor(QString colour);

private:
    QLabel* m_pPicture = nullptr;
    QLabel* m_Buttons[kButtonCount] = {};
};
