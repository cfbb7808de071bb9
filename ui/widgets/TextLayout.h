#pragma once

// Small text-layout helpers shared by the widgets that fit their text to their width and the
// boxes that align a whole text.

#include <QString>
#include <Qt>

class QFont;
class QTextEdit;

namespace TextLayout {

// The horizontal advance of text in font, in pixels.
int Advance(const QFont& font, const QString& text);
// text elided at the right (an ellipsis at the end) to fit width.
QString ElideRight(const QFont& font, const QString& text, int width);
// Aligns every paragraph of the text box's text.
void AlignAllParagraphs(QTextEdit* edit, Qt::Alignment alignment);
// Centres the text box's whole text horizontally, and vertically in the box's present size
// (a text taller than the box starts at its top).
void CenterInBox(QTextEdit* edit);

} // namespace TextLayout
