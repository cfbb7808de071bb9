/*
 * Draws a coloured frame around a rectangle on the screen and has a tip show a name for it.
 * ShowArea can be called again to move both; CloseWidget closes the tip, notifies the companion
 * window and closes this one. The object deletes itself on close, so it must not be used
 * afterwards.
 */
#include "ui/mapping/VegaScreenSelectArea.h"

#include "platform/WindowSystem.h"
#include "ui/mapping/ChangeScreenNameTips.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPainter>

namespace {

const QColor kFrameColour(255, 203, 5, 179);
constexpr int kFrameWidth = 10;

} // namespace

VegaScreenSelectArea::VegaScreenSelectArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VegaScreenSelectArea"));
    setWindowTitle(QStringLiteral("Form"));
    resize(70, 68);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DeleteOnClose);
    m_pTips = new ChangeScreenNameTips(this);
}

void VegaScreenSelectArea::ShowArea(QRect rect, QString name, bool allDisplays)
{
    // With all displays there is no single rectangle to frame: the window is hidden and the tip
    // alone is asked to show.
    if (allDisplays) {
        resize(0, 0);
        hide();
        update();
        if (m_pTips)
            m_pTips->ShowName(name, rect.x(), rect.y());
        return;
    }
    resize(rect.size());
    move(rect.topLeft());
    if (m_pTips)
        m_pTips->ShowName(name, rect.x(), rect.y());
    show();
    update();
}

bool VegaScreenSelectArea::CloseWidget()
{
    if (m_pTips)
        m_pTips->CloseTip();
    // A handle of 0 means no such window was found, and the message is skipped. The timeout keeps
    // a companion that hangs from blocking the close for good.
    const platform::WindowHandle companion =
        platform::WindowSystem::findWindow(platform::kQtWindowClassName, kCompanionTitle);
    if (companion != 0
        && !platform::WindowSystem::sendMessageTimeout(companion, kCloseSelectAreaMessage, 0, 0, kCompanionTimeoutMs))
        qInfo("The UI companion did not take WM_CLOSE_SELECTAREA within %u ms", kCompanionTimeoutMs);
    return close();
}

void VegaScreenSelectArea::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VegaScreenSelectArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(kFrameColour, kFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the widget's edge, so half of its 10 pixels falls outside and 5 show
    // on each side.
    painter.drawRect(0, 0, width(), height());
}
