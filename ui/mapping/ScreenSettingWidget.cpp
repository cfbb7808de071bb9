/*
 * Edits one rectangle in native desktop pixels through three inputs that meet in the spin boxes.
 * SetScreenInfo comes first: it copies the screen table, lays out the preview and sets the ranges
 * the other methods rely on. A typed value, a rubber-band drag and a pick on the overlay each end
 * in m_Spins, from which GetScreenRect answers, and in m_ScreenAreaPreview, which paintEvent
 * draws. The overlay reports logical pixels, so its pick goes through LogicalToNative first.
 */
#include "ui/mapping/ScreenSettingWidget.h"

#include "engine/devices/ScreenTables.h"
#include "ui/language/LanguageText.h"
#include "ui/mapping/QRubber.h"
#include "ui/mapping/SelectScreenArea.h"

#include <QDebug>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMutexLocker>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <cmath>

namespace {

const QString kScreenSettingBackground = QStringLiteral(":/image/Res/ScreenSetting.png");
const QString kScreenSettingArea = QStringLiteral(":/image/Res/screenArea.png");
const QColor kScreenSettingMonitorOutline(222, 222, 222, 255);
const QColor kScreenSettingMonitorFill(61, 61, 61, 0);
const QColor kScreenSettingAreaOutline(255, 195, 15, 255);
constexpr int kScreenSettingAreaPenWidth = 2;

// Whether a point counts as lying on a monitor: inside it (edges included) or on the line of
// any of its four edges, one pixel beyond the right and bottom ones included.
bool PointOnMonitor(const QRect& monitor, const QPoint& p)
{
    // For a monitor at x 0 and 1920 wide, contains() ends at x 1919, but LogicalToNative passes x
    // + width, 1920, for a pick that reaches the edge; the sums let that corner in.
    return monitor.contains(p) || monitor.x() + monitor.width() == p.x() || monitor.y() + monitor.height() == p.y()
        || monitor.x() == p.x() || monitor.y() == p.y();
}

// One corner from the logical to the native pixels of its monitor; false without a logical
// size.
bool CornerToNative(const QPoint& p, const QRect& logical, const QRect& native, QPoint* out)
{
    if (logical.width() <= 0 || logical.height() <= 0)
        return false;
    // The offset is measured from the native origin, so both tables must give a monitor the same
    // origin and differ in size only. For a monitor at x 3840, 3840 native and 1920 logical pixels
    // wide, p.x() 4800 becomes 3840 + 960 * 3840 / 1920 = 5760.
    const double x = native.x() + double(p.x() - native.x()) * native.width() / logical.width();
    const double y = native.y() + double(p.y() - native.y()) * native.height() / logical.height();
    *out = QPoint(int(std::trunc(x)), int(std::trunc(y)));
    return true;
}

} // namespace

ScreenSettingWidget::ScreenSettingWidget(QWidget* parent) : QWidget(parent)
{
    BuildForm();
}

// The overlay has no parent, so Qt doesn't delete it along with this widget. The QPointer turns
// null once the overlay has deleted itself, so testing it is enough.
ScreenSettingWidget::~ScreenSettingWidget()
{
    if (m_pOverlay)
        m_pOverlay->close();
}

