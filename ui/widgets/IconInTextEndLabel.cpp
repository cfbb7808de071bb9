/*
 * Fits the text into the label and puts a child label with the icon behind it. SetIconText makes
 * that child on its first call, so it must come before SetLinkUrl, which until then returns
 * without storing the link. Presses on the child arrive through this label's event filter.
 */
#include "ui/widgets/IconInTextEndLabel.h"

#include "ui/widgets/ExternalLink.h"
#include "ui/widgets/TextLayout.h"

#include <QEvent>

namespace {

// The icon stands this far behind the end of the text.
constexpr int kIconGap = 60;
const QString kIconStyle = QStringLiteral("image:url(:/image/Res/iconmonstr-help-3.png);");

} // namespace

IconInTextEndLabel::IconInTextEndLabel(QWidget* parent)
    : QLabel(parent)
{
}

void IconInTextEndLabel::SetIconText(const QString& text)
{
    m_strFullText = text;
    QString shown = text;
    int textWidth = TextLayout::Advance(font(), text);
    if (textWidth > width()) {
        textWidth = width() - kIconSize;
        shown = TextLayout::ElideRight(font(), text, textWidth);
    }
    if (!m_pIconLabel) {
        m_pIconLabel = new QLabel(this);
        m_pIconLabel->installEventFilter(this);
    }
    // A text 100 wide puts the icon at x 160; a label 40 high puts it at y 8.
    m_pIconLabel->setGeometry(textWidth + kIconGap, (height() - kIconSize) / 2, kIconSize, kIconSize);
    m_pIconLabel->show();
    setText(shown);
}

void IconInTextEndLabel::SetLinkUrl(const QString& url)
{
    if (!m_pIconLabel)
        return;
    if (!url.isNull())
        m_pIconLabel->setStyleSheet(kIconStyle);
    m_strLinkUrl = url;
}

bool IconInTextEndLabel::eventFilter(QObject* target, QEvent* event)
{
    if (target == m_pIconLabel && event->type() == QEvent::MouseButtonPress && !m_strLinkUrl.isEmpty())
        ExternalLink::Open(m_strLinkUrl);
    return QLabel::eventFilter(target, event);
}
