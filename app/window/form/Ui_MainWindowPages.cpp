// The settings window's form: the large and thin pen pages, the radial menu page and the
// pen-tablet preferences page, with their texts.

#include "app/window/form/Ui_MainWindow.h"

#include "ui/widgets/FormBuilder.h"

#include <initializer_list>
#include <iterator>

using FormBuilder::Create;
using FormBuilder::Place;

namespace {

// The pressure slider's levels, soft to firm.
constexpr int kPressureSoftest = -3;
// With the softest level this gives seven positions around 0, the value BuildPenPage starts the
// slider at.
constexpr int kPressureFirmest = 3;
// The sleep-time slider's steps: 30 minutes, ..., never.
constexpr int kSleepFirstStep = 1;
// Five steps, of which three carry a label: step 1 is "30mins", step 3 "90mins" and step 5
// "Never".
constexpr int kSleepLastStep = 5;
// The middle step, so the handle starts above the "90mins" label.
constexpr int kSleepFirstValue = 3;

// Shared by the function combos of the pen pages and the sector choosers of the radial page. The
// radial page's row step of 60 has to stay larger than the height of 53 here.
constexpr QSize kComboSize(181, 53);
constexpr QSize kResetIconSize(24, 24);
// Used for both the check box and its icon on the tablet page, so the two stay equal.
constexpr QSize kSwitchSize(40, 18);

// The save and clear buttons of the pen and radial pages: zero high, they never show.
constexpr QRect kSaveButtonRect(646, 551, 138, 0);
// Ends at x = 637, 9 px left of the save button. The buttons are still created and given texts, so
// their form fields point to real widgets.
constexpr QRect kClearButtonRect(485, 551, 152, 0);
// The reset buttons at the foot of the pages.
constexpr QRect kResetButtonRect(32, 560, 180, 23);

// A reset button at the foot of a page: its icon left of its text.
AutoResizeButton* PlaceResetButton(QWidget* parent, const char* objectName, const QRect& geometry)
{
    // The caller supplies the rectangle relative to the parent it passes, so the same rectangle
    // lands at the same spot for parents that start at the page's corner.
    auto* button = Place<AutoResizeButton>(parent, objectName, geometry);
    button->setLayoutDirection(Qt::LeftToRight);
    button->setIconSize(kResetIconSize);
    return button;
}

// One pen part: its name label and its function combo, at the part's heights.
struct PenPart {
    // Address of the form's field; BuildPenPage stores the new label there.
    QLabel** label;
    // Object names are spelled out beside each field because the two pages do not follow one
    // naming pattern, such as "LargePenBottomCMB_top" and "ThinPenTopCMB".
    const char* labelName;
    KeyCombox** combo;
    const char* comboName;
    // In the parts listed below, the label sits 23 px above its combo, for example 126 and 149, or
    // 407 and 430. Keep that distance when moving a part.
    int labelY;
    int comboY;
};

// The widgets of one pen page; the thin pen's page is the large pen's without a middle button.
struct PenPage {
    // The one widget that must exist beforehand: it is passed by value and becomes the parent. The
    // double pointers after it are addresses of form fields that BuildPenPage fills, each followed
    // by the object name for that widget.
    QWidget* page;
    QLabel** appName;
    const char* appNameName;
    QLabel** title;
    const char* titleName;
    QPushButton** editApp;
    const char* editAppName;
    QPushButton** customMenu;
    const char* customMenuName;
    // The row, the widget inside it and that widget's horizontal layout are nested in this order.
    // BuildPenPage leaves the layout empty.
    QWidget** tabRow;
    const char* tabRowName;
    QWidget** layoutWidget;
    const char* layoutWidgetName;
    QHBoxLayout** layout;
    const char* layoutName;
    QWidget** panel;
    const char* panelName;
    QLabel** pressure;
    const char* pressureName;
    QSlider** slider;
    const char* sliderName;
    QLabel** soft;
    const char* softName;
    QLabel** firm;
    const char* firmName;
    QLabel** brush;
    const char* brushName;
    QLabel** penIcon;
    const char* penIconName;
    // Does not own its elements: the array behind it lasts no longer than the braced argument of
    // the BuildPenPage call. A PenPage must not be stored for later use.
    std::initializer_list<PenPart> parts;
    QPushButton** press;
    const char* pressName;
    AutoResizeButton** restore;
    const char* restoreName;
    QPushButton** save;
    const char* saveName;
    QPushButton** clear;
    const char* clearName;
};

// Creates the widgets of one pen page and stores each through the address given in p. Every
// address and name is used without a null check, so a caller has to fill in all fields. Order
// matters where widgets overlap: the edit button lies over the application name label and so comes
// after it. Texts are set later by retranslatePenPages.
void BuildPenPage(const PenPage& p)
{
    // Used for the two heading labels; the other widgets of the page keep the font they inherit.
    QFont arial;
    arial.setFamilies({QStringLiteral("Arial")});

    *p.appName = Place<QLabel>(p.page, p.appNameName, {33, 30, 481, 16});
    (*p.appName)->setFont(arial);
    *p.title = Place<QLabel>(p.page, p.titleName, {33, 43, 571, 36});
    (*p.title)->setFont(arial);
    *p.editApp = Place<QPushButton>(p.page, p.editAppName, {400, 26, 24, 24});
    *p.customMenu = Place<QPushButton>(p.page, p.customMenuName, {605, 23, 178, 28});
    (*p.customMenu)->setLayoutDirection(Qt::RightToLeft); // the arrow right of the text
    (*p.customMenu)->setIconSize(QSize(8, 5));

    *p.tabRow = Place<QWidget>(p.page, p.tabRowName, {33, 78, 750, 36});
    *p.layoutWidget = Place<QWidget>(*p.tabRow, p.layoutWidgetName, {0, 0, 751, 31});
    *p.layout = new QHBoxLayout(*p.layoutWidget);
    (*p.layout)->setObjectName(QLatin1String(p.layoutName));
    (*p.layout)->setContentsMargins(0, 0, 0, 0);

    *p.panel = Place<QWidget>(p.page, p.panelName, {33, 152, 281, 273});
    *p.slider = Place<QSlider>(*p.panel, p.sliderName, {30, 58, 230, 27});
    (*p.slider)->setOrientation(Qt::Horizontal);
    (*p.slider)->setRange(kPressureSoftest, kPressureFirmest);
    (*p.slider)->setPageStep(1);
    (*p.slider)->setValue(0);
    (*p.slider)->setTracking(true);
    *p.pressure = Place<QLabel>(*p.panel, p.pressureName, {30, 20, 251, 20});
    *p.soft = Place<QLabel>(*p.panel, p.softName, {30, 80, 100, 16});
    *p.firm = Place<QLabel>(*p.panel, p.firmName, {160, 80, 100, 16});
    (*p.firm)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *p.brush = Place<QLabel>(*p.panel, p.brushName, {50, 96, 175, 175});
    // The brush picture fills the lower part of the pressure panel, from y = 96 to 271 of its 273
    // px, right under the "Soft" and "Firm" labels.
    FormBuilder::SetPicture(*p.brush, ":/image/Res/Brush_3.png");

    *p.penIcon = Place<QLabel>(p.page, p.penIconName, {419, 139, 33, 344});
    // One label and one combo for each entry, both to the right of the pen picture. The list alone
    // decides how many parts a page has: four for the large pen, three for the thin one.
    for (const PenPart& part : p.parts) {
        *part.label = Place<QLabel>(p.page, part.labelName, {559, part.labelY, 181, 20});
        *part.combo = Place<KeyCombox>(p.page, part.comboName, {QPoint(556, part.comboY), kComboSize});
    }

    *p.press = Place<QPushButton>(p.page, p.pressName, {33, 436, 138, 40});
    *p.restore = PlaceResetButton(p.page, p.restoreName, kResetButtonRect);
    *p.save = Place<QPushButton>(p.page, p.saveName, kSaveButtonRect);
    *p.clear = Place<QPushButton>(p.page, p.clearName, kClearButtonRect);
}

} // namespace

