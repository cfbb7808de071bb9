/*
 * Keeps a set of spin boxes and a drawn preview of the same work area in step. Values come in
 * through SetWorkAreaInfo or ShowWorkArea, from typing, or from a drag on the rubber band; the
 * spin boxes hold them in tablet units, and UpdatePreviewFromSpins converts them back to widget
 * pixels for paintEvent. SetWorkAreaInfo has to come first, since until then the tablet rectangle
 * and the active area are empty and drags are ignored.
 */
#include "ui/mapping/WorkAreaSettingWidget.h"

#include "ui/language/LanguageText.h"
#include "ui/mapping/MappingModel.h"
#include "ui/mapping/QRubber.h"

#include <QDebug>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTransform>

namespace {

const QString kWorkSettingArea = QStringLiteral(":/image/Res/tabletArea.png");
const QColor kWorkSettingAreaOutline(255, 195, 15, 255);
constexpr int kWorkSettingAreaPenWidth = 2;
constexpr int kWorkSettingQuarterTurn = 90;
const QRect kWorkSettingPicture(160, 80, 205, 149);
// The large pen display's picture and its active area.
const QRect kWorkSettingLargePicture(57, 2, 427, 269);
const QRect kWorkSettingLargeArea(93, 37, 356, 203);
// The page shows the tablet picture this far left of the editor's.
constexpr int kWorkSettingPageOffset = 140;

} // namespace

WorkAreaSettingWidget::WorkAreaSettingWidget(QWidget* parent) : QWidget(parent)
{
    BuildForm();
}

