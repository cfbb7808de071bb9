// The settings window's form: the pen-display page (page 1 of the preferences page) with its
// three tabs, quick actions, colour settings and display controls, and their texts.

#include "app/window/form/Ui_MainWindow.h"

#include "ui/widgets/FormBuilder.h"

using FormBuilder::Create;
using FormBuilder::Place;

namespace {

// Side of a help button in pixels. PlaceTips uses it for the icon as well; calls that go straight
// to Place use it for the button's rectangle alone.
constexpr QSize kTipsSize(24, 24);
// PlaceSwitch gives this size to both the check box and its icon, so one change keeps the two
// equal.
constexpr QSize kDisplaySwitchSize(40, 18);
// "APPLY" and "APPLIED" share this size, which lets one cover the other exactly in a colour tab.
constexpr QSize kApplyButtonSize(152, 40);

// The tab row of the page: three tabs of 250 px under which a line marks the current one.
const char kDisplayTabsStyle[] =
    "QTabWidget#PreferDisplayTabWidget > QTabBar::tab {"
    " background: transparent; width: 250px; height: 36px;"
    " border-bottom: 2px solid transparent;"
    " font-weight: bold; font-size: 14px; color: #767676; }"
    "QTabWidget#PreferDisplayTabWidget > QTabBar::tab:selected {"
    " border-bottom: 4px solid #FEBF00;"
    " font-weight: bold; font-size: 16px; color: #3B3B3C; }";
// The colour tabs' own bar never shows: the colour list chooses the tab.
const char kColourTabsStyle[] =
    "QTabWidget#PreferDisplayTabWidget2 > QTabBar::tab { width: 0px; height: 30px; border: none; }";

// Places a help button whose icon is as large as the button itself. The result is handed back so
// that the caller can keep it in a form field.
TipsToolButton* PlaceTips(QWidget* parent, const char* objectName, QPoint at)
{
    auto* button = Place<TipsToolButton>(parent, objectName, {at, kTipsSize});
    button->setIconSize(kTipsSize);
    return button;
}

// Places a check box at switch size and gives it its first state. That state is a fixed start
// value of the form, not one read from a device or from settings.
QCheckBox* PlaceSwitch(QWidget* parent, const char* objectName, QPoint at, bool checked)
{
    auto* box = Place<QCheckBox>(parent, objectName, {at, kDisplaySwitchSize});
    box->setIconSize(kDisplaySwitchSize);
    box->setChecked(checked);
    return box;
}

} // namespace

