/*
 * Builds the device page's widget tree in one pass and keeps a plain pointer to each widget for
 * the page code to use. The constants give the places; setupUi makes the widgets from back to
 * front and calls retranslateUi last, which fills in the fixed English texts. Both device pictures
 * and the 16-inch note are made whatever the device is, so some widgets share the same space and
 * no pointer depends on the device type. The pointers are not usable until setupUi has run, and a
 * second run would make a second tree.
 */
#include "ui/pen/PentabletWidgetForm.h"

#include "ui/functions/KeyCombox.h"
#include "ui/pen/PenDisplayWidget.h"
#include "ui/pen/TabletCornerWidget.h"
#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/BatteryWidget.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/TipsToolButton.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using FormBuilder::Place;

// The index is the colour number that a set stores and that selects the light entry to send, so
// reordering this table alone would frame the picture in one colour and light the corners in
// another.
const char* const PentabletWidgetForm::kFrameColors[kColorCount] = {
    "#FFFFFF", "#FF00AA", "#0055FE", "#00BCD6", "#2ABC0B", "#FFC200", "#FF7701", "#F7412D",
};

namespace {

constexpr int kColorButtonSize = 20;
constexpr int kColorButtonY = 41;
// The steps are 27 or 28 pixels because the 191 pixels from 35 to 226 do not divide evenly into
// seven gaps: 35 + 2 x 191 / 7 is 89.6, placed at 90.
constexpr int kColorButtonX[PentabletWidgetForm::kColorCount] = {35, 62, 90, 117, 144, 171, 199, 226};
constexpr int kLevelCaptionY = 108;
// The caption places below depend on this width: 75 + 60 / 2 = 105 is the second stop (36 + 69.3),
// and 184 + 60 = 244 is the slider's right end. A new width needs new places.
constexpr int kLevelCaptionWidth = 60;
constexpr int kLevelCaptionHeight = 16;
// The slider's four stops lie 208 / 3 pixels apart from x 36; the inner captions are centred
// on their stops, the outer ones end at the slider's ends.
constexpr int kLevelCaptionX[4] = {36, 75, 145, 184};
constexpr int kComboWidth = 181;
constexpr int kComboHeight = 53;
constexpr int kComboY = 24;
// Each step is the combo width of 181 plus a gap of 11; the last combo ends at 384 + 181 = 565,
// inside the 591 pixels of TabletButtonWidget.
constexpr int kComboX[PentabletWidgetForm::kKeyCount] = {0, 192, 384};
constexpr int kComboCaptionHeight = 18;
constexpr int kTabletMarkY = 21;
// The step equals the marks' width of 22, so the three marks touch without overlapping.
constexpr int kTabletMarkX[PentabletWidgetForm::kKeyCount] = {180, 202, 224};
constexpr int kDisplayMarkY = 10;
constexpr int kDisplayMarkX[PentabletWidgetForm::kKeyCount] = {339, 355, 373};

} // namespace

