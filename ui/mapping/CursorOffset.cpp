/*
 * Lets the user pick a pointer offset by clicking in a circle and try it out in a preview. The
 * event filter on the click widget turns a press into the two offset members, which SetOffset also
 * fills and GetOffset reads; the red dot mirrors them as long as they lie inside the circle.
 * OnShowCursorOffset only reads them, to place the pointer picture. A click changes the members at
 * once, even if the dialog is then cancelled, so the dialog's result decides whether they count.
 */
#include "ui/mapping/CursorOffset.h"

#include "ui/language/LanguageText.h"
#include "ui/mapping/CalibrationGeometry.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/TipsToolButton.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace {

using FormBuilder::Place;
using FormBuilder::PlaceButton;
using FormBuilder::PlaceLabel;

// Each rectangle is relative to the widget's own parent. The frame leaves a margin of ten pixels
// on every side of the 820 x 460 window.
const QRect kOffsetFrame(10, 10, 800, 440);
// The style sheet rounds the frame's corners by 8 pixels (DisplayPage.qss).
constexpr int kOffsetFrameRadius = 8;
const QRect kOffsetBand(0, 0, 800, 69);
const QRect kOffsetTitle(20, 20, 540, 34);
const QRect kOffsetTips(160, 25, 24, 24);
const QRect kOffsetGray(25, 69, 750, 280);
const QRect kOffsetClick(143, 95, 90, 90);
const QSize kOffsetDotSize(6, 6);
const QRect kOffsetPreview(462, 40, 200, 200);
const QRect kOffsetPointer(0, 0, 13, 19);
const QRect kOffsetPlotLabel(0, 250, 374, 20);
const QRect kOffsetPreviewLabel(375, 250, 374, 20);
const QRect kOffsetCancel(461, 375, 150, 40);
const QRect kOffsetOk(623, 375, 150, 40);
constexpr int kOffsetTitleMaxWidth = 720;
constexpr int kOffsetTipsGap = 10;
const QSize kOffsetTipsSize(220, 150);
const QString kOffsetHelpEnglish = QStringLiteral("Here you can purposefully offset your cursor from the pen tip.");

} // namespace

