// The form of the dial click-sequence dialog and its language texts.

#include "ui/remote/DiaClickSequenceSettings.h"

#include "ui/language/LanguageText.h"
#include "ui/remote/RemoteRingWidget.h"
#include "ui/remote/SequenceModeWidget.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

// The frame placed at 10,10 with 751 x 540 leaves a margin of 10 on each side: 10 + 751 + 10 = 771
// and 10 + 540 + 10 = 560. Change both together.
const QSize kDialDialogSize(771, 560);
// Tab i starts at 122 * i. Four tabs end at 488; a fifth would end at 610 and overlap the Options
// button, which starts at 600.
constexpr int kDialTabWidth = 122;
constexpr int kDialTabHeight = 61;
// Left edges of the swatches, indexed like the colours. A larger kColorCount would still compile
// and leave the added swatches at x 0; a smaller one would not compile.
constexpr std::array<int, DiaClickSequenceSettings::kColorCount> kDialColorX{ 30, 53, 75, 98, 121, 144, 166, 189 };
constexpr int kDialColorY = 172;
// Equals the swatch drawn by dialColorButtonStyle: 14 plus a 3 px border on both sides is 20, and
// the radius of 10 makes that a circle.
constexpr int kDialColorSize = 20;
// The colour the form checks before any data is shown.
constexpr int kDialFormColor = 4;
constexpr int kDialSensitivityMin = 1;
constexpr int kDialSensitivityMax = 5;
constexpr int kDialFormSensitivity = 3;
// Levels count from 0, so the highest slider value is one below the number of levels.
constexpr int kDialBrightnessMax = DiaClickSequenceSettings::kLevelCount - 1;

// A colour button shows its colour as a round swatch, ringed in dark grey while checked; its
// text (the colour) is not drawn.
QString dialColorButtonStyle(const QString& colour)
{
    // The colour goes into the style sheet as it stands, so it must be written in a form that Qt
    // style sheets accept as a background.
    return QStringLiteral("QRadioButton{color:transparent;spacing:0px;}"
                          "QRadioButton::indicator{width:14px;height:14px;border-radius:10px;"
                          "background:%1;border:3px solid rgba(213,213,213,1);}"
                          "QRadioButton::indicator:checked{border:3px solid rgba(51,51,51,1);}")
        .arg(colour);
}

