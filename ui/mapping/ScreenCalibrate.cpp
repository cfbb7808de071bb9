/*
 * Leads the user through five targets and turns the taps into four calibration values. Start lays
 * the overlay over the screen, works out targets and hit boxes and calls Restart, which resets the
 * state the methods share: the target index, the taps and the collecting flag. Each accepted press
 * advances the index, and the last one computes and emits the result. SetCalibration has to come
 * before Start, so that Cancel or an early close has the right values to put back.
 */
#include "ui/mapping/ScreenCalibrate.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"

#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const QString kCalTips1English = QStringLiteral("Place your pen tip in the middle of the crosshairs");
const QString kCalTips2English =
    QStringLiteral("Calibration complete. Select COMPLETE to keep it, or RETRY to calibrate again.");
const QSize kCalTipsMinimum(100, 20);
const QSize kCalButtonMinimum(75, 40);
const QSize kCalButtonMaximum(152, 40);

// The stretch factors that centre the tips and buttons on any screen.
constexpr int kCalOuterTop = 505;
// The outer factors 505, 1066 and 588 add up to 2159, so on a screen 1080 pixels high the middle
// row gets about 533 of them (1066 * 1080 / 2159).
constexpr int kCalOuterMiddle = 1066;
constexpr int kCalOuterBottom = 588;
constexpr int kCalRowLeft = 881;
constexpr int kCalRowColumn = 2064;
constexpr int kCalRowRight = 894;
constexpr int kCalColumnTips = 750;
constexpr int kCalColumnButtons = 80;
constexpr int kCalColumnBottom = 236;
constexpr int kCalButtonsLeft = 601;
// On a screen 1920 pixels wide the column is about 1032 wide and a button's share of it 350 /
// 2258, about 160; kCalButtonMaximum then holds the button at 152.
constexpr int kCalButton = 350;
constexpr int kCalButtonGap = 10;
constexpr int kCalButtonsRight = 587;

} // namespace