// Builds the page from the outside in: the page, its header, the tab widget, then each tab
// followed by the method that fills it. It needs stackedWidget, which setupTabletPage creates, so
// that method must run first. Texts are left empty here and come from retranslateDisplayPage.
void Ui_MainWindow::setupDisplayPage()
{
    DisplayPage = Create<QWidget>(stackedWidget, "DisplayPage");
    DisplayPage->setStyleSheet(QString());

    // From the bottom of the stack up.
    DeviceSettingContextWidget = Place<QWidget>(DisplayPage, "DeviceSettingContextWidget", {0, 100, 814, 514});
    // The header picture fills the 100 px above the settings area. DisplayNameLabel lies inside
    // that strip and is a sibling, so it must be created after the picture to be drawn over it.
    VegaDeviceSettingPicture = Place<QWidget>(DisplayPage, "VegaDeviceSettingPicture", {0, 0, 814, 100});
    DisplayNameLabel = Place<QLabel>(DisplayPage, "DisplayNameLabel", {32, 14, 751, 36});

    PreferDisplayTabWidget = Place<QTabWidget>(DeviceSettingContextWidget, "PreferDisplayTabWidget", {32, 3, 760, 457});
    // Equal minimum and maximum sizes pin the tab widget at 760 x 457. It starts at y = 3 and so
    // ends at 460, exactly where ResetDisplay begins; a change of height must move the button too.
    PreferDisplayTabWidget->setMinimumSize(760, 457);
    PreferDisplayTabWidget->setMaximumSize(760, 457);
    PreferDisplayTabWidget->setTabPosition(QTabWidget::North);
    PreferDisplayTabWidget->setStyleSheet(QLatin1String(kDisplayTabsStyle));

    // The position is relative to the settings area, which starts 100 px down the page: 100 + 460
    // = 560, the height at which the other pages place their reset buttons.
    ResetDisplay = Place<AutoResizeButton>(DeviceSettingContextWidget, "ResetDisplay", {32, 460, 180, 23});
    ResetDisplay->setLayoutDirection(Qt::LeftToRight);
    ResetDisplay->setIconSize(QSize(24, 24));

    // The tabs join their tab widget empty (see setupMiddlePages).
    tab1 = Create<QWidget>(nullptr, "tab1");
    // addTab takes over the parentless page. The title stays empty until retranslateDisplayPage
    // finds the tab again through its page pointer.
    PreferDisplayTabWidget->addTab(tab1, QString());
    setupQuickActionsTab();

    tab2 = Create<QWidget>(nullptr, "tab2");
    PreferDisplayTabWidget->addTab(tab2, QString());
    Tab2MainWidget = Place<QWidget>(tab2, "Tab2MainWidget", {0, 0, 756, 415});
    // The list takes the left 259 px, and the colour tabs start at x = 259 on the same top line,
    // so the two widths have to change together.
    PreferColorListView = Place<QListWidget>(Tab2MainWidget, "PreferColorListView", {0, 40, 259, 305});
    // This label and the line below it lie within the list's rectangle but are siblings of the
    // list, not items in it. They must be created after the list to be seen over it, and they do
    // not scroll with its rows.
    RgbLabel7_2 = Place<QLabel>(Tab2MainWidget, "RgbLabel7_2", {10, 195, 241, 21});
    RgbLabel7_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PreferDispColLine = Place<QWidget>(Tab2MainWidget, "PreferDispColLine", {125, 230, 120, 1});
    PreferDisplayTabWidget2 = Place<QTabWidget>(Tab2MainWidget, "PreferDisplayTabWidget2", {259, 40, 490, 360});
    PreferDisplayTabWidget2->setLayoutDirection(Qt::LeftToRight);
    // With the tab bar on the left, the zero tab width in kColourTabsStyle takes away the bar's
    // breadth, so it uses up no room beside the list.
    PreferDisplayTabWidget2->setTabPosition(QTabWidget::West);
    PreferDisplayTabWidget2->setStyleSheet(QLatin1String(kColourTabsStyle));
    // The colour tabs are added to PreferDisplayTabWidget2, so it has to exist by now.
    setupColourTabs();
    // The button belongs to tab2 and not to Tab2MainWidget, whose rectangle it falls in. Being
    // created after that widget keeps it on top.
    PreferTipsButton5 = PlaceTips(tab2, "PreferTipsButton5", {268, 40});

    tab3 = Create<QWidget>(nullptr, "tab3");
    PreferDisplayTabWidget->addTab(tab3, QString());
    // Fills tab3, which has to exist first because it is the parent of the widgets placed there.
    setupDisplayControlsTab();

    // Having the stack as parent does not make the page one of its pages; addWidget does. Pages
    // are numbered in the order they are added, so this one gets index 1 when TabletPage has been
    // added before it.
    stackedWidget->addWidget(DisplayPage);
}

