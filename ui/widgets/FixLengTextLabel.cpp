#include "ui/widgets/FixLengTextLabel.h"

#include "ui/widgets/TextLayout.h"

FixLengTextLabel::FixLengTextLabel(QWidget* parent)
    : QLabel(parent)
{
}

void FixLengTextLabel::SetFixLengText(const QString& text)
{
    m_strFullText = text;
    if (TextLayout::Advance(font(), text) > width())
        setText(TextLayout::ElideRight(font(), text, width()));
    else
        setText(text);
}