void ScreenSettingWidget::BuildForm()
{
    setObjectName(QStringLiteral("ScreenSettingWidget"));
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Form"));

    m_pGroupBox = new QGroupBox(this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox_screeninfo"));
    m_pGroupBox->setGeometry(20, 330, 361, 61);
    m_pGroupBox->setTitle(QString());
    m_Spins = AreaSpinBoxes::Build(m_pGroupBox, QLatin1Char('S'), QStringLiteral("_2"), QRect(10, 10, 341, 41));

    m_pPreviewFrame = new QLabel(this);
    m_pPreviewFrame->setObjectName(QStringLiteral("lab_screenshow"));
    m_pPreviewFrame->setGeometry(40, 40, 520, 270);
    m_pPreviewFrame->setFrameShape(QFrame::NoFrame);

    m_pSelectButton = new QPushButton(QStringLiteral("define screen area"), this);
    m_pSelectButton->setObjectName(QStringLiteral("btn_selectscreenarea"));
    m_pSelectButton->setGeometry(390, 340, 171, 41);
    m_pSelectButton->setFocusPolicy(Qt::NoFocus);
    LanguageTextKeepForm(m_pSelectButton, QStringLiteral("ScreenSetWidget.btn"));

    m_pBackground = new QLabel(this);
    m_pBackground->setObjectName(QStringLiteral("lab_screensettingbg"));
    m_pBackground->setGeometry(0, 0, 591, 461);
    m_pBackground->lower();

    m_pRubber = new QRubber(this);
    m_pRubber->setObjectName(QStringLiteral("screenRubber"));
    m_pRubber->setGeometry(QRect());

    for (QSpinBox* box : {m_Spins.x, m_Spins.y, m_Spins.width, m_Spins.height})
        connect(box, &QSpinBox::valueChanged, this, &ScreenSettingWidget::spinBox_valueChanged);
    connect(m_pSelectButton, &QPushButton::clicked, this, &ScreenSettingWidget::on_btn_selectscreenarea_clicked);
    connect(m_pRubber, &QRubber::RubberRectChange, this, &ScreenSettingWidget::on_ScreenRubberRectChange);
}

QRect ScreenSettingWidget::previewRect(int entry) const
{
    return entry >= 0 && entry < MappingModel::kScreenEntries ? m_Preview.rects[entry] : QRect();
}

void ScreenSettingWidget::SetScreenInfo(const QRect* screens, int count, QRect area)
{
    for (int i = 0; i < MappingModel::kScreenEntries; ++i)
        m_ScreenRects[i] = screens[i];
    m_nScreenCount = qBound(0, count, MappingModel::kScreenEntries - 1);
    m_ScreenArea = area;
    const QRect& desktop = m_ScreenRects[0];

    m_Preview = MappingModel::LayoutDesktop(m_ScreenRects, m_nScreenCount, m_pPreviewFrame->geometry());
    const QList<QScreen*> toolkitScreens = QGuiApplication::screens();
    for (int i = 1; i <= m_nScreenCount; ++i) {
        // Pairs table entry i with Qt's screen i - 1, which needs both to list the monitors in the
        // same order. An entry without a screen gets a null pixmap and is drawn as an outline.
        m_ScreenPixmaps[i] = i - 1 < toolkitScreens.size() ? toolkitScreens[i - 1]->grabWindow(0) : QPixmap();
    }
    m_ScreenAreaPreview = m_Preview.mapScaled(area, desktop);

    // The ranges go first because a spin box cuts a value to the range it has at that moment.
    m_Spins.SetRanges(desktop);
    m_Spins.SetValues(area);
    if (m_Spins.Values() != area) {
        qInfo() << "screen-area dialog: the stored area" << area << "lies outside the desktop" << desktop
                << "- shown as" << m_Spins.Values();
        // The preview above came from the area as passed in; redone here, it shows what
        // GetScreenRect will return.
        UpdatePreviewFromSpins();
    }
    m_pRubber->setGeometry(m_Preview.rects[0]);
    update();
}

QRect ScreenSettingWidget::GetScreenRect() const
{
    return m_Spins.Values();
}

void ScreenSettingWidget::UpdatePreviewFromSpins()
{
    m_ScreenAreaPreview = m_Preview.map(m_Spins.Values(), m_ScreenRects[0]);
    update();
}

void ScreenSettingWidget::on_ScreenRubberRectChange(QRect rect, QRect rubberRect)
{
    const QRect& desktop = m_ScreenRects[0];
    const int rw = m_pRubber->width();
    const int rh = m_pRubber->height();
    if (rw <= 0 || rh <= 0 || desktop.width() <= 0 || desktop.height() <= 0)
        return;
    m_ScreenAreaPreview = rect;
    // rubberRect counts from the rubber band's own corner. Multiplying first keeps the fraction
    // from being lost in the integer division: with a desktop at x 0, 3840 wide, and a rubber 520
    // wide, x 130 gives 130 * 3840 / 520 = 960 and x 131 gives 967.
    m_Spins.SetValues(QRect(desktop.x() + rubberRect.x() * desktop.width() / rw,
                            desktop.y() + rubberRect.y() * desktop.height() / rh,
                            rubberRect.width() * desktop.width() / rw, rubberRect.height() * desktop.height() / rh));
    update();
}

void ScreenSettingWidget::spinBox_valueChanged(int)
{
    // sender() is the box that changed, known only while a signal is calling this slot. The
    // preview is redone afterwards, so it follows the values KeepWithin leaves.
    m_Spins.KeepWithin(sender(), m_ScreenRects[0]);
    UpdatePreviewFromSpins();
}

void ScreenSettingWidget::on_btn_selectscreenarea_clicked()
{
    QRect desktop;
    {
        // Held just for the copy, so the mutex is free again while windows are closed, created and
        // shown.
        QMutexLocker lock(&g_MappingMutex);
        desktop = g_NativeScreenRects[0];
    }
    if (m_pOverlay)
        m_pOverlay->close();
    auto* overlay = new SelectScreenArea(nullptr);
    overlay->setAttribute(Qt::WA_DeleteOnClose);
    overlay->setWindowModality(Qt::ApplicationModal);
    overlay->setFixedSize(desktop.size());
    overlay->move(desktop.topLeft());
    connect(overlay, &SelectScreenArea::SetScreenRect, this, &ScreenSettingWidget::on_SetScreenRect);
    m_pOverlay = overlay;
    overlay->show();
    // Escape reaches the overlay's keyPressEvent only when the overlay has the keyboard focus in
    // an active window.
    overlay->setFocus();
    overlay->activateWindow();
}

bool ScreenSettingWidget::LogicalToNative(const QRect& picked, const QRect* logical, const QRect* native, int count,
                                          QRect* result)
{
    const QPoint p1(picked.x(), picked.y());
    const QPoint p2(picked.x() + picked.width(), picked.y() + picked.height());
    count = qBound(0, count, MappingModel::kScreenEntries - 1);
    int i1 = 0;
    for (int i = 1; i <= count && i1 == 0; ++i) {
        if (PointOnMonitor(logical[i], p1))
            i1 = i;
    }
    if (i1 == 0)
        return false;
    // The second corner: on the first corner's monitor or one before it when it can be,
    // otherwise on the first one after it.
    int i2 = 0;
    // This loop doesn't stop at a match, so the last one wins and i1 itself is preferred. With two
    // monitors 1920 wide side by side and p1 on the first, p2 at x 1920 touches both; it is
    // converted with monitor 1 and lands on that monitor's right edge.
    for (int i = 1; i <= i1; ++i) {
        if (PointOnMonitor(logical[i], p2))
            i2 = i;
    }
    for (int i = i1 + 1; i <= count && i2 == 0; ++i) {
        if (PointOnMonitor(logical[i], p2))
            i2 = i;
    }
    if (i2 == 0)
        return false;
    QPoint topLeft;
    QPoint beyond;
    if (!CornerToNative(p1, logical[i1], native[i1], &topLeft) || !CornerToNative(p2, logical[i2], native[i2], &beyond))
        return false;
    *result = QRect(topLeft, beyond);
    return true;
}

void ScreenSettingWidget::on_SetScreenRect(QRect rect)
{
    QRect logical[MappingModel::kScreenEntries];
    int count = 0;
    {
        QMutexLocker lock(&g_MappingMutex);
        for (int i = 0; i < MappingModel::kScreenEntries; ++i)
            logical[i] = g_LogicalScreenRects[i];
        count = g_ScreenCount;
    }
    QRect native;
    // The tables can differ in length, as the logical one is read now and the native one was
    // copied in SetScreenInfo; the smaller count keeps the search to entries both have.
    if (!LogicalToNative(rect, logical, m_ScreenRects, qMin(count, m_nScreenCount), &native)) {
        qWarning() << "screen-area dialog: the picked rectangle" << rect
                   << "has a corner on no monitor of known size; the area stays" << m_Spins.Values();
        return;
    }
    m_Spins.SetValues(native);
    UpdatePreviewFromSpins();
}

void ScreenSettingWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Painted here and not by the label: child widgets are drawn after their parent, so a label
    // showing the picture would cover the monitors and the area.
    painter.drawPixmap(m_pBackground->geometry(), QPixmap(kScreenSettingBackground));
    painter.setPen(QPen(kScreenSettingMonitorOutline, 1));
    painter.setBrush(kScreenSettingMonitorFill);
    for (int i = 1; i <= m_nScreenCount; ++i) {
        const QRect& preview = m_Preview.rects[i];
        if (!m_ScreenPixmaps[i].isNull()) {
            // KeepAspectRatio may leave the pixmap smaller than the preview in one direction;
            // drawPixmap then stretches it to fill the rectangle.
            const QPixmap scaled =
                m_ScreenPixmaps[i].scaled(preview.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawPixmap(preview, scaled);
        }
        painter.drawRect(preview);
    }
    painter.drawPixmap(m_ScreenAreaPreview, QPixmap(kScreenSettingArea));
    painter.setPen(QPen(kScreenSettingAreaOutline, kScreenSettingAreaPenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_ScreenAreaPreview);
}
