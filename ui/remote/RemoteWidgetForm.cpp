// The form of the Key Pod page and its language texts.

#include "ui/remote/RemoteWidget.h"

#include "ui/language/LanguageText.h"
#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/BatteryWidget.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kRemoteTabWidth = 122;
constexpr int kRemoteTabHeight = 50;
// Tabs stand edge to edge, each starting one kRemoteTabWidth after the last; the fifth ends at 488
// + 122 = 610, left of the Options button at 659.
constexpr std::array<int, RemoteWidget::kSetCount> kRemoteTabX = { 0, 122, 244, 366, 488 };
constexpr std::array<const char*, RemoteWidget::kSetCount> kRemoteTabNames = {
    "CustomTabButtonA", "CustomTabButtonB", "CustomTabButtonC", "CustomTabButtonD", "CustomTabButtonE"
};
// The rectangle arrays are indexed by rotation 0-3. Rotations 0 and 2 share the wide place and 1
// and 3 the tall one, so showing one view and hiding the rest looks like turning the remote.
constexpr std::array<QRect, RemoteWidget::kRotationCount> kRemoteViewRects = {
    QRect(373, 106, 411, 163), QRect(486, 28, 104, 273), QRect(373, 106, 411, 163), QRect(486, 28, 104, 273)
};
// These and the marker rectangles below are relative to the view of the same rotation, not to the
// page.
constexpr std::array<QRect, RemoteWidget::kRotationCount> kRemoteCircleRects = {
    QRect(295, 30, 104, 104), QRect(21, 13, 64, 64), QRect(11, 29, 104, 104), QRect(20, 195, 64, 64)
};
// The sizes last, but the positions are just starting points: onRemoteButtonLabelHighLight moves
// the marker to the highlighted key.
constexpr std::array<QRect, RemoteWidget::kRotationCount> kRemoteKeyMarkerRects = {
    QRect(68, 10, 51, 34), QRect(6, 89, 22, 33), QRect(130, 10, 51, 34), QRect(6, 42, 22, 33)
};
// One fixed place for each rotation; eventFilter shows and hides these markers without moving
// them.
constexpr std::array<QRect, RemoteWidget::kRotationCount> kRemoteSetKeyMarkerRects = {
    QRect(29, 62, 27, 39), QRect(40, 231, 24, 16), QRect(356, 62, 27, 39), QRect(40, 24, 24, 16)
};
// Two values for each dial mode, up button first, then down. Mode n (from 0) uses entries 2 * n
// and 2 * n + 1, so the second mode has its buttons at 39 and 54.
constexpr std::array<int, 2 * RemoteWidget::kRingCount> kRemoteSortY = { 2, 17, 39, 54, 76, 92, 112, 127 };
constexpr int kRemoteSortButtonWidth = 16;
constexpr int kRemoteSortButtonHeight = 14;
constexpr int kRemoteRestoreIconSize = 24;

} // namespace