ScreenCalibrate::ScreenCalibrate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScreenCalibrate"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    BuildForm();
    m_strTips1 = LanguageText(QStringLiteral("ScreenCalibrate.Tips1"), kCalTips1English);
    m_strTips2 = LanguageText(QStringLiteral("ScreenCalibrate.Tips2"), kCalTips2English);
    m_pTips->setText(m_strTips1);
    LanguageTextKeepForm(m_pRetryBtn, QStringLiteral("Common.retry"));
    LanguageTextKeepForm(m_pCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(m_pOkBtn, QStringLiteral("Common.complete"));
    // Finds the buttons by object name and connects each to the slot named after it, so BuildForm
    // has to run first, and a renamed button loses its slot without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void ScreenCalibrate::BuildForm()
{
    auto* overlayLayout = new QVBoxLayout(this);
    overlayLayout->setContentsMargins(0, 0, 0, 0);
    overlayLayout->setSpacing(0);
    m_pFrame = FormBuilder::Create<QWidget>(this, "ScreenCalibrateWidget");
    overlayLayout->addWidget(m_pFrame);

    m_pTips = FormBuilder::Create<QLabel>(m_pFrame, "ScreenCalibrateTips");
    m_pTips->setMinimumSize(kCalTipsMinimum);
    m_pTips->setAlignment(Qt::AlignCenter);
    m_pTips->setWordWrap(true);
    m_pTips->setText(kCalTips1English);
    m_pRetryBtn = FormBuilder::Create<QPushButton>(m_pFrame, "ScreenCalibrateRetryBtn");
    m_pRetryBtn->setText(QStringLiteral("RETRY"));
    m_pCancelBtn = FormBuilder::Create<QPushButton>(m_pFrame, "ScreenCalibrateCancelBtn");
    m_pCancelBtn->setText(QStringLiteral("CANCEL"));
    m_pOkBtn = FormBuilder::Create<QPushButton>(m_pFrame, "ScreenCalibrateOKBtn");
    m_pOkBtn->setText(QStringLiteral("COMPLETE"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch(kCalButtonsLeft);
    for (QPushButton* button : {m_pRetryBtn, m_pCancelBtn, m_pOkBtn}) {
        button->setMinimumSize(kCalButtonMinimum);
        button->setMaximumSize(kCalButtonMaximum);
        button->setFocusPolicy(Qt::NoFocus);
        if (button != m_pRetryBtn)
            buttons->addStretch(kCalButtonGap);
        buttons->addWidget(button, kCalButton);
    }
    buttons->addStretch(kCalButtonsRight);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(m_pTips, kCalColumnTips);
    column->addLayout(buttons, kCalColumnButtons);
    column->addStretch(kCalColumnBottom);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(kCalRowLeft);
    row->addLayout(column, kCalRowColumn);
    row->addStretch(kCalRowRight);

    auto* outer = new QVBoxLayout(m_pFrame);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addStretch(kCalOuterTop);
    outer->addLayout(row, kCalOuterMiddle);
    outer->addStretch(kCalOuterBottom);

    // Outside the layouts: it moves from target to target.
    m_pPicture = FormBuilder::Place<QWidget>(m_pFrame, "ScreenCalibratePicture",
                                             QRect(0, 0, kPictureSize, kPictureSize));
    m_pPicture->hide();
}

void ScreenCalibrate::SetCalibration(float fKX, float fKY, float fXLC, float fYLC)
{
    m_RestoreValues = {fKX, fKY, fXLC, fYLC};
}

void ScreenCalibrate::Start(QRect screen)
{
    setFixedSize(screen.size());
    move(screen.topLeft());
    show();
    // Targets and taps are in the overlay's own coordinates, hit boxes in global ones: with the
    // screen at (1920, 0), a target at x 400 is hit around global x 2320, while its tap is stored
    // near 400.
    m_Targets = CalibrationGeometry::Targets(screen.size());
    for (int i = 0; i < CalibrationGeometry::kTargetCount; ++i)
        m_HitBoxes[size_t(i)] = CalibrationGeometry::HitBox(screen.topLeft(), m_Targets[size_t(i)]);
    Restart();
}

void ScreenCalibrate::Restart()
{
    emit sign_ScreenCalibrate(1.0f, 1.0f, 1.0f, 1.0f);
    m_pTips->setEnabled(false);
    m_pTips->setText(m_strTips1);
    m_pOkBtn->setEnabled(false);
    m_pRetryBtn->setEnabled(false);
    m_nTargetIndex = 0;
    m_Taps = {};
    m_bCollecting = true;
    PlacePicture();
    update();
}

void ScreenCalibrate::PlacePicture()
{
    if (!m_bCollecting || m_nTargetIndex >= CalibrationGeometry::kTargetCount) {
        m_pPicture->hide();
        return;
    }
    const int half = kPictureSize / 2;
    // The picture is a child of m_pFrame, whose coordinates equal the overlay's because the frame
    // fills it without margins. Half of 150 is 75, so a target at (400, 300) puts the picture at
    // (325, 225).
    m_pPicture->move(m_Targets[size_t(m_nTargetIndex)] - QPoint(half, half));
    m_pPicture->show();
    m_pPicture->raise();
}

// A press outside the current hit box changes nothing, so no target can be skipped. Presses on the
// picture arrive here too, since a plain QWidget passes them on to its parent.
void ScreenCalibrate::mousePressEvent(QMouseEvent* event)
{
    if (!m_bCollecting || m_nTargetIndex >= CalibrationGeometry::kTargetCount
        || !m_HitBoxes[size_t(m_nTargetIndex)].contains(event->globalPosition().toPoint()))
        return;
    m_Taps[size_t(m_nTargetIndex)] = event->position().toPoint();
    ++m_nTargetIndex;
    if (m_nTargetIndex == CalibrationGeometry::kTargetCount) {
        m_pTips->setEnabled(true);
        m_pTips->setText(m_strTips2);
        const CalibrationGeometry::Values values = CalibrationGeometry::Compute(m_Taps, m_Targets);
        qInfo() << "calibration:" << values.fKX << values.fKY << values.fXLC << values.fYLC;
        emit sign_ScreenCalibrate(values.fKX, values.fKY, values.fXLC, values.fYLC);
        m_pOkBtn->setEnabled(true);
        // Cleared before PlacePicture runs, which then hides the picture; a later close also keeps
        // the new values. With the index back at 0, collecting() is what tells a finished run from
        // a fresh one.
        m_bCollecting = false;
        m_nTargetIndex = 0;
    }
    m_pRetryBtn->setEnabled(true);
    PlacePicture();
    update();
}

// A QWidget subclass doesn't draw its style sheet background by itself; PE_Widget has the style do
// it.
void ScreenCalibrate::paintEvent(QPaintEvent*)
{
    // The style sheet's background of the overlay.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ScreenCalibrate::on_ScreenCalibrateRetryBtn_clicked()
{
    Restart();
}

// Works after the fifth tap as well: the restore values then replace the results already emitted.
void ScreenCalibrate::on_ScreenCalibrateCancelBtn_clicked()
{
    emit sign_ScreenCalibrate(m_RestoreValues.fKX, m_RestoreValues.fKY, m_RestoreValues.fXLC, m_RestoreValues.fYLC);
    CloseByButton();
}

void ScreenCalibrate::on_ScreenCalibrateOKBtn_clicked()
{
    CloseByButton();
}

// close() runs closeEvent before it returns, so the flag covers just that call. Without it, Cancel
// during the taps would emit the restore values twice; left set, it would suppress the restore in
// the next run.
void ScreenCalibrate::CloseByButton()
{
    m_bClosingByButton = true;
    close();
    m_bClosingByButton = false;
}

// The isVisible() test matters because m_bCollecting is true from construction on: closing an
// overlay that was never started must not emit anything.
void ScreenCalibrate::closeEvent(QCloseEvent* event)
{
    // Closed while the taps were still being collected: the values emitted so far are none at
    // all, so the device's own calibration goes back, as on Cancel.
    if (!m_bClosingByButton && isVisible() && m_bCollecting) {
        qInfo() << "calibration closed before its last target: the previous values are restored";
        emit sign_ScreenCalibrate(m_RestoreValues.fKX, m_RestoreValues.fKY, m_RestoreValues.fXLC,
                                  m_RestoreValues.fYLC);
    }
    m_pPicture->hide();
    QWidget::closeEvent(event);
}
