#pragma once

// A push button whose width follows its text: ratio x the text's advance + an extra width.

#include <QPushButton>

class AutoResizeButton : public QPushButton {
    Q_OBJECT

public:
    explicit AutoResizeButton(QWidget* parent = nullptr);

    void SetResizeParam(int extraWidth, float ratio);
    // Sets the text and resizes the button to fit it; the height stays.
    void SetAutoResizeText(const QString& text);

private:
    float m_fRatio = 1.1f;
    int m_iExtraWidth = 60;
};