// Makes one line of a Zoom In or Zoom Out pair; geometry is relative to the pair's widget, not to
// the dialog.
FixLengTextLabel* dialPairLabel(QWidget* pair, const char* name, const QRect& geometry)
{
    auto* label = FormBuilder::Place<FixLengTextLabel>(pair, name, geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

// Creates the widgets and stores them in the Form, so it must run once, before SetLanguageTexts or
// other code uses those pointers. It needs ui and m_pColorGroup to exist already. Each rectangle
// is relative to the widget it is placed in, and siblings made later lie above earlier ones where
// they overlap.
void DiaClickSequenceSettings::BuildForm()
{
    using namespace FormBuilder;
    Form& f = *ui;
    setObjectName(QStringLiteral("DiaClickSequenceSettings"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kDialDialogSize);

    f.ClickSequenceSetDialWidget = Place<QWidget>(this, "ClickSequenceSetDialWidget", { 10, 10, 751, 540 });
    QWidget* frame = f.ClickSequenceSetDialWidget;
    f.ClickSeqSetDialTitleWidget = Place<QWidget>(frame, "ClickSeqSetDialTitleWidget", { 0, 0, 751, 62 });
    f.ClickSeqSetDialTitleLabel = PlaceLabel(f.ClickSeqSetDialTitleWidget, "ClickSeqSetDialTitleLabel",
                                             { 30, 35, 700, 24 }, QStringLiteral("Dial Click Sequence Settings"));
    // The row starts at 57, five pixels above the title's foot at 62. Its right edge, 32 + 695 =
    // 727, is also that of the content area and of the OK button.
    f.ClickSeqSetDiaBtnlWidget = Place<QWidget>(frame, "ClickSeqSetDiaBtnlWidget", { 32, 57, 695, 62 });
    // Object names and texts count from 1, the array from 0: i = 2 gives ClickSeqSetDialMode3Btn
    // with the text "Mode 3" at x 244, stored in ModeBtn[2].
    for (int i = 0; i < kModeCount; ++i) {
        const QByteArray name = "ClickSeqSetDialMode" + QByteArray::number(i + 1) + "Btn";
        FixLengTextButton* tab = Place<FixLengTextButton>(f.ClickSeqSetDiaBtnlWidget, name.constData(),
                                                          { kDialTabWidth * i, 0, kDialTabWidth, kDialTabHeight });
        tab->setText(QStringLiteral("Mode %1").arg(i + 1));
        tab->setIconSize(QSize(0, 0));
        f.ModeBtn[size_t(i)] = tab;
    }
    f.CustomTabButtonOption = Place<FixLengTextButton>(f.ClickSeqSetDiaBtnlWidget, "CustomTabButtonOption",
                                                       { 600, 10, 91, 50 });
    // In a right-to-left layout a Qt button puts its icon to the right of its text, which is where
    // the drop-down arrow belongs.
    f.CustomTabButtonOption->setLayoutDirection(Qt::RightToLeft);
    f.CustomTabButtonOption->setText(QStringLiteral("Options"));
    f.CustomTabButtonOption->setIcon(QIcon(QStringLiteral(":/image/Res/penmenudown.png")));
    f.CustomTabButtonOption->setIconSize(QSize(8, 5));
    f.ClickSeqSetDialCancelBtn = PlaceButton(frame, "ClickSeqSetDialCancelBtn", { 428, 478, 152, 40 },
                                             QStringLiteral("Cancel"));
    f.ClickSeqSetDialOKBtn = PlaceButton(frame, "ClickSeqSetDialOKBtn", { 589, 478, 138, 40 }, QStringLiteral("OK"));

    f.ClickSeqSetDialModeWidget = Place<QWidget>(frame, "ClickSeqSetDialModeWidget", { 30, 135, 697, 312 });
    QWidget* content = f.ClickSeqSetDialModeWidget;
    // Must be made before the labels and the slider that follow: its box (253 x 121) covers the
    // mode label and most of the sensitivity controls, which would otherwise lie beneath it.
    f.ModeDragWidget = new SequenceModeWidget(content);
    f.ModeDragWidget->setObjectName(QStringLiteral("ModeDragWidget"));
    f.ModeDragWidget->setGeometry(0, 0, 253, 121);
    f.ClickSeqSetDialModeLabel = PlaceLabel(content, "ClickSeqSetDialModeLabel", { 32, 20, 250, 17 },
                                            QStringLiteral("Mode Drag to reorder"));
    f.DialSensitivityLabel = PlaceLabel(content, "DialSensitivityLabel", { 32, 62, 219, 17 },
                                        QStringLiteral("Dial Sensitivity"));
    f.DialSensitivitySlider = Place<QSlider>(content, "DialSensitivitySlider", { 34, 90, 169, 23 });
    f.DialSensitivitySlider->setOrientation(Qt::Horizontal);
    // 1 (fast) at the right end, 5 (slow) at the left.
    f.DialSensitivitySlider->setLayoutDirection(Qt::RightToLeft);
    f.DialSensitivitySlider->setRange(kDialSensitivityMin, kDialSensitivityMax);
    // Qt's default page step of 10 would jump from one end to the other on a click beside the
    // handle; 1 moves a single step.
    f.DialSensitivitySlider->setPageStep(1);
    // The middle of 1 to 5. It is set after the range because setValue clamps to the range then in
    // force.
    f.DialSensitivitySlider->setValue(kDialFormSensitivity);
    f.DialSensitivitySliderSlowlabel = PlaceLabel(content, "DialSensitivitySliderSlowlabel", { 34, 110, 80, 15 },
                                                  QStringLiteral("Slow"), Qt::AlignLeft | Qt::AlignVCenter);
    f.DialSensitivitySliderFastlabel = PlaceLabel(content, "DialSensitivitySliderFastlabel", { 122, 110, 80, 15 },
                                                  QStringLiteral("Fast"), Qt::AlignRight | Qt::AlignVCenter);
    // Qt mirrors AlignRight in a right-to-left label, so the fixed direction keeps "Fast" at the
    // slider's right end.
    f.DialSensitivitySliderFastlabel->setLayoutDirection(Qt::LeftToRight);

    f.ClickSeqSetDialColLabel = PlaceLabel(content, "ClickSeqSetDialColLabel", { 32, 145, 200, 17 },
                                           QStringLiteral("Dial Color"));
    // One index links a swatch's position, colour, group id and ColorBtn slot; only the object
    // name counts from 1. A new colour therefore needs an entry in kDialColorX as well.
    for (int i = 0; i < kColorCount; ++i) {
        const QByteArray name = NumberedName("ClickSeqSetDialCLRB", i + 1);
        auto* button = Place<QRadioButton>(content, name.constData(),
                                           { kDialColorX[size_t(i)], kDialColorY, kDialColorSize, kDialColorSize });
        button->setIconSize(QSize(kDialColorSize, kDialColorSize));
        button->setText(ColorText(i));
        button->setStyleSheet(dialColorButtonStyle(ColorText(i)));
        // The explicit id makes the group report the colour index. Without it Qt would hand out
        // negative ids of its own.
        m_pColorGroup->addButton(button, i);
        f.ColorBtn[size_t(i)] = button;
    }
    // Done once the buttons are in the group, so an exclusive group clears this one when another
    // is checked. Checking also emits toggle signals, which would reach handlers connected
    // earlier.
    f.ColorBtn[kDialFormColor]->setChecked(true);

    f.PenTabletHorizontalSlider = Place<QSlider>(content, "PenTabletHorizontalSlider", { 34, 209, 206, 26 });
    f.PenTabletHorizontalSlider->setOrientation(Qt::Horizontal);
    f.PenTabletHorizontalSlider->setRange(0, kDialBrightnessMax);
    f.PenTabletHorizontalSlider->setPageStep(1);
    // Starts at the top level, the "Bright" end.
    f.PenTabletHorizontalSlider->setValue(kDialBrightnessMax);
    f.PenTabletHorizontalSlider->setTickPosition(QSlider::TicksBelow);
    f.PenTabletHorizontalSlider->setTickInterval(1);
    // The four level labels are centred at about 34, 102, 171 and 239, which divides the slider's
    // span of 34 to 240 into three equal steps. Moving or resizing the slider means moving them
    // too.
    f.PenTabletOFFtLabel = PlaceLabel(content, "PenTabletOFFtLabel", { 0, 230, 68, 21 }, QStringLiteral("Off"),
                                      Qt::AlignCenter);
    f.PenTabletDimLabel = PlaceLabel(content, "PenTabletDimLabel", { 68, 230, 68, 20 }, QStringLiteral("Dim"),
                                     Qt::AlignCenter);
    f.PenTabletTangotLabel = PlaceLabel(content, "PenTabletTangotLabel", { 137, 230, 68, 21 },
                                        QStringLiteral("Medium"), Qt::AlignCenter);
    f.PenTabletBrightLabel = PlaceLabel(content, "PenTabletBrightLabel", { 205, 230, 68, 20 },
                                        QStringLiteral("Bright"), Qt::AlignCenter);

    // The ring's position is relative to this widget: its 144 x 144 square starts at 251 + 27 =
    // 278 and 46 + 23 = 69 in the content area.
    f.ClickSeqSetDialWheelWidget = Place<QWidget>(content, "ClickSeqSetDialWheelWidget", { 251, 46, 216, 194 });
    f.ClickSeqSetDialRingWidget = new RemoteRingWidget(f.ClickSeqSetDialWheelWidget);
    f.ClickSeqSetDialRingWidget->setObjectName(QStringLiteral("ClickSeqSetDialRingWidget"));
    f.ClickSeqSetDialRingWidget->setGeometry(27, 23, 144, 144);

    f.ZoomComboBox = Place<QComboBox>(content, "ZoomComboBox", { 489, 70, 177, 30 });
    f.ZoomComboBox->addItem(QStringLiteral("Zoom"));
    // Each pair stacks two lines in a box 57 high, and the second box starts 9 below the first.
    // Neither BuildForm nor SetLanguageTexts gives these labels a text.
    f.ZoomInWidget = Place<QWidget>(content, "ZoomInWidget", { 490, 113, 177, 57 });
    f.ZoomInlabel = dialPairLabel(f.ZoomInWidget, "ZoomInlabel", { 16, 3, 150, 27 });
    f.ZoomInlabel2 = dialPairLabel(f.ZoomInWidget, "ZoomInlabel2", { 16, 32, 150, 24 });
    f.ZoomOutWidget = Place<QWidget>(content, "ZoomOutWidget", { 490, 179, 177, 57 });
    f.ZoomOutlabel = dialPairLabel(f.ZoomOutWidget, "ZoomOutlabel", { 16, 3, 150, 27 });
    f.ZoomOutlabel2 = dialPairLabel(f.ZoomOutWidget, "ZoomOutlabel2", { 16, 32, 150, 24 });
}

// Needs the widgets BuildForm made. It creates nothing, so it can run again after a change of
// language. The mode tabs, the zoom list and the window title are not touched here.
void DiaClickSequenceSettings::SetLanguageTexts()
{
    const Form& f = *ui;
    LanguageTextKeepForm(f.ClickSeqSetDialTitleLabel, QStringLiteral("ClickSeqSetDial.Title"));
    LanguageTextKeepForm(f.ClickSeqSetDialModeLabel, QStringLiteral("ClickSeqSetDial.Label"));
    LanguageTextKeepForm(f.ClickSeqSetDialColLabel, QStringLiteral("ClickSeqSetDial.ColLabel"));
    LanguageTextKeepForm(f.DialSensitivityLabel, QStringLiteral("ClickSeqSetDial.Sensitivity"));
    LanguageTextKeepForm(f.DialSensitivitySliderSlowlabel, QStringLiteral("ClickSeqSetDial.Slow"));
    LanguageTextKeepForm(f.DialSensitivitySliderFastlabel, QStringLiteral("ClickSeqSetDial.Fast"));
    // These keys lie outside the ClickSeqSetDial group, so changing the texts under them may also
    // show in other places that use the same keys.
    LanguageTextKeepForm(f.ClickSeqSetDialCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.ClickSeqSetDialOKBtn, QStringLiteral("Common.ok"));
    LanguageTextKeepForm(f.PenTabletOFFtLabel, QStringLiteral("PenTablet.Off"));
    LanguageTextKeepForm(f.PenTabletDimLabel, QStringLiteral("PenTablet.Dim"));
    LanguageTextKeepForm(f.PenTabletTangotLabel, QStringLiteral("PenTablet.Medium"));
    LanguageTextKeepForm(f.PenTabletBrightLabel, QStringLiteral("PenTablet.Bright"));
    LanguageTextKeepForm(f.CustomTabButtonOption, QStringLiteral("RemoteWidget.Options"));
}
