#pragma once

// A label whose text changes at pen speed (a value of the last pen report), painted over a
// CachedBackdrop of what lies under it, with one painter a paint.
//
// While its text is plain (no rich text, selection, buddy, indent or frame) it paints the text
// itself, as QLabel does, with the font and the colour of its palette for its state: QLabel's
// own paint asks the style for the frame and the style sheet for the palette of the label's
// state at each paint, which costs as much as the text. The colour is the palette's, which a
// style sheet's rules for the label (enabled and disabled) set when it polishes the label; a
// rule for a state the palette does not hold (:hover, :focus) would not be seen (the
// diagnostics' values have none). Any other text is QLabel's to paint.

#include <QLabel>
#include <QPointer>

class CachedBackdrop;

class LiveValueLabel : public QLabel {
    Q_OBJECT

public:
    explicit LiveValueLabel(QWidget* parent = nullptr);

    // The label shows numbers only (digits, a sign, a decimal point): its font draws them
    // without shaping, each character's glyph beside the last, as shaping places them in the
    // window's font (which has no ligature or kerning among these characters), for a fraction
    // of a shaped text's cost.
    void ShowNumbersOnly();

    // Whether the label paints its text itself, as it stands now (it has a plain text).
    bool paintsTextItself() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<CachedBackdrop> m_Backdrop;
};
