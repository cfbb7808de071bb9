/*
 * Draws a frameless translucent overlay around a screen area and reports clicks on its two
 * buttons. SetArea does the layout: it places the window, fits the button and name fonts, shows
 * the tip and requests a repaint; paintEvent then draws from the stored area, name, font size and
 * mode. In all-displays mode each paint takes a fresh copy of the monitor tables under
 * g_MappingMutex. A click is passed on as ButtonSignal with the tablet id and closes nothing here;
 * CloseWidget does that.
 */
#include "ui/mapping/VegaWorkAreaWidget.h"

#include "engine/devices/DisplayTable.h"
#include "ui/language/LanguageText.h"
#include "ui/mapping/ChangeScreenNameTips.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kButtonRowHeight = 60;
constexpr int kMaxButtonWidth = 400;
constexpr int kStartFontSize = 26;
constexpr double kButtonHeightPerPixel = 2.307;
constexpr double kNameWidthFactor = 1.48;
// The overlay stands this far left of and above the area, and is this much larger.
constexpr int kLeftMargin = 5;
constexpr int kTopMargin = 77;
constexpr int kExtraWidth = 10;
constexpr int kExtraHeight = 82;
constexpr int kMonitorNameBand = 48;
// Alpha 179 of 255 is about 70 % opaque, so the screen shows through the translucent window.
const QColor kAreaColour(255, 203, 5, 179);
const QColor kAreaOutline(255, 203, 179, 255);
const QColor kNameColour(0, 0, 60);
const QColor kPictureFill(191, 187, 186, 179);

// The monitors for the all-displays picture, copied under the mapping lock.
struct MonitorPicture {
    QRect desktop;
    QRect monitors[kScreenTableSize];
    QString names[kScreenTableSize];
    int count = 0;
};

// Copies what the paint needs while the lock is held, so the drawing itself runs without it. Entry
// 0 is the whole desktop and the monitors start at 1, hence the limit of kScreenTableSize - 1.
MonitorPicture TakeMonitors()
{
    MonitorPicture picture;
    QMutexLocker lock(&g_MappingMutex);
    picture.desktop = g_NativeScreenRects[0];
    picture.count = qBound(0, g_ScreenCount, kScreenTableSize - 1);
    for (int i = 1; i <= picture.count; ++i) {
        picture.monitors[i] = g_NativeScreenRects[i];
        // The length is bounded by the array, as a name that fills it would have no terminating
        // zero.
        const char* name = g_DisplayTable[i].MonitorName;
        picture.names[i] = QString::fromUtf8(name, qsizetype(qstrnlen(name, sizeof g_DisplayTable[i].MonitorName)));
    }
    return picture;
}

} // namespace

