#include "ui/widgets/LiveValueLabel.h"

#include "ui/widgets/CachedBackdrop.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QTextDocument>

LiveValueLabel::LiveValueLabel(QWidget* parent) : QLabel(parent), m_Backdrop(new CachedBackdrop(this)) {}

void LiveValueLabel::ShowNumbersOnly()
{
    // Set alone, the strategy is kept when the style sheet or the parent give the font its other
    // attributes.
    QFont numbers;
    numbers.setStyleStrategy(QFont::PreferNoShaping);
    setFont(numbers);
}

bool LiveValueLabel::paintsTextItself() const
{
    const QString shown = text();
    const Qt::TextFormat format = textFormat();
    const bool plain = format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(shown));
    // A label shows a text, a pixmap, a picture or a movie, setting one clears the others: a
    // label with a text has none of the others.
    return !shown.isEmpty() && plain && frameShape() == QFrame::NoFrame && frameWidth() == 0 && indent() <= 0
        && !buddy()
        && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

void LiveValueLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_Backdrop)
        m_Backdrop->Paint(painter);
    if (!paintsTextItself()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    const QString shown = text();
    // As QLabel lays out and draws a plain text: the contents without the margin, aligned for
    // the text's own direction, in the foreground colour of the label's colour group.
    const bool rightToLeft = shown.isRightToLeft();
    int flags = int(QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment()))
              | (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    const int m = margin();
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    painter.drawText(contentsRect().adjusted(m, m, -m, -m), flags, shown);
}
