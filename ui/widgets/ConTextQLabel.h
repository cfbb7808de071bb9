#pragma once

// A label that shows a prefix ("OS:"), a tab and a grey context ("Windows 11"), as the
// diagnostics and device pages list their values.

#include <QLabel>

class ConTextQLabel : public QLabel {
    Q_OBJECT

public:
    explicit ConTextQLabel(QWidget* parent = nullptr);

    // Shows the stored prefix (taken from the label's text up to its first ":" when none is
    // stored yet), a tab and the grey context.
    void SetContext(const QString& context);
    // With a context: shows text (the label's own prefix when empty), a tab and the grey
    // context, and stores both. Without: shows the stored prefix, a tab and text unstyled, or
    // text alone when no prefix is stored.
    void SetContextText(const QString& text, const QString& context);

    QString GetPrefix() const { return m_strPrefix; }

private:
    // The label's current text up to its first ":", plus ":".
    QString PrefixOfText() const;

    QString m_strPrefix;
    QString m_strStyledContext;
};
