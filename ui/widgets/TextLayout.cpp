/*
 * Measures and shortens text by a font's metrics and places the text of a QTextEdit. CenterInBox
 * aligns the paragraphs first, then measures the document and turns spare height into a top
 * margin.
 */
#include "ui/widgets/TextLayout.h"

#include <QFontMetrics>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextFrameFormat>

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
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    // Only the alignment is set, so merging keeps the paragraphs' other properties.
    QTextBlockFormat format;
    format.setAlignment(alignment);
    all.mergeBlockFormat(format);
}

void CenterInBox(QTextEdit* edit)
{
    AlignAllParagraphs(edit, Qt::AlignHCenter);
    QTextDocument* document = edit->document();
    QTextFrame* root = document->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // The root frame's margin counts in the document's height, so one left by an earlier call
    // would distort the measurement.
    format.setTopMargin(0);
    root->setFrameFormat(format);
    // The box's inside, before it was ever shown as well as after.
    const QSize inside = edit->contentsRect().size();
    document->setTextWidth(inside.width());
    const qreal spare = inside.height() - document->size().height();
    // An inside height of 100 and a document of 40 leave 60, so the margin is 30; taller text
    // starts at the top.
    format.setTopMargin(spare > 0 ? spare / 2 : 0);
    root->setFrameFormat(format);
}

} // namespace TextLayout
