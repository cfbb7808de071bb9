#pragma once

// A push button that shows its text elided at the right when the text is wider than the
// button (less its icon), with the whole text as its tooltip.

#include <QPushButton>

class FixLengTextButton : public QPushButton {
    Q_OBJECT

public:
    explicit FixLengTextButton(QWidget* parent = nullptr);

    // Fitted once, to the current width: a later resize does not fit it again.
    void SetFixLengText(const QString& text);
    QString GetFullText() const { return m_strFullText; }

private:
    QString m_strFullText;
};