VegaWorkAreaWidget::VegaWorkAreaWidget(int TabletID, QWidget* parent) : QWidget(parent), m_TabletID(TabletID)
{
    setObjectName(QStringLiteral("VegaWorkAreaWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(960, 610);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("VegaWorkAreaBtnWidget"));
    row->setFixedHeight(kButtonRowHeight);
    m_pSwitchButton = new QPushButton(QStringLiteral("Switch Display"), row);
    m_pSwitchButton->setObjectName(QStringLiteral("VegaWorkAreaSwithDisplay"));
    QFont buttonFont = m_pSwitchButton->font();
    buttonFont.setPointSize(kStartFontSize);
    buttonFont.setKerning(true);
    m_pSwitchButton->setFont(buttonFont);
    m_pCloseButton = new QPushButton(row);
    m_pCloseButton->setObjectName(QStringLiteral("VegaWorkAreaCloseBtn"));
    m_pCloseButton->resize(kButtonRowHeight, kButtonRowHeight);
    m_pCloseButton->setIcon(QIcon(QStringLiteral(":/image/Res/VegaWorkAreaClose.png")));
    m_pCloseButton->setIconSize(QSize(kButtonRowHeight, kButtonRowHeight));
    column->addWidget(row);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    connect(m_pSwitchButton, &QPushButton::clicked, this, &VegaWorkAreaWidget::on_VegaWorkAreaSwithDisplay_clicked);
    connect(m_pCloseButton, &QPushButton::clicked, this, &VegaWorkAreaWidget::on_VegaWorkAreaCloseBtn_clicked);
    m_pTips = new ChangeScreenNameTips(this);
    m_pSwitchButton->setText(LanguageText(QStringLiteral("Actions.402"), QStringLiteral("Switch Display")));
}

void VegaWorkAreaWidget::SetAllDisplays(bool allDisplays)
{
    // Stores the mode without a repaint; the picture changes at the next paint, which SetArea
    // requests.
    m_bAllDisplays = allDisplays;
}

void VegaWorkAreaWidget::SetArea(QRect area, QString name, int tipX, int tipY)
{
    m_strScreenName = name;
    // The window is shifted so that the area begins at local (5, 77), where paintEvent draws it.
    // An area of (100, 200, 800, 600) gives a window at (95, 123) of 810 x 682, with 5 pixels left
    // over on the right and at the bottom.
    move(area.x() - kLeftMargin, area.y() - kTopMargin);
    resize(area.width() + kExtraWidth, area.height() + kExtraHeight);
    // For an area 800 wide the button is 200 wide and starts at 300; the close button starts 10
    // pixels after its end, at 510.
    const int buttonWidth = qMin(area.width() / 4, kMaxButtonWidth);
    // The button's text shrinks until it fits the button.
    QFont font = this->font();
    font.setWeight(QFont::Bold);
    int size = kStartFontSize;
    // Stops at kMinFontSize even if the text is still too wide, so the loop also ends for a narrow
    // or empty area.
    for (;; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(m_pSwitchButton->text()) < buttonWidth || size <= kMinFontSize)
            break;
    }
    m_pSwitchButton->setFont(font);
    const int buttonHeight = qMin(int(size * kButtonHeightPerPixel), kButtonRowHeight);
    m_pSwitchButton->setGeometry(area.width() / 2 - buttonWidth / 2, kButtonRowHeight - buttonHeight, buttonWidth,
                                 buttonHeight);
    m_pCloseButton->setGeometry(area.width() / 2 + buttonWidth / 2 + 10, kButtonRowHeight - buttonHeight,
                                buttonHeight, buttonHeight);
    if (m_pTips)
        m_pTips->ShowName(name, tipX, tipY);
    m_nNameFontSize = size;
    m_Area = area;
    // The name left of the buttons shrinks until it fits there.
    const int room = area.width() / 2 - buttonWidth / 2;
    // Starts from the button's size, so the name is at most as large. The width is measured in
    // pixel size while paintEvent draws in point size; the factor 1.48 demands spare room: with
    // 300 pixels free, the measured name must stay under about 203.
    while (m_nNameFontSize > kMinFontSize) {
        QFont nameFont = this->font();
        nameFont.setWeight(QFont::Bold);
        nameFont.setPixelSize(m_nNameFontSize);
        if (int(QFontMetrics(nameFont).horizontalAdvance(m_strScreenName) * kNameWidthFactor) < room)
            break;
        --m_nNameFontSize;
    }
    update();
}

void VegaWorkAreaWidget::CloseWidget()
{
    // The tip goes first, as close() also schedules this object's deletion through
    // WA_DeleteOnClose.
    if (m_pTips)
        m_pTips->CloseTip();
    close();
}

void VegaWorkAreaWidget::on_VegaWorkAreaSwithDisplay_clicked()
{
    emit ButtonSignal(m_TabletID, kSwitchDisplayAction);
}

void VegaWorkAreaWidget::on_VegaWorkAreaCloseBtn_clicked()
{
    emit ButtonSignal(m_TabletID, kCloseAction);
}

void VegaWorkAreaWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The target's name.
    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    font.setStyle(QFont::StyleNormal);
    font.setPointSize(m_nNameFontSize);
    painter.setFont(font);
    painter.setPen(QPen(kNameColour, 1));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.drawText(1, 55, QStringLiteral(" ") + m_strScreenName + QStringLiteral(" "));
    font.setPixelSize(m_nNameFontSize);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The pen is 5 wide and centred on x = 2, so the dashes stay left of the area's edge at 5.
    const QRect outline(2, 74, m_Area.width() + 5, m_Area.height() + 5);
    if (m_bAllDisplays) {
        painter.setPen(QPen(QColor(59, 59, 60), 5, Qt::DashLine, Qt::SquareCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(outline);
        painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(kPictureFill);
        const MonitorPicture picture = TakeMonitors();
        // An empty desktop would mean a division by zero in the scales below.
        if (picture.desktop.width() <= 0 || picture.desktop.height() <= 0)
            return;
        const double sx = double(m_Area.width()) / picture.desktop.width();
        const double sy = double(m_Area.height()) / picture.desktop.height();
        for (int i = 1; i <= picture.count; ++i) {
            const QRect& monitor = picture.monitors[i];
            // Subtracting the desktop's origin keeps monitors at negative coordinates inside the
            // picture. With a desktop from x = -1920, 3840 wide, and an area 960 wide, sx is 0.25
            // and a monitor at x = 0 lands at 485.
            const QRect scaled(int((monitor.x() - picture.desktop.x()) * sx + kLeftMargin),
                               int((monitor.y() - picture.desktop.y()) * sy + kTopMargin), int(monitor.width() * sx),
                               int(monitor.height() * sy));
            painter.drawRect(scaled);
            const QRect band(scaled.x(), scaled.bottom() - kMonitorNameBand, scaled.width(), kMonitorNameBand);
            painter.drawText(band, Qt::AlignHCenter | Qt::AlignTop, picture.names[i]);
        }
        return;
    }
    painter.setPen(QPen(QColor(59, 59, 59), 5, Qt::DashLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    QPen cosmetic(kAreaOutline);
    cosmetic.setCosmetic(true);
    painter.setPen(cosmetic);
    painter.setBrush(kAreaColour);
    painter.drawRect(kLeftMargin, kTopMargin, m_Area.width(), m_Area.height());
}
