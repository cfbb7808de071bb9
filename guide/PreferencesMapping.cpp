/*
 * Draws a tablet's picture with its active area beside a miniature of the desktop, and writes a
 * display choice into the tablet records. SetTablet comes first: it copies the device attributes
 * and the screen table, then has UpdateLayout and UpdateMarker turn them into rectangles that
 * paintEvent draws. SetScreenIndex works on those rectangles and passes the area to SetScreenArea.
 * The bound tablet and its record are plain pointers that the widget does not own, so
 * SetTablet(nullptr) must come before either is destroyed.
 */
#include "guide/PreferencesMapping.h"

#include "guide/CTablet.h"
#include "guide/TabletSlots.h"
#include "records/RecordIndex.h"

#include <QDebug>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTransform>

namespace guide {

namespace {

// The device extent, the picture turn and the picture rectangle follow the record's
// orientation; a value the file holds outside the four turns is shown as unturned.
constexpr int kMappingLastOrientation = 3;

int MappingOrientation(const TABLETXMLDATA* data)
{
    if (!data || data->Orientation < 0 || data->Orientation > kMappingLastOrientation)
        return 0;
    return data->Orientation;
}

QPixmap CaptureToolkitScreen(int index)
{
    // The screen list is read afresh on each call, so an index that was valid at the last paint
    // may be out of range now.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
        return {};
    return screens.at(index)->grabWindow(0);
}

// One capture function shared by every preview, held in a local static that starts as the
// toolkit's grab.
PreferencesMapping::ScreenCapture& MappingScreenCapture()
{
    static PreferencesMapping::ScreenCapture capture = CaptureToolkitScreen;
    return capture;
}

} // namespace

PreferencesMapping::PreferencesMapping(QWidget* parent)
    : QWidget(parent)
{
    SetupForm();
}

void PreferencesMapping::SetupForm()
{
    setObjectName(QStringLiteral("PreferencesMapping"));
    resize(810, 311);
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(QStringLiteral("border: 0px solid #CCCCCC;"));

    m_pGroupBox = new QGroupBox(this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox_mapping"));
    m_pGroupBox->setGeometry(0, 0, 810, 311);
    m_pGroupBox->setStyleSheet(QString());
    m_pGroupBox->setTitle(QString());

    m_pLabelBgTablet = new QLabel(m_pGroupBox);
    m_pLabelBgTablet->setObjectName(QStringLiteral("label_bgtablet"));
    // SetTablet scales the picture to this same rectangle and paintEvent centres it there, so
    // label and painting move together.
    m_pLabelBgTablet->setGeometry(kTabletLabelRect);
    m_pLabelBgTablet->setFrameShape(QFrame::NoFrame);
    m_pLabelBgTablet->setAlignment(Qt::AlignCenter);

    m_pLabScreen = new QLabel(m_pGroupBox);
    m_pLabScreen->setObjectName(QStringLiteral("lab_screen"));
    m_pLabScreen->setGeometry(kScreenLabelRect);
    m_pLabScreen->setFrameShape(QFrame::NoFrame);
    m_pLabScreen->setAlignment(Qt::AlignCenter);

    m_pLabelTabletArea = new QLabel(m_pGroupBox);
    m_pLabelTabletArea->setObjectName(QStringLiteral("label_tabletarea"));
    m_pLabelTabletArea->setGeometry(60, 110, 151, 111);
    m_pLabelTabletArea->setFrameShape(QFrame::NoFrame);

    m_pLabelBg = new QLabel(m_pGroupBox);
    m_pLabelBg->setObjectName(QStringLiteral("label_bg"));
    m_pLabelBg->setGeometry(0, 10, 811, 301);
    m_pLabelBg->setStyleSheet(QStringLiteral("border: 0px solid #CCCCCC;"));

    // Bottom to top: background, tablet picture, tablet area, screens.
    m_pLabelBg->lower();
    m_pLabelBgTablet->raise();
    m_pLabelTabletArea->raise();
    m_pLabScreen->raise();

    // The labels only lend their geometry; the widget paints over the whole of them.
    for (QLabel* label : {m_pLabelBg, m_pLabelBgTablet, m_pLabelTabletArea, m_pLabScreen})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PreferencesMapping::SetScreenCapture(ScreenCapture capture)
{
    // paintEvent calls the function without testing it, and calling an empty std::function throws;
    // hence the default in its place.
    MappingScreenCapture() = capture ? std::move(capture) : ScreenCapture(CaptureToolkitScreen);
}

QRect PreferencesMapping::PreviewRect(int index) const
{
    const QRect* rect = RecordAt(m_PreviewRects, index);
    return rect ? *rect : QRect();
}

void PreferencesMapping::SetTablet(CTablet* tablet, bool keepMarker)
{
    if (!tablet) {
        m_pTablet = nullptr;
        // With no record bound, SetScreenArea returns before it touches any tablet.
        m_pTabletData = nullptr;
        update();
        return;
    }
    TABLETXMLDATA* data = tablet->GetTabletXmlData();
    if (tablet->m_SubDevices.isEmpty() || !data)
        return;

    m_pTablet = tablet;
    m_pTabletData = data;
    m_Attributes = tablet->m_DeviceAttributes;
    qDebug() << "Mapping preview:" << m_Attributes.ModelName;

    const int orientation = MappingOrientation(data);
    m_DevicePicturePath = QStringLiteral(":/image/Res/%1.png").arg(QString::fromLocal8Bit(m_Attributes.ModelName));
    QPixmap picture(m_DevicePicturePath);
    if (!picture.isNull()) {
        // The turn comes before the scaling so that the turned outline is what gets fitted: a 400
        // x 200 picture at orientation 1 becomes 200 x 400 and then 80 x 160 inside the 230 x 160
        // label.
        picture = picture.transformed(QTransform().rotate(orientation * 90.0), Qt::SmoothTransformation)
                      .scaled(kTabletLabelRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    m_DevicePixmap = picture;

    // A quarter turn either way swaps the device's width and height; a half turn keeps them.
    const bool turned = orientation == 1 || orientation == 3;
    m_DeviceRect = turned ? QRect(0, 0, m_Attributes.Height, m_Attributes.Width)
                          : QRect(0, 0, m_Attributes.Width, m_Attributes.Height);
    // The orientation lies within 0 to 3 here, so the dereference relies on Pictures holding an
    // entry for each of the four turns.
    const PICTURERECT& pic = *RecordAt(data->Pictures, orientation);
    m_TabletPicRect = QRect(pic.X, pic.Y, pic.W, pic.H);

    // The preview keeps its own copy of the rectangles, so a later change of the screen table
    // shows only after another SetTablet. IsUsableScreenArea, in contrast, reads the table itself.
    for (int i = 0; i < kScreenTableSize; ++i)
        m_ScreenRects[i] = g_ScreenTable.Rects[i];
    m_ScreenCount = g_ScreenTable.DisplayCount;
    UpdateLayout();

    if (!keepMarker)
        UpdateMarker();
    update();
}

// Scales the active area from device units to picture pixels. With an extent 20000 wide and a
// picture 200 wide at x 15, TX 5000 gives 15 + 50 = 65 and TW 10000 gives a width of 100. The
// products are 64-bit, and the division comes last so that small values are not cut to zero.
void PreferencesMapping::UpdateMarker()
{
    m_TabletAreaRect = QRect();
    if (!m_pTabletData)
        return;
    const qint64 extentW = m_DeviceRect.width();
    const qint64 extentH = m_DeviceRect.height();
    // Both extents are divisors below; a zero one leaves the marker empty and paintEvent skips it.
    if (extentW == 0 || extentH == 0)
        return;
    const QRect& pic = m_TabletPicRect;
    const TABLETXMLDATA& d = *m_pTabletData;
    m_TabletAreaRect = QRect(int(pic.x() + d.TX * qint64(pic.width()) / extentW),
                             int(pic.y() + d.TY * qint64(pic.height()) / extentH),
                             int(qint64(pic.width()) * d.TW / extentW),
                             int(qint64(pic.height()) * d.TH / extentH));
}

// Fits the desktop into the screen label and maps the displays and the selected area by the same
// ratio. It can also change the bound record: an unset area is filled and an oversized one
// narrowed.
void PreferencesMapping::UpdateLayout()
{
    const QRect a = kScreenLabelRect;
    const QRect desktop = m_ScreenRects[0];
    // Cleared first, so a display that has gone leaves no old rectangle behind.
    for (QRect& rect : m_PreviewRects)
        rect = QRect();

    // The larger ratio makes both sides fit. A 3840 x 1080 desktop in the 531 x 301 label gives
    // about 7.23, a miniature of roughly 531 x 149, centred at y 85.
    m_Scale = std::max(double(desktop.width()) / a.width(), double(desktop.height()) / a.height());
    if (desktop.width() > 0 && desktop.height() > 0 && m_Scale > 0) {
        const double width = desktop.width() / m_Scale;
        const double height = desktop.height() / m_Scale;
        m_OffsetX = int(a.x() + (a.width() - width) * 0.5);
        m_OffsetY = int(a.y() + (a.height() - height) * 0.5);
        const int w = int(width);
        const int h = int(height);
        m_PreviewRects[0] = QRect(m_OffsetX, m_OffsetY, w, h);

        // Entry 0 is the desktop, so at most kScreenTableSize - 1 displays fit, whatever the count
        // says.
        const int count = std::min(m_ScreenCount, kScreenTableSize - 1);
        for (int i = 1; i <= count; ++i) {
            const QRect& s = m_ScreenRects[i];
            // Taking off the desktop's origin keeps displays at negative coordinates inside the
            // miniature. On that 3840 wide desktop a display at x 1920 starts at 260 + 265 = 525.
            m_PreviewRects[i] = QRect(int(m_OffsetX + qint64(s.x() - desktop.x()) * w / desktop.width()),
                                      int(m_OffsetY + qint64(s.y() - desktop.y()) * h / desktop.height()),
                                      int(qint64(s.width()) * w / desktop.width()),
                                      int(qint64(s.height()) * h / desktop.height()));
        }
    }

    m_SelectRect = QRect();
    if (m_pTabletData) {
        TABLETXMLDATA& d = *m_pTabletData;
        // Only a real screen fills or narrows the area: without one the record keeps it.
        const QRect* screen = RecordAt(g_ScreenTable.Rects, d.ScreenMappingId);
        if (screen && IsUsableScreenArea(*screen)) {
            // A size of 0 by 0 means no area has been set yet, so the record takes over the whole
            // mapped screen.
            if (d.SW == 0 && d.SH == 0) {
                d.SX = std::int16_t(screen->x());
                d.SY = std::int16_t(screen->y());
                d.SW = std::int16_t(screen->width());
                d.SH = std::int16_t(screen->height());
            }
            // Only the size shrinks, not the position: SW 2560 on a screen 1920 wide becomes 1920
            // and SX stays.
            if (screen->width() < d.SW)
                d.SW = std::int16_t(screen->width());
            if (screen->height() < d.SH)
                d.SH = std::int16_t(screen->height());
        }
        m_ScreenArea = QRect(d.SX, d.SY, d.SW, d.SH);
        const QRect& p = m_PreviewRects[0];
        if (desktop.width() > 0 && desktop.height() > 0) {
            m_SelectRect = QRect(int(p.x() + qint64(m_ScreenArea.x() - desktop.x()) * p.width() / desktop.width()),
                                 int(p.y() + qint64(m_ScreenArea.y() - desktop.y()) * p.height() / desktop.height()),
                                 int(qint64(p.width()) * m_ScreenArea.width() / desktop.width()),
                                 int(qint64(p.height()) * m_ScreenArea.height() / desktop.height()));
        }
    }
    qDebug() << "Mapping preview desktop:" << m_PreviewRects[0];
    update();
}

// Moves the selection to a table entry and hands its area to SetScreenArea. The frame and the
// index follow the choice even when SetScreenArea then writes nothing.
void PreferencesMapping::SetScreenIndex(int index)
{
    const QRect* preview = RecordAt(m_PreviewRects, index);
    const QRect* screen = RecordAt(m_ScreenRects, index);
    if (!preview || !screen)
        return;
    m_ScreenIndex = index;
    // One pixel in on each side: a preview 265 wide gets a frame 263 wide.
    m_SelectRect = preview->adjusted(1, 1, -1, -1);
    m_ScreenArea = *screen;
    SetScreenArea(m_ScreenArea, index);
    update();
}

void PreferencesMapping::SetScreenArea(const QRect& area, int index)
{
    if (!m_pTabletData)
        return;
    // Catches the null rectangle of a table entry without a display, which would otherwise wipe
    // the mapping of every tablet.
    if (!IsUsableScreenArea(area)) {
        qInfo("Display choice %d: the screen area %dx%d at %d,%d is no screen's; every tablet keeps "
              "its screen mapping", index, area.width(), area.height(), area.x(), area.y());
        return;
    }
    const auto apply = [&area, index](TABLETXMLDATA& d, int type) {
        // Other device types get the area but keep their mapping id.
        if (DeviceType::IsPenTablet(type))
            d.ScreenMappingId = std::int16_t(index);
        d.SX = std::int16_t(area.x());
        d.SY = std::int16_t(area.y());
        d.SW = std::int16_t(area.width());
        d.SH = std::int16_t(area.height());
    };
    apply(*m_pTabletData, m_Attributes.TabletType);
    for (CTablet* other : g_tablets) {
        if (!other)
            continue;
        TABLETXMLDATA* data = other->GetTabletXmlData();
        // The bound record was written just above, so it is passed over when its device turns up
        // in the list.
        if (data && data != m_pTabletData)
            apply(*data, other->m_DeviceAttributes.TabletType);
    }
}

// Paints from back to front, the selection frame last so that it lies over the captures.
void PreferencesMapping::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);

    if (!m_DevicePixmap.isNull()) {
        const int left = kTabletLabelRect.x() + (kTabletLabelRect.width() - m_DevicePixmap.width()) / 2;
        const int top = kTabletLabelRect.y() + (kTabletLabelRect.height() - m_DevicePixmap.height()) / 2;
        painter.drawPixmap(left, top, m_DevicePixmap);
    }

    const QPixmap marker(QStringLiteral(":/image/Res/guide_tabletArea.png"));
    if (!marker.isNull() && !m_TabletAreaRect.isEmpty())
        painter.drawPixmap(m_TabletAreaRect, marker);

    const int count = std::min(m_ScreenCount, kScreenTableSize - 1);
    for (int i = 1; i <= count; ++i) {
        // Table entry i is the toolkit's screen i - 1, since entry 0 is the desktop. Each paint
        // captures every display anew, which keeps the miniature current but makes repaints
        // costly.
        const QPixmap capture = MappingScreenCapture()(i - 1);
        if (!capture.isNull() && !m_PreviewRects[i].isEmpty())
            painter.drawPixmap(m_PreviewRects[i], capture);
    }

    const QPixmap frame(QStringLiteral(":/image/Res/guide_screenArea.png"));
    if (!frame.isNull() && !m_SelectRect.isEmpty())
        painter.drawPixmap(m_SelectRect, frame);
}

} // namespace guide