// Fills the first tab with two sliders and three switches. Positions are relative to tab1, or to
// the small container where a group has one. The disable-buttons and wake-with-pen groups have
// containers, so showing or hiding the container takes its label, help button and switch along.
void Ui_MainWindow::setupQuickActionsTab()
{
    // From the bottom of the stack up.
    PrereferDisplayDisableBtnWidget = Place<QWidget>(tab1, "PrereferDisplayDisableBtnWidget", {82, 136, 361, 55});
    // The label is 171 px wide, but the help button covers it from x = 103. The label must come
    // first, and its text has to stay short enough to end before the button.
    PreferDisableBtnsLabel = Place<QLabel>(PrereferDisplayDisableBtnWidget, "PreferDisableBtnsLabel", {0, 4, 171, 16});
    PreferTipsButton1 = Place<TipsToolButton>(PrereferDisplayDisableBtnWidget, "PreferTipsButton1", {{103, 0}, kTipsSize});
    PreferDisBtnCheckBox = PlaceSwitch(PrereferDisplayDisableBtnWidget, "PreferDisBtnCheckBox", {0, 34}, false);

    // This group has no container: its label, help button and switch sit directly on tab1 and have
    // to be moved or hidden one by one.
    PreferCompensationLabel = Place<QLabel>(tab1, "PreferCompensationLabel", {81, 219, 171, 16});
    PreferTipsButton3 = Place<TipsToolButton>(tab1, "PreferTipsButton3", {{250, 215}, kTipsSize});
    PreferCompensationCheckBox = PlaceSwitch(tab1, "PreferCompensationCheckBox", {82, 245}, true);

    // The two sliders share a top line and a size, at x = 82 and x = 448, the left edges of the
    // tab's two columns.
    VegaBrightSlider = Place<VegaSettingQSlider>(tab1, "VegaBrightSlider", {82, 40, 215, 75});
    VegaContrastSlider = Place<VegaSettingQSlider>(tab1, "VegaContrastSlider", {448, 40, 215, 75});

    PreferWakeWithPenLabelWidget = Place<QWidget>(tab1, "PreferWakeWithPenLabelWidget", {448, 138, 231, 80});
    PreferWakeWithPenLabel = Place<QLabel>(PreferWakeWithPenLabelWidget, "PreferWakeWithPenLabel", {0, 4, 171, 16});
    PreferTipsButton2 = Place<TipsToolButton>(PreferWakeWithPenLabelWidget, "PreferTipsButton2", {{103, 0}, kTipsSize});
    PreferWakeWithPenCheckBox = PlaceSwitch(PreferWakeWithPenLabelWidget, "PreferWakeWithPenCheckBox", {0, 32}, true);

    // At (220, 40) the button falls inside the brightness slider's rectangle, x 82 to 297, so it
    // is created after the slider to stay above it.
    PreferTipsButton4 = PlaceTips(tab1, "PreferTipsButton4", {220, 40});
}