void PentabletWidgetForm::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("PentabletWidget"));
    page->resize(kWidth, kHeight);

    // Made first, so it lies behind the siblings made after it; Qt stacks later children on top.
    RemoteBackGroundWidget = Place<QWidget>(page, "RemoteBackGroundWidget", {0, 0, kWidth, kHeight});
    RemoteBackGroundWidget->setAttribute(Qt::WA_StyledBackground);

    DisplayAPPNameLabel = Place<QLabel>(page, "DisplayAPPNameLabel", {33, 30, 711, 16});
    DisplayAPPNameLabel->setFont(QFont(QStringLiteral("Arial")));
    pushButton_editApp_Display = Place<QPushButton>(page, "pushButton_editApp_Display", {100, 26, 24, 24});
    pushButton_editApp_Display->setFocusPolicy(Qt::NoFocus);
    PenDisplayNameLabel = Place<QLabel>(page, "PenDisplayNameLabel", {33, 43, 350, 36});
    pushButton_editDisplayName = Place<QPushButton>(page, "pushButton_editDisplayName", {270, 50, 24, 24});
    pushButton_editDisplayName->setFocusPolicy(Qt::NoFocus);

    PenTabletBatteryLabel = Place<QLabel>(page, "PenTabletBatteryLabel", {307, 105, 70, 17});
    PenTabletBattery = Place<BatteryWidget>(page, "PenTabletBattery", {360, 105, 65, 17});

    PendisplayWidget1 = new PenDisplayWidget(page);
    PendisplayWidget1->setObjectName(QStringLiteral("PendisplayWidget1"));
    PendisplayWidget1->setGeometry(287, 150, 425, 269);
    // Pointers to the members let one loop fill separately named fields. The marks are children of
    // the picture, so their places count from its corner: the first lies at x 287 + 339 = 626 on
    // the page.
    QLabel** displayMarks[kKeyCount] = {&PenDisplayBtn1label, &PenDisplayBtn2label, &PenDisplayBtn3label};
    for (int i = 0; i < kKeyCount; ++i) {
        *displayMarks[i] = Place<QLabel>(PendisplayWidget1,
                                         FormBuilder::NumberedName("PenDisplayBtn", i + 1).append("label").constData(),
                                         {kDisplayMarkX[i], kDisplayMarkY, 8, 8});
    }

    PenTabletWidget2 = new TabletCornerWidget(page);
    PenTabletWidget2->setObjectName(QStringLiteral("PenTabletWidget2"));
    PenTabletWidget2->setGeometry(287, 131, 426, 309);
    QLabel** tabletMarks[kKeyCount] = {&PenTabletBtn1Label, &PenTabletBtn2Label, &PenTabletBtn3Label};
    // The object names end in "Label" here and in "label" above; a style sheet matches them by
    // case, so the difference has to stay.
    for (int i = 0; i < kKeyCount; ++i) {
        *tabletMarks[i] = Place<QLabel>(PenTabletWidget2,
                                        FormBuilder::NumberedName("PenTabletBtn", i + 1).append("Label").constData(),
                                        {kTabletMarkX[i], kTabletMarkY, 22, 15});
    }

    CornerLightwidget = Place<QWidget>(page, "CornerLightwidget", {0, 146, 320, 151});
    PenDisplayLabelCornerLight = Place<QLabel>(CornerLightwidget, "PenDisplayLabelCornerLight", {33, 0, 300, 16});
    for (int i = 0; i < kColorCount; ++i) {
        QPushButton* button = Place<QPushButton>(
            CornerLightwidget, FormBuilder::NumberedName("PenDisplayCLRB", i + 1).constData(),
            {kColorButtonX[i], kColorButtonY, kColorButtonSize, kColorButtonSize});
        // Checkable buttons do not exclude each other by themselves; the page asks its button
        // group which one is checked.
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // The text is data: the page reads it back as the frame colour, so it must stay a valid
        // colour name and is left out of retranslateUi.
        button->setText(QLatin1String(kFrameColors[i]));
        PenDisplayCLRB[i] = button;
    }
    PenDisplayCLRB[0]->setChecked(true);
    PenDisplayHorizontalSlider = Place<QSlider>(CornerLightwidget, "PenDisplayHorizontalSlider", {36, 89, 208, 26});
    PenDisplayHorizontalSlider->setOrientation(Qt::Horizontal);
    PenDisplayHorizontalSlider->setRange(0, 3);
    // With Qt's default page step of 10, one click beside the handle would jump to the end of this
    // four-stop range.
    PenDisplayHorizontalSlider->setPageStep(1);
    PenDisplayHorizontalSlider->setValue(2);
    PenDisplayHorizontalSlider->setFocusPolicy(Qt::NoFocus);
    // Captions, names and alignments are parallel arrays in the order of the slider values 0 to 3,
    // so the starting value 2 belongs to Medium.
    QLabel** captions[4] = {&PenDisplayOFFtLabel, &PenDisplayDimLabel, &PenDisplayMediumtLabel,
                            &PenDisplayBrightLabel};
    static constexpr const char* kCaptionNames[4] = {"PenDisplayOFFtLabel", "PenDisplayDimLabel",
                                                     "PenDisplayMediumtLabel", "PenDisplayBrightLabel"};
    static constexpr Qt::Alignment kCaptionAlignment[4] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                                           Qt::AlignRight};
    for (int i = 0; i < 4; ++i) {
        *captions[i] = Place<QLabel>(CornerLightwidget, kCaptionNames[i],
                                     {kLevelCaptionX[i], kLevelCaptionY, kLevelCaptionWidth, kLevelCaptionHeight});
        (*captions[i])->setAlignment(kCaptionAlignment[i] | Qt::AlignVCenter);
    }

    TabletButtonWidget = Place<QWidget>(page, "TabletButtonWidget", {220, 460, 591, 85});
    QLabel** comboCaptions[kKeyCount] = {&PenDisplayLeftBtnLabel, &PenDisplayMidBtnLabel, &PenDisplayRightBtnLabel};
    static constexpr const char* kComboCaptionNames[kKeyCount] = {"PenDisplayLeftBtnLabel", "PenDisplayMidBtnLabel",
                                                                  "PenDisplayRightBtnLabel"};
    KeyCombox** combos[kKeyCount] = {&PenDisplayLeftCMB, &PenDisplayMidCMB, &PenDisplayRightCMB};
    static constexpr const char* kComboNames[kKeyCount] = {"PenDisplayLeftCMB", "PenDisplayMidCMB",
                                                           "PenDisplayRightCMB"};
    for (int i = 0; i < kKeyCount; ++i) {
        *comboCaptions[i] = Place<QLabel>(TabletButtonWidget, kComboCaptionNames[i],
                                          {kComboX[i], 0, kComboWidth, kComboCaptionHeight});
        *combos[i] = Place<KeyCombox>(TabletButtonWidget, kComboNames[i],
                                      {kComboX[i], kComboY, kComboWidth, kComboHeight});
    }

    DisableInkCheckBox = Place<QCheckBox>(page, "DisableInkCheckBox", {33, 504, 171, 19});
    DisableInkCheckBox->setFocusPolicy(Qt::NoFocus);

    PenDisplayBassoTips1 = Place<QLabel>(page, "PenDisplayBassoTips1", {32, 165, 250, 300});
    PenDisplayBassoTips1->setWordWrap(true);
    PenDisplayBassoTips1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PenDisplayBassoTips2 = Place<TipsToolButton>(page, "PenDisplayBassoTips2", {758, 558, 24, 24});
    PenDisplayBassoTips3 = Place<TipsToolButton>(page, "PenDisplayBassoTips3", {260, 142, 24, 24});

    PenDisplayRestoreBtn = Place<AutoResizeButton>(page, "PenDisplayRestoreBtn", {32, 560, 180, 23});
    PenDisplayRestoreBtn->setFocusPolicy(Qt::NoFocus);

    // Has to come last, as it writes to the widgets made above without checking the pointers.
    retranslateUi();
}

