/*
 * Measures and elides text by a font's metrics, and aligns the whole document of a text edit.
 */
#include "app/widgets/TextLayout.h"

#include <QFontMetrics>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace TextLayout {

int Advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

QString ElideRight(const QFont& font, const QString& text, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

void AlignAllParagraphs(QTextEdit* edit, Qt::Alignment alignment)
{
    // A separate cursor leaves the edit's own cursor and selection alone; merging changes the
    // alignment and keeps each paragraph's other format properties.
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    all.mergeBlockFormat(format);
}

} // namespace TextLayout