// Creates the page's widgets with fixed geometry and English texts. SetLanguageTexts relies on
// them being there, since it keeps a form text where the language has none. Child rectangles are
// relative to the parent passed to Place.
void RemoteWidget::BuildForm()
{
    using namespace FormBuilder;
    Form& f = *ui;
    setObjectName(QStringLiteral("RemoteWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(kWidth, kHeight);
    // The rest of the page is placed inside this widget, directly or through a child, so moving it
    // moves the whole form.
    f.RemoteBackGroundWidget = Place<QWidget>(this, "RemoteBackGroundWidget", { 0, 0, 814, 614 });
    QWidget* back = f.RemoteBackGroundWidget;
    f.CustomTabButtonWidget = Place<QWidget>(back, "CustomTabButtonWidget", { 35, 300, 751, 51 });
    f.CustomTabButtonWidget->setAutoFillBackground(true);
    for (int set = 0; set < kSetCount; ++set) {
        FixLengTextButton* tab = Place<FixLengTextButton>(f.CustomTabButtonWidget, kRemoteTabNames[size_t(set)],
                                                          { kRemoteTabX[size_t(set)], 0, kRemoteTabWidth, kRemoteTabHeight });
        // Adding the set number to the letter A names the tabs, so set 2 is "Set C". This is a
        // starting text that SetLanguageTexts and UpdateSetTabs may replace.
        tab->SetFixLengText(QStringLiteral("Set ") + QChar(u'A' + set));
        f.CustomTabButton[size_t(set)] = tab;
    }
    f.CustomTabButtonOption = Place<FixLengTextButton>(f.CustomTabButtonWidget, "CustomTabButtonOption", { 659, 0, 91, 50 });
    // Right-to-left layout puts a button's icon to the right of its text; the Customize button
    // uses the same setting.
    f.CustomTabButtonOption->setLayoutDirection(Qt::RightToLeft);
    f.CustomTabButtonOption->SetFixLengText(QStringLiteral("Options"));
    f.RemoteCmbWidget = Place<QWidget>(back, "RemoteCmbWidget", { 0, 370, 815, 128 });
    f.RemoteCustomsizeButton = PlaceButton(back, "RemoteCustomsizeButton", { 605, 23, 178, 28 }, QStringLiteral("Customize"));
    f.RemoteCustomsizeButton->setLayoutDirection(Qt::RightToLeft);
    f.RemoteBatteryWidget = Place<QWidget>(back, "RemoteBatteryWidget", { 383, 78, 140, 17 });
    f.RemoteBatteryLabel = PlaceLabel(f.RemoteBatteryWidget, "RemoteBatteryLabel", { 0, 0, 60, 17 }, QStringLiteral("Battery"),
                                      Qt::AlignLeft | Qt::AlignVCenter);
    f.RemoteBattery = Place<BatteryWidget>(f.RemoteBatteryWidget, "RemoteBattery", { 60, 0, 65, 17 });
    f.RemoteAPPNameLabel = PlaceLabel(back, "RemoteAPPNameLabel", { 33, 31, 410, 14 }, QStringLiteral("OTHER"));
    // A copy of the label's own font with just the family changed, so the remaining font settings
    // carry over to both labels.
    QFont arial = f.RemoteAPPNameLabel->font();
    arial.setFamily(QStringLiteral("Arial"));
    f.RemoteAPPNameLabel->setFont(arial);
    f.RemoteNameLabel = Place<FixLengTextLabel>(back, "RemoteNameLabel", { 33, 44, 336, 36 });
    f.RemoteNameLabel->setFont(arial);
    f.RemoteNameLabel->SetFixLengText(QStringLiteral("My Key Pod"));
    f.RemoteSequenceLabel = PlaceLabel(back, "RemoteSequenceLabel", { 35, 99, 300, 17 }, QStringLiteral("Dial Click Sequence"));
    for (int r = 0; r < kRotationCount; ++r) {
        const QByteArray digit = QByteArray::number(r);
        // The object name has to end in the rotation digit, because UpdateOrientationPictures
        // addresses the view as #RemoteHorDeviceView0 to 3 in its style sheet. A renamed view
        // would lose its picture.
        QWidget* view = Place<QWidget>(back, ("RemoteHorDeviceView" + digit).constData(), kRemoteViewRects[size_t(r)]);
        f.RemoteHorDeviceView[size_t(r)] = view;
        // Ring and markers are children of the view, so hiding a rotation's view hides them too.
        f.RemoteHorDeviceCircle[size_t(r)] = Place<QLabel>(view, ("RemoteHorDeviceCircle" + digit).constData(),
                                                           kRemoteCircleRects[size_t(r)]);
        f.KeyMarker[size_t(r)] = Place<QLabel>(view, ("Highlight" + digit).constData(), kRemoteKeyMarkerRects[size_t(r)]);
        f.KeyMarker[size_t(r)]->setAlignment(Qt::AlignCenter);
        f.SetKeyMarker[size_t(r)] = Place<QLabel>(view, ("Highlight0" + digit).constData(), kRemoteSetKeyMarkerRects[size_t(r)]);
        f.SetKeyMarker[size_t(r)]->setAlignment(Qt::AlignCenter);
    }
    f.RemoteRestoreBtn = Place<AutoResizeButton>(back, "RemoteRestoreBtn", { 32, 560, 180, 23 });
    f.RemoteRestoreBtn->setText(QStringLiteral("RESET REMOTE"));
    f.RemoteRestoreBtn->setIconSize(QSize(kRemoteRestoreIconSize, kRemoteRestoreIconSize));
    f.SortPushButton = PlaceButton(back, "SortPushButton", { 304, 103, 21, 17 }, QString());
    f.SortPushWidget = Place<QWidget>(back, "SortPushWidget", { 330, 130, 21, 145 });
    // Names count from 1 and arrays from 0: SortPushUp[1] is named SortPushUp2, the number that
    // its on_SortPushUp2_clicked slot passes on.
    for (int n = 0; n < kRingCount; ++n) {
        const QByteArray number = QByteArray::number(n + 1);
        f.SortPushUp[size_t(n)] = PlaceButton(f.SortPushWidget, ("SortPushUp" + number).constData(),
                                              { 0, kRemoteSortY[size_t(2 * n)], kRemoteSortButtonWidth, kRemoteSortButtonHeight },
                                              QString());
        f.SortPushDown[size_t(n)] = PlaceButton(f.SortPushWidget, ("SortPushDown" + number).constData(),
                                                { 0, kRemoteSortY[size_t(2 * n + 1)], kRemoteSortButtonWidth,
                                                  kRemoteSortButtonHeight },
                                                QString());
    }
    // The first mode can't move up and the last can't move down. That is why there are no click
    // slots for SortPushUp1 and SortPushDown4.
    f.SortPushUp[0]->setEnabled(false);
    f.SortPushDown[kRingCount - 1]->setEnabled(false);
    // The x position is provisional; SetAppNameLabel moves the button to the end of the
    // application's name.
    f.pushButton_editApp_remote = PlaceButton(back, "pushButton_editApp_remote", { 350, 26, 24, 24 }, QString());
}

// Puts the texts of the current language into the form. It overwrites the set tabs with their
// general names, so UpdateSetTabs has to run afterwards for names stored in the configuration to
// show.
void RemoteWidget::SetLanguageTexts()
{
    Form& f = *ui;
    LanguageTextKeepForm(f.RemoteSequenceLabel, QStringLiteral("RemoteWidget.Sequence"));
    LanguageTextKeepForm(f.RemoteCustomsizeButton, QStringLiteral("RemoteWidget.Customize"));
    // The button's present text serves as the fallback, so a missing translation leaves it as it
    // was.
    f.RemoteRestoreBtn->SetAutoResizeText(LanguageText(QStringLiteral("RemoteWidget.Reset"), f.RemoteRestoreBtn->text()));
    const QString options = LanguageText(QStringLiteral("RemoteWidget.Options"), QString());
    // An empty result means there is no translation, and the text from BuildForm stays; the set
    // tabs below are treated alike.
    if (!options.isEmpty())
        f.CustomTabButtonOption->SetFixLengText(options);
    LanguageTextKeepForm(f.RemoteBatteryLabel, QStringLiteral("RemoteWidget.Battery"));
    for (int set = 0; set < kSetCount; ++set) {
        // The key ends in the set's letter, for example RemoteWidget.SetB for set 1.
        const QString text = LanguageText(QStringLiteral("RemoteWidget.Set") + QChar(u'A' + set), QString());
        if (!text.isEmpty())
            f.CustomTabButton[size_t(set)]->SetFixLengText(text);
    }
}