void PentabletWidgetForm::retranslateUi()
{
    PenDisplayRestoreBtn->setText(QStringLiteral("RESET TABLET"));
    DisableInkCheckBox->setText(QStringLiteral("Windows lnk"));
    PenTabletBatteryLabel->setText(QStringLiteral("Battery"));
    PenDisplayLabelCornerLight->setText(QStringLiteral("Corner Lights"));
    PenDisplayOFFtLabel->setText(QStringLiteral("OFF"));
    PenDisplayDimLabel->setText(QStringLiteral("Dim"));
    PenDisplayMediumtLabel->setText(QStringLiteral("Medium"));
    PenDisplayBrightLabel->setText(QStringLiteral("Bright"));
    PenDisplayLeftBtnLabel->setText(QStringLiteral("Left Button"));
    PenDisplayMidBtnLabel->setText(QStringLiteral("Middle Button"));
    PenDisplayRightBtnLabel->setText(QStringLiteral("Right Button"));
    // The curly quotes are escapes in a narrow literal, so fromUtf8 reads them rightly only when
    // the compiler's execution character set is UTF-8.
    PenDisplayBassoTips1->setText(QString::fromUtf8(
        "To keep the Pen Display Basso more portable and prevent accidental activation, there are no device "
        "control buttons on the surface of the display. As a result, this page has minimal functionality.\n\n"
        "We recommend mapping settings such as \u2018Virtual Tablet On/Off\u2019 or \u2018Launch Settings\u2019 "
        "to your Key Pod or pen eraser as needed.\n\n\n"));
}
