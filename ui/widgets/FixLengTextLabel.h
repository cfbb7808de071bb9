#pragma once

// A label that shows its text elided at the right when the text is wider than the label.

#include <QLabel>

class FixLengTextLabel : public QLabel {
    Q_OBJECT

public:
    explicit FixLengTextLabel(QWidget* parent = nullptr);

    // Fitted once, to the current width: a later resize does not fit it again.
    void SetFixLengText(const QString& text);
    QString GetFullText() const { return m_strFullText; }

private:
    QString m_strFullText;
};
