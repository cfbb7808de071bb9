#include "ui/widgets/FixLengTextLabel.h"

#include "ui/widgets/TextLayout.h"

FixLengTextLabel::FixLengTextLabel(QWidget* parent)
    : QLabel(parent)
{
}

void FixLengTextLabel::SetFixLengText(const QString& text)
{
    m_strFullText = text;
    // Measured in the font the label paints with: a label not yet shown may not have its style
    // sheet's font yet.
    ensurePolished();
    if (TextLayout::Advance(font(), text) > width())
        setText(TextLayout::ElideRight(font(), text, width()));
    else
        setText(text);
}