// Builds the colour tabs from a table, then adds what single tabs have beyond the common parts.
// Tabs are added in number order, so tab n has index n - 1: tab 1 is at 0 and tab 11 at 10. The
// later steps read pointers that the loop stores, so the loop must come first.
void Ui_MainWindow::setupColourTabs()
{
    // Every colour tab but the gap (tab 8): a detail panel with the mode's name and
    // description, and the "APPLY" and "APPLIED" buttons at one place below it, "APPLIED"
    // above "APPLY".
    const struct {
        // Combined with a family name to form the object names of the row's widgets.
        int number;
        // The address of the form's field, not its value: the loop creates the widget and stores
        // it through this pointer.
        QWidget** tab;
        // Null when the tab has no detail panel. The loop tests just this pointer before it writes
        // through panel, name and description, so the three must be all set or all null.
        QWidget** panel;
        QLabel** name;
        QTextEdit** description;
        QPushButton** apply;
        // Null when the tab has no "APPLIED" button; this also moves the "APPLY" button to the
        // right.
        QPushButton** applied;
        // Top of the buttons, 12 px below whatever is above them where a tab has a panel. Tabs 1
        // to 7: the panel ends at 143, giving 155. Tabs 9 and 10: the notes end at 177 + 78 = 255,
        // giving 267. Tab 11: 216 + 78 = 294, giving 306.
        int buttonsY;
    } tabs[] = {
        {1, &RGBtab1, &PreferDisColRGBWidget1, &RgbLabel1, &RgbLabelContext1, &RgbAppliedBtn1, &RgbAppliedBtnDis1, 155},
        {2, &RGBtab2, &PreferDisColRGBWidget2, &RgbLabel2, &RgbLabelContext2, &RgbAppliedBtn2, &RgbAppliedBtnDis2, 155},
        {3, &RGBtab3, &PreferDisColRGBWidget3, &RgbLabel3, &RgbLabelContext3, &RgbAppliedBtn3, &RgbAppliedBtnDis3, 155},
        {4, &RGBtab4, &PreferDisColRGBWidget4, &RgbLabel4, &RgbLabelContext4, &RgbAppliedBtn4, &RgbAppliedBtnDis4, 155},
        {5, &RGBtab5, &PreferDisColRGBWidget5, &RgbLabel5, &RgbLabelContext5, &RgbAppliedBtn5, &RgbAppliedBtnDis5, 155},
        {6, &RGBtab6, &PreferDisColRGBWidget6, &RgbLabel6, &RgbLabelContext6, &RgbAppliedBtn6, &RgbAppliedBtnDis6, 155},
        {7, &RGBtab7, &PreferDisColRGBWidget7, &RgbLabel7, &RgbLabelContext7, &RgbAppliedBtn7, &RgbAppliedBtnDis7, 155},
        {8, &RGBtab8, nullptr, nullptr, nullptr, &RgbAppliedBtn8, nullptr, 300},
        {9, &RGBtab9, &PreferDisColRGBWidget9, &RgbLabel9, &RgbLabelContext9, &RgbAppliedBtn9, &RgbAppliedBtnDis9, 267},
        {10, &RGBtab10, &PreferDisColRGBWidget10, &RgbLabel10, &RgbLabelContext10, &RgbAppliedBtn10, &RgbAppliedBtnDis10, 267},
        {11, &RGBtab11, &PreferDisColRGBWidget11, &RgbLabel11, &RgbLabelContext11, &RgbAppliedBtn11, &RgbAppliedBtnDis11, 306},
    };
    // The name is a temporary that lives until the end of the full expression. constData() may
    // therefore be passed straight into a Place or Create call, but must not be kept in a
    // variable.
    const auto name = [](const char* family, int number) { return FormBuilder::NumberedName(family, number); };

    for (const auto& t : tabs) {
        *t.tab = Create<QWidget>(nullptr, name("RGBtab", t.number).constData());
        // The title stays empty for good as far as retranslateDisplayPage goes: it names the three
        // outer tabs and not these.
        PreferDisplayTabWidget2->addTab(*t.tab, QString());
        // Row 8 skips this block, since writing through its null pointers would crash.
        if (t.panel) {
            *t.panel = Place<QWidget>(*t.tab, name("PreferDisColRGBWidget", t.number).constData(), {67, 0, 392, 143});
            *t.name = Place<QLabel>(*t.panel, name("RgbLabel", t.number).constData(), {10, 9, 350, 19});
            *t.description = Place<QTextEdit>(*t.panel, name("RgbLabelContext", t.number).constData(), {10, 31, 372, 102});
            (*t.description)->setReadOnly(true);
        }
        // A pair of buttons starts at x = 66, a lone "APPLY" at 320. Tab 9 gets (66, 267) and tab
        // 8 gets (320, 300).
        const QPoint buttonsAt(t.applied ? 66 : 320, t.buttonsY);
        *t.apply = Place<QPushButton>(*t.tab, name("RgbAppliedBtn", t.number).constData(), {buttonsAt, kApplyButtonSize});
        // Created second in the same rectangle, "APPLIED" hides "APPLY" completely while it is
        // visible; hiding it uncovers the other.
        if (t.applied)
            *t.applied = Place<QPushButton>(*t.tab, name("RgbAppliedBtnDis", t.number).constData(), {buttonsAt, kApplyButtonSize});
    }

    // Lies over the name label of the same panel, so it has to follow the loop that creates both.
    PreferDispRgbTips1 = Place<TipsToolButton>(PreferDisColRGBWidget1, "PreferDispRgbTips1", {{80, 3}, kTipsSize});

    PantoneLogo = Place<QLabel>(RGBtab7, "PantoneLogo", {400, 155, 57, 72});
    RgbLabelContext7->setOverwriteMode(false);

    // The gap: a disabled tab with a disabled button.
    PreferDisplayTabWidget2->setTabEnabled(PreferDisplayTabWidget2->indexOf(RGBtab8), false);
    // The gap still takes up index 7, which keeps tab 9 at index 8 and the tabs after it in step
    // with their numbers.
    RgbAppliedBtn8->setEnabled(false);

    // The two calibrations: a help button and the user's notes.
    const struct {
        // Panel and tab are copied by value when the table is built, so they must already hold the
        // widgets made by the loop above. The three fields after them are addresses to be filled.
        QWidget* panel;
        QWidget* tab;
        TipsToolButton** tips;
        QLabel** notesTitle;
        QTextEdit** notes;
        int number;
    } calibrations[] = {
        {PreferDisColRGBWidget9, RGBtab9, &PreferDispRgbTips9, &RgbLabelCustom9, &RgbLabelCustomtextEdit9, 9},
        {PreferDisColRGBWidget10, RGBtab10, &PreferDispRgbTips10, &RgbLabelCustom10, &RgbLabelCustomtextEdit10, 10},
    };
    // The title and notes fill the space between the panel, which ends at 143, and the buttons at
    // 267. Unlike the mode descriptions, the notes are not set read-only, so the user can type in
    // them.
    for (const auto& c : calibrations) {
        *c.tips = Place<TipsToolButton>(c.panel, name("PreferDispRgbTips", c.number).constData(), {{100, 5}, kTipsSize});
        *c.notesTitle = Place<QLabel>(c.tab, name("RgbLabelCustom", c.number).constData(), {66, 154, 400, 20});
        *c.notes = Place<QTextEdit>(c.tab, name("RgbLabelCustomtextEdit", c.number).constData(), {66, 177, 392, 78});
    }

    // User mode: the preferences button and the user's notes.
    RgbAppliedCustBtn11 = Place<QPushButton>(RGBtab11, "RgbAppliedCustBtn11", {66, 155, 392, 32});
    // The preferences button takes y 155 to 187, so the title, the notes and the apply buttons
    // each sit 39 px lower than in tabs 9 and 10: 154 becomes 193, 177 becomes 216 and 267 becomes
    // 306.
    RgbLabelCustom11 = Place<QLabel>(RGBtab11, "RgbLabelCustom11", {66, 193, 400, 20});
    RgbLabelCustomtextEdit11 = Place<QTextEdit>(RGBtab11, "RgbLabelCustomtextEdit11", {66, 216, 392, 78});
}

