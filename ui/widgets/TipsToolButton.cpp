#include "ui/widgets/TipsToolButton.h"

#include "ui/widgets/TipsWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

#include <utility>

namespace {

const QString kActiveIcon = QStringLiteral(":/image/Res/Help-Info.png");
const QString kInactiveIcon = QStringLiteral(":/image/Res/Help-Info-Inactive.png");
const QString kPngSuffix = QStringLiteral(".png");
const QString kDisabledSuffix = QStringLiteral("_disabled.png");
const QPoint kDefaultOffset(-6, 16);

// The icons of the help buttons, decoded once for all of them (a window has a few dozen
// buttons with the same three pictures); dropped with the application.
QHash<QString, QIcon>& IconCache()
{
    static QHash<QString, QIcon> cache;
    return cache;
}

void DropIconCache()
{
    IconCache().clear();
}

// The icon of the picture at path; disabled: the picture serves the disabled mode as drawn
// (the style would grey a normal icon once more).
QIcon CachedIcon(const QString& path, bool disabled)
{
    QHash<QString, QIcon>& cache = IconCache();
    if (cache.isEmpty())
        qAddPostRoutine(DropIconCache);
    const QString key = disabled ? QStringLiteral("disabled:") + path : path;
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QIcon icon;
    icon.addFile(path, QSize(), QIcon::Normal);
    if (disabled)
        icon.addFile(path, QSize(), QIcon::Disabled);
    cache.insert(key, icon);
    return icon;
}

} // namespace

TipsToolButton::TipsToolButton(QWidget* parent)
    : QToolButton(parent)
    , m_iDx(kDefaultOffset.x())
    , m_iDy(kDefaultOffset.y())
{
    SetIcons(kActiveIcon, kInactiveIcon);
    installEventFilter(this);
}

QString TipsToolButton::DisabledIconPath(const QString& inactiveIcon)
{
    return inactiveIcon.left(inactiveIcon.lastIndexOf(kPngSuffix)) + kDisabledSuffix;
}

TipsWidget* TipsToolButton::GetTipsWidget() const
{
    if (m_pTipsWidget)
        return m_pTipsWidget;
    // The note is made when first needed; what was set before is set on it in the same order.
    m_pTipsWidget = new TipsWidget(const_cast<TipsToolButton*>(this));
    if (m_PendingSize.isValid())
        m_pTipsWidget->SetTipsSize(m_PendingSize.width(), m_PendingSize.height());
    const PendingText* order[2] = {&m_PendingPlain, &m_PendingLink};
    if (!m_bLinkLast)
        std::swap(order[0], order[1]);
    for (const PendingText* text : order) {
        if (text->set)
            m_pTipsWidget->SetTipsText(text->text, text == &m_PendingLink);
    }
    m_PendingPlain = {};
    m_PendingLink = {};
    return m_pTipsWidget;
}

void TipsToolButton::SetTipsText(const QString& text, bool isLink)
{
    if (m_pTipsWidget) {
        m_pTipsWidget->SetTipsText(text, isLink);
        return;
    }
    PendingText& pending = isLink ? m_PendingLink : m_PendingPlain;
    pending.text = text;
    pending.set = true;
    m_bLinkLast = isLink;
}

void TipsToolButton::SetTipsOffset(int dx, int dy)
{
    m_iDx = dx;
    m_iDy = dy;
}

void TipsToolButton::SetTipsSize(int width, int height)
{
    if (m_pTipsWidget)
        m_pTipsWidget->SetTipsSize(width, height);
    else
        m_PendingSize = QSize(width, height);
}

void TipsToolButton::SetIcons(const QString& activeIcon, const QString& inactiveIcon)
{
    m_ActiveIcon = CachedIcon(activeIcon, false);
    m_InactiveIcon = CachedIcon(inactiveIcon, false);
    m_DisabledIcon = CachedIcon(DisabledIconPath(inactiveIcon), true);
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
    GetTipsWidget();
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
    if (m_pTipsWidget)
        m_pTipsWidget->hide();
}

const QIcon& TipsToolButton::RestingIcon() const
{
    return isEnabled() ? m_InactiveIcon : m_DisabledIcon;
}
