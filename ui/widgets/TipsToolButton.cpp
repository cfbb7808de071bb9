#include "ui/widgets/TipsToolButton.h"

#include "ui/widgets/TipsWidget.h"

#include <QEvent>

namespace {

const QString kActiveIcon = QStringLiteral(":/image/Res/Help-Info.png");
const QString kInactiveIcon = QStringLiteral(":/image/Res/Help-Info-Inactive.png");
const QString kPngSuffix = QStringLiteral(".png");
const QString kDisabledSuffix = QStringLiteral("_disabled.png");
const QPoint kDefaultOffset(-6, 16);

// The disabled picture is shown as drawn: the style would grey a normal icon once more.
QIcon DisabledIcon(const QString& path)
{
    QIcon icon;
    icon.addFile(path, QSize(), QIcon::Normal);
    icon.addFile(path, QSize(), QIcon::Disabled);
    return icon;
}

} // namespace

TipsToolButton::TipsToolButton(QWidget* parent)
    : QToolButton(parent)
    , m_iDx(kDefaultOffset.x())
    , m_iDy(kDefaultOffset.y())
{
    m_pTipsWidget = new TipsWidget(this);
    SetIcons(kActiveIcon, kInactiveIcon);
    installEventFilter(this);
}

QString TipsToolButton::DisabledIconPath(const QString& inactiveIcon)
{
    return inactiveIcon.left(inactiveIcon.lastIndexOf(kPngSuffix)) + kDisabledSuffix;
}

void TipsToolButton::SetTipsText(const QString& text, bool isLink)
{
    m_pTipsWidget->SetTipsText(text, isLink);
}

void TipsToolButton::SetTipsOffset(int dx, int dy)
{
    m_iDx = dx;
    m_iDy = dy;
}

void TipsToolButton::SetTipsSize(int width, int height)
{
    m_pTipsWidget->SetTipsSize(width, height);
}

void TipsToolButton::SetIcons(const QString& activeIcon, const QString& inactiveIcon)
{
    m_ActiveIcon = QIcon(activeIcon);
    m_InactiveIcon = QIcon(inactiveIcon);
    m_DisabledIcon = DisabledIcon(DisabledIconPath(inactiveIcon));
    setIcon(m_InactiveIcon);
}

void TipsToolButton::setButtonStatus(bool bPress)
{
    m_bShown = bPress;
    if (bPress) {
        setIcon(m_ActiveIcon);
        ShowNote();
    } else {
        HideNoteUnlessPressed();
    }
}

void TipsToolButton::OnHideDialog()
{
    m_bShown = false;
    HideNoteUnlessPressed();
}

bool TipsToolButton::eventFilter(QObject* target, QEvent* event)
{
    if (target == this && event->type() == QEvent::EnabledChange)
        setIcon(RestingIcon());
    return QToolButton::eventFilter(target, event);
}

void TipsToolButton::mousePressEvent(QMouseEvent*)
{
    // No base handling: the button emits no clicked signal, it only opens its note.
    m_bPressed = true;
    m_bShown = true;
    setIcon(m_ActiveIcon);
    ShowNote();
}

void TipsToolButton::mouseReleaseEvent(QMouseEvent*)
{
    m_bPressed = false;
}

void TipsToolButton::ShowNote()
{
    m_pTipsWidget->move(mapToGlobal(QPoint(0, 0)) + QPoint(m_iDx, m_iDy));
    m_pTipsWidget->show();
    m_pTipsWidget->raise();
    m_pTipsWidget->activateWindow();
}

void TipsToolButton::HideNoteUnlessPressed()
{
    if (m_bPressed)
        return;
    setIcon(RestingIcon());
    m_pTipsWidget->hide();
}

const QIcon& TipsToolButton::RestingIcon() const
{
    return isEnabled() ? m_InactiveIcon : m_DisabledIcon;
}