// Fills the third tab in three areas: a panel on the left (x 0 to 544), a column of single
// settings from x = 560, and a strip for cursor placement along the bottom from y = 344. Widgets
// with tab3 as parent use the tab's coordinates, the others those of their container.
void Ui_MainWindow::setupDisplayControlsTab()
{
    // From the bottom of the stack up.
    DisplaySwitchWidget = Place<QWidget>(tab3, "DisplaySwitchWidget", {560, 310, 191, 111});
    DisplaySwitchControl = Place<QCheckBox>(DisplaySwitchWidget, "DisplaySwitchControl", {0, 3, 181, 16});
    DisplaySwitchControl->setIconSize(QSize(16, 16));
    DisplaySwitchControl->setChecked(true);
    // The check box's wording lives in a separate label because a check box does not wrap its own
    // text. The top alignment keeps the first line level with the box.
    DisplaySwitchLabel9 = Place<QLabel>(DisplaySwitchWidget, "DisplaySwitchLabel9", {22, 1, 160, 91});
    DisplaySwitchLabel9->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DisplaySwitchLabel9->setWordWrap(true);

    DisplayCtrolsWidget = Place<QWidget>(tab3, "DisplayCtrolsWidget", {0, 20, 544, 317});
    // Short name for the parent of the widgets that follow; their positions count from the panel's
    // corner, 20 px below the top of the tab.
    QWidget* const panel = DisplayCtrolsWidget;
    DisplaySwitchLabel5 = Place<QLabel>(panel, "DisplaySwitchLabel5", {14, 14, 525, 20});
    DisplaySwitchLabel2 = Place<QLabel>(panel, "DisplaySwitchLabel2", {30, 48, 341, 20});
    DisplaySwitchTips2 = Place<TipsToolButton>(panel, "DisplaySwitchTips2", {{193, 44}, kTipsSize});
    DisplayUIWidget = Place<VegaUISelectAreaWidget>(panel, "DisplayUIWidget", {31, 75, 246, 155});
    DisplaySwitchBtn = Place<QPushButton>(panel, "DisplaySwitchBtn", {30, 238, 275, 20});
    // Checkable, so a click leaves the button on or off and its state can be read later.
    DisplaySwitchBtn->setCheckable(true);
    DisplaySwitchLabel = Place<QLabel>(panel, "DisplaySwitchLabel", {317, 48, 191, 20});
    DisplaySwitchTips1 = Place<TipsToolButton>(panel, "DisplaySwitchTips1", {{510, 44}, kTipsSize});
    DisplaySwitchLabel7 = Place<QLabel>(panel, "DisplaySwitchLabel7", {319, 72, 221, 16});
    scrollAreaWidgetArea = Place<QScrollArea>(panel, "scrollAreaWidgetArea", {310, 90, 211, 221});
    // With the contents fitted to the width of the view, scrolling is vertical only.
    scrollAreaWidgetArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollAreaWidgetArea->setWidgetResizable(true);
    // Created without a parent because setWidget takes it over. Its size is the scroll area's less
    // 1 px on each side, 211 x 221 to 209 x 219; from then on the resizable setting lets the
    // scroll area size it.
    scrollAreaWidgetContents = Place<QWidget>(nullptr, "scrollAreaWidgetContents", {0, 0, 209, 219});
    scrollAreaWidgetArea->setWidget(scrollAreaWidgetContents);

    DisplaySwitchLabel4 = Place<QLabel>(tab3, "DisplaySwitchLabel4", {560, 26, 151, 20});
    DisplaySwitchLabel3 = Place<QLabel>(tab3, "DisplaySwitchLabel3", {560, 176, 151, 20});
    DisplaySwitchTips3 = Place<TipsToolButton>(tab3, "DisplaySwitchTips3", {{695, 170}, kTipsSize});
    // The group box created below starts at x = 571 and covers the rest of this label, leaving 11
    // px for the single letter.
    DisplayControlLabel1 = Place<QLabel>(tab3, "DisplayControlLabel1", {560, 203, 38, 19});
    DisplayControlLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PreferDisBtnCuriffset = PlaceSwitch(tab3, "PreferDisBtnCuriffset", {560, 53}, false);
    DisplaySwitchTips4 = Place<TipsToolButton>(tab3, "DisplaySwitchTips4", {{651, 20}, kTipsSize});
    // A push button in spite of its name; it stands to the right of the cursor offset switch,
    // which ends at x = 600.
    DisplayControlLabel3 = Place<QPushButton>(tab3, "DisplayControlLabel3", {612, 52, 81, 19});

    // Holds the switch and the letter to its right. With the label before it, the row reads
    // letter, switch, letter.
    PreferDisBtnVirtualControlgroupBox = Place<QGroupBox>(tab3, "PreferDisBtnVirtualControlgroupBox", {571, 203, 141, 20});
    PreferDisBtnVirtualControl = PlaceSwitch(PreferDisBtnVirtualControlgroupBox, "PreferDisBtnVirtualControl", {0, 0}, true);
    DisplayControlLabel2 = Place<QLabel>(PreferDisBtnVirtualControlgroupBox, "DisplayControlLabel2", {41, 0, 71, 19});

    RecalibrateBtn = Place<QPushButton>(tab3, "RecalibrateBtn", {560, 120, 154, 20});
    RecalibrateBtn->setCheckable(true);
    DisplaySwitchLabel6 = Place<QLabel>(tab3, "DisplaySwitchLabel6", {560, 101, 151, 20});
    DisplaySwitchTips5 = Place<TipsToolButton>(tab3, "DisplaySwitchTips5", {{651, 95}, kTipsSize});
    DisplaySwitchLabel8 = Place<QLabel>(tab3, "DisplaySwitchLabel8", {560, 251, 170, 20});
    DisplaySwitchTips6 = Place<TipsToolButton>(tab3, "DisplaySwitchTips6", {{720, 251}, kTipsSize});
    comboBox_DisplaySwitch = Place<MenuCombox>(tab3, "comboBox_DisplaySwitch", {560, 276, 188, 27});
    comboBox_DisplaySwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    DisplaySwitchLabelText = Place<QLabel>(tab3, "DisplaySwitchLabelText", {560, 250, 54, 12});

    // Groups the cursor placement title, help button and combo, so they can be moved or hidden
    // together.
    DisplaySwitchLabelwidget = Place<QWidget>(tab3, "DisplaySwitchLabelwidget", {316, 344, 431, 71});
    DisplaySwitchLabelwidget->setStyleSheet(QString());
    DisplaySwitchLabel10 = Place<QLabel>(DisplaySwitchLabelwidget, "DisplaySwitchLabel10", {4, 5, 421, 16});
    DisplaySwitchTips7 = Place<TipsToolButton>(DisplaySwitchLabelwidget, "DisplaySwitchTips7", {{174, 1}, kTipsSize});
    comboBox_mapping_display = Place<MenuCombox>(DisplaySwitchLabelwidget, "comboBox_mapping_display", {1, 35, 220, 27});

    // Falls on the heading of DisplayCtrolsWidget but belongs to tab3. It must be created after
    // that panel to lie over it, and hiding the panel does not hide it.
    PreferTipsButton6 = PlaceTips(tab3, "PreferTipsButton6", {286, 30});
}