CursorOffset::CursorOffset(QWidget* parent) : PentabletDialog(parent)
{
    setObjectName(QStringLiteral("CursorOffset"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(kWidth, kHeight);
    // The form has to exist before the filter and the connections below, which use the widgets it
    // creates.
    BuildForm();
    m_pClickWidget->installEventFilter(this);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pOkBtn, &QPushButton::clicked, this, &QDialog::accept);
    SetLanguageTexts();
}

void CursorOffset::BuildForm()
{
    QWidget* frame = Place<QWidget>(this, "PentabletDialogWidget", kOffsetFrame);
    // The pointer in the preview follows the pen: the shadow is not drawn again at each move.
    SetTiledShadow(frame);
    SetFrameCornerRadius(kOffsetFrameRadius);
    QWidget* band = Place<QWidget>(frame, "MaxWidget", kOffsetBand);
    m_pTitle = PlaceLabel(band, "PLabelTitle", kOffsetTitle, QStringLiteral("Cursor Offset"));
    m_pTipsButton = Place<TipsToolButton>(band, "TipsButton", kOffsetTips);
    QWidget* gray = Place<QWidget>(frame, "CursorOffsetGray", kOffsetGray);
    m_pClickWidget = Place<QWidget>(gray, "CursorOffsetClisckWidget", kOffsetClick);
    // The dot's origin and size must agree with the click square: 185 + 3 and 137 + 3 give (188,
    // 140), the same point as the square's corner (143, 95) plus the radius 45. Moving one without
    // the other would shift the dot away from the clicked point.
    m_pRedPoint = PlaceLabel(gray, "RedPointlabel", QRect(CalibrationGeometry::kDotOrigin, kOffsetDotSize), QString());
    m_pPreview = Place<QWidget>(gray, "CursorOffsetShowWidget", kOffsetPreview);
    m_pPointer = PlaceLabel(m_pPreview, "MousePointlabel", kOffsetPointer, QString());
    m_pPointer->hide();
    m_pPlotLabel = PlaceLabel(gray, "CursorOffsetGrayLabel1", kOffsetPlotLabel, QStringLiteral("Plot Cursor Offset"),
                              Qt::AlignCenter);
    m_pPreviewLabel = PlaceLabel(gray, "CursorOffsetGrayLabel2", kOffsetPreviewLabel, QStringLiteral("Preview Area"),
                                 Qt::AlignCenter);
    m_pCancelBtn = PlaceButton(frame, "btn_cancel_gray", kOffsetCancel, QStringLiteral("CANCEL"));
    m_pOkBtn = PlaceButton(frame, "btn_ok_black", kOffsetOk, QStringLiteral("CONFIRM"));
    // Clicks in the circle reach the panel's filter; the dot never takes them.
    m_pRedPoint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pRedPoint->raise();
}

void CursorOffset::SetLanguageTexts()
{
    LanguageTextKeepForm(m_pTitle, QStringLiteral("Vega.CursorOffset"));
    // The width read in the next statement must be that of the translated title, so the label is
    // resized first. The button then follows it: a title 300 wide at x 20 puts the button at 330,
    // and one wider than 720 leaves it at 750, inside the band of 800.
    m_pTitle->adjustSize();
    m_pTipsButton->move(m_pTitle->x() + std::min(m_pTitle->width(), kOffsetTitleMaxWidth) + kOffsetTipsGap,
                        m_pTipsButton->y());
    m_pTipsButton->SetTipsText(LanguageText(QStringLiteral("Preference.DisplaySwitchTips4"), kOffsetHelpEnglish),
                               false);
    m_pTipsButton->SetTipsSize(kOffsetTipsSize.width(), kOffsetTipsSize.height());
    LanguageTextKeepForm(m_pPlotLabel, QStringLiteral("Vega.PlotCursorOffset"));
    LanguageTextKeepForm(m_pPreviewLabel, QStringLiteral("Vega.PreviewArea"));
    LanguageTextKeepForm(m_pCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(m_pOkBtn, QStringLiteral("Preference.VegaApply"));
}

void CursorOffset::SetOffset(int x, int y)
{
    // The cut to 16 bits wraps instead of limiting: 40000 is kept as -25536. The circle test below
    // uses the values after the cut, so the dot agrees with what GetOffset returns.
    m_nOffsetX = qint16(x);
    m_nOffsetY = qint16(y);
    if (CalibrationGeometry::InClickCircle(m_nOffsetX, m_nOffsetY))
        m_pRedPoint->move(CalibrationGeometry::DotPosition(m_nOffsetX, m_nOffsetY));
}

// Either pointer may be null when the caller wants just one coordinate.
void CursorOffset::GetOffset(int* x, int* y) const
{
    if (x)
        *x = m_nOffsetX;
    if (y)
        *y = m_nOffsetY;
}

bool CursorOffset::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pClickWidget && event->type() == QEvent::MouseButtonPress) {
        const QPoint offset =
            CalibrationGeometry::ClickOffset(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A press at (45, 45) is the zero offset. One at (0, 45) lies exactly 45 away and is
        // ignored like the square's corners, leaving the offset and the dot as they were.
        if (CalibrationGeometry::InClickCircle(offset.x(), offset.y())) {
            m_nOffsetX = qint16(offset.x());
            m_nOffsetY = qint16(offset.y());
            m_pRedPoint->move(CalibrationGeometry::DotPosition(offset.x(), offset.y()));
        }
    }
    // The press is passed on even when it was used, so the base class and the widget still see it.
    return PentabletDialog::eventFilter(watched, event);
}

void CursorOffset::OnShowCursorOffset()
{
    // The system pointer's position is global, so the preview's rectangle is brought into global
    // coordinates before the two are compared.
    const QRect preview(m_pPreview->mapToGlobal(QPoint(0, 0)), m_pPreview->size());
    const QPoint cursor = QCursor::pos();
    if (!preview.contains(cursor)) {
        m_pPointer->hide();
        return;
    }
    // Subtracting the preview's corner turns the global position into one inside the preview, the
    // picture's parent. With the pen at (30, 40) in it and an offset of (10, -5), the picture goes
    // to (40, 35); the preview clips whatever passes its edge.
    m_pPointer->move(QPoint(m_nOffsetX, m_nOffsetY) + cursor - preview.topLeft());
    m_pPointer->show();
}
