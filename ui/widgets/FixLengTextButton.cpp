/*
 * Fits the text to the button's width at the call, leaving room for the icon's width once it
 * elides.
 */
#include "ui/widgets/FixLengTextButton.h"

#include "ui/widgets/TextLayout.h"

FixLengTextButton::FixLengTextButton(QWidget* parent)
    : QPushButton(parent)
{
}

void FixLengTextButton::SetFixLengText(const QString& text)
{
    m_strFullText = text;
    setToolTip(text);
    if (TextLayout::Advance(font(), text) > width())
        setText(TextLayout::ElideRight(font(), text, width() - iconSize().width()));
    else
        setText(text);
}