void WorkAreaSettingWidget::BuildForm()
{
    setObjectName(QStringLiteral("WorkAreaSettingWidget"));
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Form"));

    m_pPicture = new QLabel(this);
    m_pPicture->setObjectName(QStringLiteral("lab_workareawidget_bg"));
    m_pPicture->setGeometry(kWorkSettingPicture);
    m_pPicture->setFrameShape(QFrame::NoFrame);
    m_pPicture->setStyleSheet(QString());

    m_pGroupBox = new QGroupBox(this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox_workarea"));
    m_pGroupBox->setGeometry(0, 300, 361, 61);
    m_pGroupBox->setTitle(QString());
    m_Spins = AreaSpinBoxes::Build(m_pGroupBox, QLatin1Char('T'), QString(), QRect(10, 10, 341, 41));

    m_pSetAreaButton = new QPushButton(QStringLiteral("set work area"), this);
    m_pSetAreaButton->setObjectName(QStringLiteral("btn_setworkarea"));
    m_pSetAreaButton->setGeometry(360, 310, 181, 41);
    LanguageTextKeepForm(m_pSetAreaButton, QStringLiteral("WorkareaSetWidget.btn"));

    m_pRubber = new QRubber(this);
    m_pRubber->setObjectName(QStringLiteral("workRubber"));
    m_pRubber->setGeometry(QRect());

    for (QSpinBox* box : {m_Spins.x, m_Spins.y, m_Spins.width, m_Spins.height})
        connect(box, &QSpinBox::valueChanged, this, &WorkAreaSettingWidget::spinBox_valueChanged);
    connect(m_pRubber, &QRubber::RubberRectChange, this, &WorkAreaSettingWidget::on_WorkRubberRectChange);
}

QRect WorkAreaSettingWidget::pictureGeometry() const
{
    return m_pPicture->geometry();
}

void WorkAreaSettingWidget::SetWorkAreaInfo(QRect tabletRect, QRect area, QRect pictureRect, QString picturePath,
                                            int orientation)
{
    m_TabletRect = tabletRect;
    if (picturePath.contains(QLatin1String(kLargeDisplayPicture))) {
        m_pPicture->setGeometry(kWorkSettingLargePicture);
        m_AreaRect = kWorkSettingLargeArea;
    } else {
        m_pPicture->setGeometry(kWorkSettingPicture);
        // pictureRect is in the page's coordinates; x = 20 there is x = 160 here.
        m_AreaRect = pictureRect.translated(kWorkSettingPageOffset, 0);
    }
    QPixmap picture(picturePath);
    if (picture.isNull()) {
        qWarning().noquote() << "work-area dialog: no picture" << picturePath;
        // Clears a picture left from an earlier call; paintEvent then draws the work area alone.
        m_TabletPixmap = QPixmap();
    } else {
        // Turned before scaling, so that the turned sides are the ones fitted to the label;
        // orientation 1 is 90 degrees.
        if (orientation != 0)
            picture = picture.transformed(QTransform().rotate(orientation * kWorkSettingQuarterTurn),
                                          Qt::SmoothTransformation);
        m_TabletPixmap = picture.scaled(m_pPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    m_pRubber->setGeometry(m_AreaRect);
    // The ranges come before the values, because a QSpinBox clamps a value to the range it has at
    // that moment.
    m_Spins.SetRanges(QRect(0, 0, tabletRect.width(), tabletRect.height()));
    ShowWorkArea(area);
    if (m_Spins.Values() != area) {
        qInfo() << "work-area dialog: the stored area" << area << "lies outside the tablet" << tabletRect
                << "- shown as" << m_Spins.Values();
    }
}

void WorkAreaSettingWidget::ShowWorkArea(QRect area)
{
    m_WorkArea = area;
    m_Spins.SetValues(area);
    UpdatePreviewFromSpins();
}

QRect WorkAreaSettingWidget::GetWorkRect() const
{
    return m_Spins.Values();
}

void WorkAreaSettingWidget::UpdatePreviewFromSpins()
{
    // Uses the values as the spin boxes hold them, not as requested, so the picture shows what
    // GetWorkRect returns.
    m_WorkAreaPreview = MappingModel::WorkAreaPreview(m_Spins.Values(), m_TabletRect, m_AreaRect);
    update();
}

// rect becomes the preview and so counts in this widget's pixels, while rubberRect is relative to
// the rubber band and is scaled to tablet units. Multiplying before dividing keeps precision: with
// a tablet 1000 wide and a band 300 wide, x = 30 gives 30000 / 300 = 100, where 30 * (1000 / 300)
// would give 90.
void WorkAreaSettingWidget::on_WorkRubberRectChange(QRect rect, QRect rubberRect)
{
    const int w = m_TabletRect.width();
    const int h = m_TabletRect.height();
    const int rw = m_pRubber->width();
    const int rh = m_pRubber->height();
    // Before SetWorkAreaInfo the sizes are zero and the divisions below would fail.
    if (rw <= 0 || rh <= 0 || w <= 0 || h <= 0)
        return;
    m_WorkAreaPreview = rect;
    m_Spins.SetValues(QRect(rubberRect.x() * w / rw, rubberRect.y() * h / rh, rubberRect.width() * w / rw,
                            rubberRect.height() * h / rh));
    update();
}

void WorkAreaSettingWidget::spinBox_valueChanged(int)
{
    // sender() is the box that changed; it is null when the slot is called directly instead of by
    // a signal.
    m_Spins.KeepWithin(sender(), QRect(0, 0, m_TabletRect.width(), m_TabletRect.height()));
    UpdatePreviewFromSpins();
}

void WorkAreaSettingWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect pictureArea = m_pPicture->geometry();
    if (!m_TabletPixmap.isNull()) {
        // The scaled picture kept its aspect ratio and may be smaller than the label, so it is
        // centred: 149 pixels wide in a label of 205 starts 28 from the left.
        painter.drawPixmap(pictureArea.x() + (pictureArea.width() - m_TabletPixmap.width()) / 2,
                           pictureArea.y() + (pictureArea.height() - m_TabletPixmap.height()) / 2, m_TabletPixmap);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(m_WorkAreaPreview, QPixmap(kWorkSettingArea));
    painter.setPen(QPen(kWorkSettingAreaOutline, kWorkSettingAreaPenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_WorkAreaPreview);
}