// Describes both pen pages and has BuildPenPage create them. tab_largepen and tab_thinpen must
// exist, since they are read here as parents. An entry left out of the braces would be a null
// pointer that BuildPenPage then writes through, and entries must stay in the order in which
// PenPage declares them.
void Ui_MainWindow::setupPenPages()
{
    // The parts run from the top of the pen to the bottom, and their heights place each label and
    // combo beside the pen picture, which spans y 139 to 483.
    BuildPenPage({
        .page = tab_largepen,
        .appName = &LargePenAPPNameLabel, .appNameName = "LargePenAPPNameLabel",
        .title = &LargePenNameLabel, .titleName = "LargePenNameLabel",
        .editApp = &pushButton_editApp_LargePen, .editAppName = "pushButton_editApp_LargePen",
        .customMenu = &LPenCustomMenuBtn, .customMenuName = "LPenCustomMenuBtn",
        .tabRow = &LargePenTabwidget, .tabRowName = "LargePenTabwidget",
        .layoutWidget = &horizontalLayoutWidget, .layoutWidgetName = "horizontalLayoutWidget",
        .layout = &LPenhorizontalLayout, .layoutName = "LPenhorizontalLayout",
        .panel = &widget_large_pen, .panelName = "widget_large_pen",
        .pressure = &label_pen_pressure, .pressureName = "label_pen_pressure",
        .slider = &horizontalSlider_large, .sliderName = "horizontalSlider_large",
        .soft = &label_soft, .softName = "label_soft",
        .firm = &label_firm, .firmName = "label_firm",
        .brush = &label_brushLargePen, .brushName = "label_brushLargePen",
        .penIcon = &label_large_pen_icon, .penIconName = "label_large_pen_icon",
        .parts = {
            {&label_eraser, "label_eraser", &LargePenBottomCMB_eraser, "LargePenBottomCMB_eraser", 126, 149},
            {&label_top, "label_top", &LargePenBottomCMB_top, "LargePenBottomCMB_top", 221, 244},
            {&label_middle, "label_middle", &LargePenBottomCMB_middle, "LargePenBottomCMB_middle", 314, 337},
            {&label_bottom, "label_bottom", &LargePenBottomCMB_bottom, "LargePenBottomCMB_bottom", 407, 430},
        },
        .press = &LargePenPresspushButton, .pressName = "LargePenPresspushButton",
        .restore = &LPENRestoreBtn, .restoreName = "LPENRestoreBtn",
        .save = &LPENSaveBtn, .saveName = "LPENSaveBtn",
        .clear = &LPENClearBtn, .clearName = "LPENClearBtn",
    });
    // Has to follow the call above, which is what fills this field.
    LargePenBottomCMB_eraser->setEnabled(true);

    // Same layout with three parts. The top button takes the heights of the large pen's middle
    // button, 314 and 337, so the space around 221 stays free.
    BuildPenPage({
        .page = tab_thinpen,
        .appName = &ThinPenAPPNameLabel, .appNameName = "ThinPenAPPNameLabel",
        .title = &ThinPenNameLabel, .titleName = "ThinPenNameLabel",
        .editApp = &pushButton_editApp_ThinPen, .editAppName = "pushButton_editApp_ThinPen",
        .customMenu = &TPenCustomMenuBtn, .customMenuName = "TPenCustomMenuBtn",
        .tabRow = &ThinPenTabwidget, .tabRowName = "ThinPenTabwidget",
        .layoutWidget = &horizontalLayoutWidget_2, .layoutWidgetName = "horizontalLayoutWidget_2",
        .layout = &TPenhorizontalLayout, .layoutName = "TPenhorizontalLayout",
        .panel = &widget_thin_pen, .panelName = "widget_thin_pen",
        .pressure = &label_pen_pressure_2, .pressureName = "label_pen_pressure_2",
        .slider = &horizontalSlider_thin, .sliderName = "horizontalSlider_thin",
        .soft = &label_soft_2, .softName = "label_soft_2",
        .firm = &label_firm_2, .firmName = "label_firm_2",
        .brush = &label_brushThinPen, .brushName = "label_brushThinPen",
        .penIcon = &label_thin_pen_icon, .penIconName = "label_thin_pen_icon",
        .parts = {
            {&label_eraser_2, "label_eraser_2", &ThinPenEraserCMB, "ThinPenEraserCMB", 126, 149},
            {&label_top_2, "label_top_2", &ThinPenTopCMB, "ThinPenTopCMB", 314, 337},
            {&label_bottom_2, "label_bottom_2", &ThinPenBottomCMB, "ThinPenBottomCMB", 407, 430},
        },
        .press = &ThinPenPresspushButton, .pressName = "ThinPenPresspushButton",
        .restore = &TPENRestoreBtn, .restoreName = "TPENRestoreBtn",
        .save = &TPENSaveBtn, .saveName = "TPENSaveBtn",
        .clear = &TPENClearBtn, .clearName = "TPENClearBtn",
    });
    ThinPenEraserCMB->setEnabled(true);
}

