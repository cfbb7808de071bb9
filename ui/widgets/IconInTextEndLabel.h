#pragma once

// A label whose text is followed by a 24 x 24 icon; with a link set, a press on the icon
// opens the link in the browser (web addresses only, see ExternalLink).

#include <QLabel>

class IconInTextEndLabel : public QLabel {
    Q_OBJECT

public:
    static constexpr int kIconSize = 24;

    explicit IconInTextEndLabel(QWidget* parent = nullptr);

    // Shows text, elided when it is wider than the label less the icon, and places the icon
    // behind it.
    void SetIconText(const QString& text);
    // The icon's link. Only once the icon exists (after SetIconText): a non-null url also
    // gives the icon its help picture.
    void SetLinkUrl(const QString& url);

    QString GetFullText() const { return m_strFullText; }
    QLabel* GetIconLabel() const { return m_pIconLabel; }

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QString m_strFullText;
    QString m_strLinkUrl;
    QLabel* m_pIconLabel = nullptr;
};