// Puts the fixed texts on widgets that the setup methods have already created, so it must run
// after them. It creates nothing and may be called again. Names and descriptions of the colour
// modes are not set here.
void Ui_MainWindow::retranslateDisplayPage()
{
    // Built from its code point, so the sign does not depend on the encoding of the source file.
    const QString degree(QChar(0x00B0));
    // The table holds plain QWidget pointers because labels and buttons have no common base class
    // with a setText.
    const struct {
        QWidget* widget;
        QString text;
    } texts[] = {
        {ResetDisplay, QStringLiteral("RESET DISPLAY")},
        {PreferDisableBtnsLabel, QStringLiteral("Disable Buttons")},
        {PreferWakeWithPenLabel, QStringLiteral("Wake With Pen")},
        {PreferCompensationLabel, QStringLiteral("Uniformity Compensation")},
        {RgbLabelCustom9, QStringLiteral("My Saved Calibration Notes:")},
        {RgbLabelCustom10, QStringLiteral("My Saved Calibration Notes:")},
        {RgbLabelCustom11, QStringLiteral("My Saved Calibration Notes:")},
        {RgbAppliedCustBtn11, QStringLiteral("Set User Mode Preferences")},
        {DisplaySwitchLabel5, QStringLiteral("Control other displays with the pen")},
        {DisplaySwitchLabel2, QStringLiteral("Virtual Control")},
        {DisplaySwitchBtn, QStringLiteral("Edit Virtual Control")},
        {DisplaySwitchLabel, QStringLiteral("Display Switch Cycle")},
        {DisplaySwitchLabel7, QStringLiteral("Choose displays to control")},
        {DisplaySwitchLabel4, QStringLiteral("Cursor Offset")},
        {DisplayControlLabel3, QStringLiteral("Edit")},
        {DisplaySwitchLabel6, QStringLiteral("Pen Calibration")},
        {RecalibrateBtn, QStringLiteral("Recalibrate")},
        {DisplaySwitchLabel3, QStringLiteral("Handedness")},
        {DisplayControlLabel1, QStringLiteral("L")},
        {DisplayControlLabel2, QStringLiteral("R")},
        {DisplaySwitchLabel8, QStringLiteral("Display Orientation")},
        {DisplaySwitchLabelText, degree},
        {DisplaySwitchLabel9, QStringLiteral("Disable Device Control Buttons when not in Landscape (0") + degree
                                  + QStringLiteral(")\n")},
        {DisplaySwitchLabel10, QStringLiteral("Cursor Placement")},
    };
    // Setting the property by name reaches setText on labels and buttons alike. On a widget
    // without a "text" property the call would merely attach a dynamic property and show nothing,
    // so check this before adding a row.
    for (const auto& text : texts)
        text.widget->setProperty("text", text.text);

    QPushButton* const applyButtons[] = {RgbAppliedBtn1, RgbAppliedBtn2, RgbAppliedBtn3, RgbAppliedBtn4,
                                         RgbAppliedBtn5, RgbAppliedBtn6, RgbAppliedBtn7, RgbAppliedBtn8,
                                         RgbAppliedBtn9, RgbAppliedBtn10, RgbAppliedBtn11};
    for (QPushButton* button : applyButtons)
        button->setText(QStringLiteral("APPLY"));
    // One fewer than the "APPLY" buttons: tab 8 has no "APPLIED" button, and its number is left
    // out.
    QPushButton* const appliedButtons[] = {RgbAppliedBtnDis1, RgbAppliedBtnDis2, RgbAppliedBtnDis3,
                                           RgbAppliedBtnDis4, RgbAppliedBtnDis5, RgbAppliedBtnDis6,
                                           RgbAppliedBtnDis7, RgbAppliedBtnDis9, RgbAppliedBtnDis10,
                                           RgbAppliedBtnDis11};
    for (QPushButton* button : appliedButtons)
        button->setText(QStringLiteral("APPLIED"));

    // Looking the index up by page keeps each title with its tab even if the order in
    // setupDisplayPage changes.
    PreferDisplayTabWidget->setTabText(PreferDisplayTabWidget->indexOf(tab1), QStringLiteral("Quick Actions"));
    PreferDisplayTabWidget->setTabText(PreferDisplayTabWidget->indexOf(tab2), QStringLiteral("Color Settings"));
    PreferDisplayTabWidget->setTabText(PreferDisplayTabWidget->indexOf(tab3), QStringLiteral("Display Controls"));
}