// Builds the sector choosers down the left side, the row of tab buttons above them, the pictures
// on the right and the buttons at the foot. tab_RadialMenu must exist as the parent.
void Ui_MainWindow::setupRadialPage()
{
    // The eight sector choosers, one under the other.
    constexpr int kFirstComboY = 81;
    // Leaves 7 px between combos that are 53 px high. The eighth starts at 81 + 7 * 60 = 501 and
    // ends at 554, just above the reset button at 560, so there is no room for a larger step.
    constexpr int kComboStepY = 60;
    // Addresses of the form's fields, so that the loop can store each new combo in its own field.
    NumberCombox** const combos[] = {&RadialCMB1, &RadialCMB2, &RadialCMB3, &RadialCMB4,
                                     &RadialCMB5, &RadialCMB6, &RadialCMB7, &RadialCMB8};
    // The index counts from 0 but the object names from 1: i = 0 makes the combo for RadialCMB1 at
    // y = 81, and i = 7 the one for RadialCMB8 at y = 501.
    for (int i = 0; i < int(std::size(combos)); ++i) {
        *combos[i] = Place<NumberCombox>(tab_RadialMenu, FormBuilder::NumberedName("RadialCMB", i + 1).constData(),
                                         {QPoint(33, kFirstComboY + kComboStepY * i), kComboSize});
    }
    RadialCMB1->setEnabled(true);

    CustomTabButtonWidget = Place<QWidget>(tab_RadialMenu, "CustomTabButtonWidget", {33, 20, 463, 51});
    CustomTabButtonWidget->setAutoFillBackground(true);
    // Three buttons of this width stand edge to edge at x = 0, 122 and 244 and end at 366. The
    // options button follows at 370 and ends at 461, inside the row's 463 px.
    constexpr QSize kTabButtonSize(122, 50);
    RMCustomTabButtonA = Place<QPushButton>(CustomTabButtonWidget, "RMCustomTabButtonA", {QPoint(0, 0), kTabButtonSize});
    RMCustomTabButtonA->setEnabled(false); // drawn as the current tab
    RMCustomTabButtonB = Place<QPushButton>(CustomTabButtonWidget, "RMCustomTabButtonB", {QPoint(122, 0), kTabButtonSize});
    RMCustomTabButtonC = Place<QPushButton>(CustomTabButtonWidget, "RMCustomTabButtonC", {QPoint(244, 0), kTabButtonSize});
    CustomTabButtonOption = Place<QPushButton>(CustomTabButtonWidget, "CustomTabButtonOption", {370, 0, 91, 50});
    // Right-to-left layout puts the button's icon to the right of its text.
    CustomTabButtonOption->setLayoutDirection(Qt::RightToLeft);

    RadialPiclabel = Place<QLabel>(tab_RadialMenu, "RadialPiclabel", {415, 84, 369, 369});
    FormBuilder::SetPicture(RadialPiclabel, ":/image/Res/RadialPies.png");
    // Centred under the large picture: that one spans x 415 to 784 and this one 520 to 680, both
    // with their middle at about 600.
    label = Place<QLabel>(tab_RadialMenu, "label", {520, 468, 160, 60});
    FormBuilder::SetPicture(label, ":/image/Res/RadialPies2.png");

    // The foot buttons use the same rectangles as on the pen pages, so they keep their place when
    // the user changes page.
    RadialPicRestoreBtn = PlaceResetButton(tab_RadialMenu, "RadialPicRestoreBtn", kResetButtonRect);
    RadialPicSaveBtn = Place<QPushButton>(tab_RadialMenu, "RadialPicSaveBtn", kSaveButtonRect);
    RadialPicClearBtn = Place<QPushButton>(tab_RadialMenu, "RadialPicClearBtn", kClearButtonRect);
}

