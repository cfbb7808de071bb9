/*
 * Computes a button's width from its text in the current font, only when SetAutoResizeText is
 * called.
 */
#include "ui/widgets/AutoResizeButton.h"

#include "ui/widgets/TextLayout.h"

AutoResizeButton::AutoResizeButton(QWidget* parent)
    : QPushButton(parent)
{
}

void AutoResizeButton::SetResizeParam(int extraWidth, float ratio)
{
    m_iExtraWidth = extraWidth;
    m_fRatio = ratio;
}

void AutoResizeButton::SetAutoResizeText(const QString& text)
{
    const float advance = float(TextLayout::Advance(font(), text));
    // With the defaults, an advance of 100 gives 1.1 x 100 + 60 = 170.
    const int width = int(m_fRatio * advance + float(m_iExtraWidth));
    setText(text);
    resize(width, height());
}
