/*
 * Shows a button's help text in a small frameless window that holds a text box and a link label in
 * the same place; SetTipsText leaves one of them visible. SetTipsSize resizes window, frame and
 * both text widgets together, and FittedHeight measures the visible one so that a caller can
 * choose that size. On loss of activation the event filter emits TipsWidgetShow(false), and the
 * owning button decides whether to hide the note.
 */
#include "ui/widgets/TipsWidget.h"

#include "ui/widgets/ExternalLink.h"
#include "ui/widgets/ShadowMarginMask.h"
#include "ui/widgets/TextLayout.h"
#include "ui/widgets/TipsToolButton.h"

#include <QEvent>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

#include <memory>

namespace {

// Sizes until SetTipsSize is called: 10 + 204 + 10 gives the window's width of 224, 10 + 400 + 10
// its height of 420.
const QSize kWindowSize(224, 420);
const QRect kFrameGeometry(10, 10, 204, 400);
const QRect kTextGeometry(10, 10, 194, 390);
// The window is larger than its frame by this much each way, the frame larger than its text.
constexpr int kMargin = 20;
// The style sheet rounds the frame's corners by 4 pixels (CommonWidgets.qss).
constexpr int kTipsFrameRadius = 4;

} // namespace

TipsWidget::TipsWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("TipsWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(kWindowSize);

    m_pFrame = new QWidget(this);
    m_pFrame->setObjectName(QStringLiteral("TipsWidget1"));
    m_pFrame->setGeometry(kFrameGeometry);
    // Without a compositing manager the margin around the frame would be black: cut away.
    new ShadowMarginMask(this, m_pFrame, kTipsFrameRadius);

    m_pTextEdit = new QTextEdit(m_pFrame);
    m_pTextEdit->setObjectName(QStringLiteral("TipsWidgetTextEdit"));
    m_pTextEdit->setGeometry(kTextGeometry);
    m_pTextEdit->setReadOnly(true);

    m_pLinkLabel = new QLabel(m_pFrame);
    m_pLinkLabel->setObjectName(QStringLiteral("TipsWidgetTextEdit1"));
    m_pLinkLabel->setGeometry(kTextGeometry);
    m_pLinkLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pLinkLabel->setScaledContents(false);
    m_pLinkLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLinkLabel->setWordWrap(true);
    ExternalLink::ConnectLabel(m_pLinkLabel);

    // With another kind of parent nothing is connected, and losing activation leaves the note up.
    if (auto* button = qobject_cast<TipsToolButton*>(parent))
        m_ButtonConnection = connect(this, &TipsWidget::TipsWidgetShow, button,
                                     &TipsToolButton::setButtonStatus, Qt::DirectConnection);
    installEventFilter(this);
}

TipsWidget::~TipsWidget()
{
    // A button that deletes its child note has already lost its TipsToolButton part, so the link
    // to its slot is cut here.
    disconnect(m_ButtonConnection);
}

void TipsWidget::SetTipsText(const QString& text, bool isLink)
{
    if (isLink) {
        m_pLinkLabel->setText(text);
    } else {
        m_pTextEdit->setText(text);
        m_pTextEdit->setReadOnly(true);
        // setText replaces the paragraphs, so the alignment is applied again after it.
        TextLayout::AlignAllParagraphs(m_pTextEdit, Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_pLinkLabel->setVisible(isLink);
    m_pTextEdit->setVisible(!isLink);
}

void TipsWidget::SetTipsSize(int width, int height)
{
    // For 300 x 200 the window becomes 320 x 220 and the text 280 x 180.
    resize(width + kMargin, height + kMargin);
    m_pFrame->resize(width, height);
    m_pTextEdit->resize(width - kMargin, height - kMargin);
    m_pLinkLabel->resize(width - kMargin, height - kMargin);
}

int TipsWidget::FittedHeight(int width) const
{
    const int textWidth = width - kMargin;
    int textHeight = 0;
    // isHidden reflects the choice made by SetTipsText even before the note is shown, when
    // isVisible is false for both.
    if (!m_pLinkLabel->isHidden()) {
        m_pLinkLabel->ensurePolished();
        textHeight = m_pLinkLabel->heightForWidth(textWidth);
    } else {
        // The box's font comes from the style sheet.
        m_pTextEdit->ensurePolished();
        const int frame = m_pTextEdit->frameWidth();
        // The layout runs on a copy, so measuring leaves the displayed document's width alone.
        const std::unique_ptr<QTextDocument> document(m_pTextEdit->document()->clone());
        document->setTextWidth(textWidth - 2 * frame);
        textHeight = qCeil(document->size().height()) + 2 * frame;
    }
    return textHeight + kMargin;
}

bool TipsWidget::eventFilter(QObject* target, QEvent* event)
{
    if (target == this && event->type() == QEvent::WindowDeactivate) {
        // The direct connection runs setButtonStatus before emit returns; a button still held down
        // keeps the note up.
        emit TipsWidgetShow(false);
        return true;
    }
    return QWidget::eventFilter(target, event);
}