// Creates the stack of preference pages and its first page, the one for pen tablets. It must run
// before setupDisplayPage, which uses stackedWidget as parent and adds its own page to it.
// tab_preferences has to exist already.
void Ui_MainWindow::setupTabletPage()
{
    stackedWidget = Place<QStackedWidget>(tab_preferences, "stackedWidget", {0, 0, 814, 614});

    TabletPage = Create<QWidget>(stackedWidget, "TabletPage");
    PreferencesTabletWidget = Place<QWidget>(TabletPage, "PreferencesTabletWidget", {0, 0, 814, 616});
    // Short name for the parent of the widgets below. It starts at the page's corner, so positions
    // in it equal positions on the page.
    QWidget* const panel = PreferencesTabletWidget;

    // The mapping area ends at y = 400; the sleep and disable settings start below it at 411.
    widget_mapping = Place<PreferencesMapping>(panel, "widget_mapping", {0, 30, 810, 370});
    PreferenceTips = Place<QLabel>(panel, "PreferenceTips", {32, 10, 500, 19});
    PreferenceTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    label_sleeptime = Place<QLabel>(panel, "label_sleeptime", {279, 414, 181, 18});
    SleepTimeSlider = Place<QSlider>(panel, "SleepTimeSlider", {279, 439, 151, 26});
    SleepTimeSlider->setOrientation(Qt::Horizontal);
    // The range is set before the value, because a slider forces its value into the range in force
    // at that moment.
    SleepTimeSlider->setRange(kSleepFirstStep, kSleepLastStep);
    SleepTimeSlider->setPageStep(1);
    SleepTimeSlider->setValue(kSleepFirstValue);
    SleepTimeSlider->setTickPosition(QSlider::TicksBelow);
    // One tick per step, so the unlabelled steps 2 and 4 can be seen as well.
    SleepTimeSlider->setTickInterval(1);
    // The three labels overlap each other and the lower edge of the slider. Their texts stay apart
    // through alignment: left for the first step, centred for the middle one and right for the
    // last. They are created after the slider so that they lie over it.
    label_30m = Place<QLabel>(panel, "label_30m", {279, 459, 66, 16});
    label_30m->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_90m = Place<QLabel>(panel, "label_90m", {317, 459, 70, 16});
    label_90m->setAlignment(Qt::AlignCenter);
    label_Never = Place<QLabel>(panel, "label_Never", {357, 459, 74, 16});
    label_Never->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    DisableTabletLabel = Place<QLabel>(panel, "DisableTabletLabel", {32, 414, 221, 18});
    DisableTabletBtn = Place<QCheckBox>(panel, "DisableTabletBtn", {QPoint(32, 441), kSwitchSize});
    DisableTabletBtn->setIconSize(kSwitchSize);
    // Lies over the right part of the "Disable Buttons" label, so it comes after it, and the
    // label's text has to end before x = 135.
    DisBtnTipsButton = Place<TipsToolButton>(panel, "DisBtnTipsButton", {135, 411, 24, 24});
    PreferenceRestoreBtn = PlaceResetButton(panel, "PreferenceRestoreBtn", kResetButtonRect);

    // The first page added to a stack gets index 0 and becomes the current one.
    stackedWidget->addWidget(TabletPage);
}

namespace {

// One widget and its text. The plain QWidget pointer lets labels and buttons stand in the same
// list.
struct FormText {
    QWidget* widget;
    // Read as Latin-1, so a character outside that set would come out wrong here.
    const char* text;
};

// Gives each widget its text through the "text" property, which labels and buttons both have and
// which spares a cast to the real class. Pointers are used without a null check, so the widgets
// must have been created before.
void SetTexts(std::initializer_list<FormText> texts)
{
    for (const FormText& text : texts)
        text.widget->setProperty("text", QString::fromLatin1(text.text));
}

} // namespace

// Sets the texts of both pen pages and therefore has to run after setupPenPages. The thin pen's
// list has no middle button, as its page has none. Calling it again just sets the same texts once
// more.
void Ui_MainWindow::retranslatePenPages()
{
    SetTexts({
        {LargePenAPPNameLabel, "PHOTOSHOP"},
        {LargePenNameLabel, "Large Pen Settings"},
        {LPenCustomMenuBtn, "CUSTOMIZE LARGE PEN"},
        {label_pen_pressure, "Pen Pressure"},
        {label_soft, "Soft"},
        {label_firm, "Firm"},
        {label_eraser, "Eraser"},
        {label_top, "Top Button"},
        {label_middle, "Middle Button"},
        {label_bottom, "Bottom Button"},
        {LargePenPresspushButton, "Advanced Settings"},
        {LPENRestoreBtn, "RESET PEN"},
        {LPENSaveBtn, "SAVE CHANGES"},
        {LPENClearBtn, "CLEAR CHANGES"},

        {ThinPenAPPNameLabel, "PHOTOSHOP"},
        {ThinPenNameLabel, "Thin Pen Settings"},
        {TPenCustomMenuBtn, "CUSTOMIZE THIN PEN"},
        {label_pen_pressure_2, "Pen Pressure"},
        {label_soft_2, "Soft"},
        {label_firm_2, "Firm"},
        {label_eraser_2, "Eraser"},
        {label_top_2, "Top Button"},
        {label_bottom_2, "Bottom Button"},
        {ThinPenPresspushButton, "Advanced Settings"},
        {TPENRestoreBtn, "RESET PEN"},
        {TPENSaveBtn, "SAVE CHANGES"},
        {TPENClearBtn, "CLEAR CHANGES"},
    });
}

// Needs setupRadialPage to have run. The sector choosers and the pictures get no text here.
void Ui_MainWindow::retranslateRadialPage()
{
    SetTexts({
        {RMCustomTabButtonA, "Radial Menu"},
        {RMCustomTabButtonB, "Radial B"},
        {RMCustomTabButtonC, "Radial C"},
        {CustomTabButtonOption, "Options"},
        {RadialPicRestoreBtn, "RESET TO DEFAULT"},
        {RadialPicSaveBtn, "SAVE CHANGES"},
        {RadialPicClearBtn, "CLEAR CHANGES"},
    });
}

// Needs setupTabletPage to have run. The texts of the sleep labels must match the steps of the
// slider: changing kSleepLastStep or the meaning of a step means changing them here too.
void Ui_MainWindow::retranslateTabletPage()
{
    SetTexts({
        {PreferenceTips, "Tablet to Screen Area Mapping"},
        {label_sleeptime, "Sleep Time For"},
        {label_30m, "30mins"},
        {label_90m, "90mins"},
        {label_Never, "Never"},
        {DisableTabletLabel, "Disable Buttons"},
        {PreferenceRestoreBtn, "RESTORE"},
    });
}
