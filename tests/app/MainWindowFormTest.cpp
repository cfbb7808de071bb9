// The settings window's form: every named widget with its class, parent and place; the first
// states and texts; the stacking of siblings; the first pages; and the window's slots that
// the form connects by name.

#include "app/window/MainWindow.h"
#include "ui/widgets/FormBuilder.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/widgets/NoKeyFunTabWidget.h"
#include "ui/functions/KeyCombox.h"
#include "ui/remote/NumberCombox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <string_view>

namespace {

// The named parent of a widget: the tab widget of a tab page, the scroll area of its
// content, skipping Qt's own unnamed-by-us containers ("qt_...").
QString NamedParent(const QObject* object)
{
    // For most objects the QObject parent is already the widget that holds them. The two cases
    // below need more work before the name can be compared with a table's parent column.
    QObject* parent = object->parent();
    // A layout nested in another layout has that layout as its QObject parent, so parentWidget()
    // is asked instead, since it climbs to the widget the layout manages. LPenhorizontalLayout
    // thus answers with horizontalLayoutWidget.
    if (const auto* layout = qobject_cast<const QLayout*>(object))
        parent = layout->parentWidget();
    // Qt puts containers of its own between a page and its tab widget, or between a scroll area
    // and its content. For tab_home the walk goes from Qt's inner stacked widget up to tabWidget,
    // which is the name the tables use. The loop ends at the first parent whose name does not
    // start with "qt_", even when that name is empty.
    while (parent && parent->objectName().startsWith(QLatin1String("qt_")))
        parent = parent->parent();
    // An object without a parent and an object whose parent has no name both give an empty string,
    // so neither can match a row that names a parent.
    return parent ? parent->objectName() : QString();
}

// The one object of that name whose named parent is parentName (the pen-display sliders
// have children of their own with names the form also uses).
QObject* FindUnder(QObject* root, const QString& name, const QString& parentName, int* matches = nullptr)
{
    // When several objects fit, the last one met is returned. A caller that needs the match to be
    // unique has to ask for the count as well.
    QObject* found = nullptr;
    int count = 0;
    // The search goes through all levels below root but leaves out root itself, so the window can
    // serve as a parent name but cannot be looked up here.
    const QList<QObject*> objects = root->findChildren<QObject*>(name);
    for (QObject* object : objects) {
        // The name alone is not enough, because custom widgets may hold children with the same
        // names. Comparing the parent as well picks out the object that the form placed there.
        if (NamedParent(object) == parentName) {
            found = object;
            ++count;
        }
    }
    // The count is optional. findsEveryObject() asks for it and insists on 1; the tests of states,
    // texts and pictures leave it out and take the object that is returned.
    if (matches)
        *matches = count;
    return found;
}

// A window with every slot that the form connects by name; each call is noted.
class FormWindow : public QMainWindow {
    Q_OBJECT

public:
    // setupUi() comes first because buildAll() fills in the remaining pages of the same form.
    // Without the second call, the pages that are built when first shown would be missing, and the
    // widgets on them could not be found and triggered by name.
    FormWindow()
    {
        ui.setupUi(this);
        ui.buildAll();
    }
    Ui::MainWindow ui;
    // Holds the names of the slots in the order they ran. It keeps growing until a test clears it,
    // so a test that shares a window must clear it before triggering anything.
    QStringList calls;

private slots:
    // These slots follow Qt's on_<object>_<signal> pattern, so the spelling and the parameter
    // types are part of the connection: renaming one here breaks its link to the widget. Each slot
    // notes its own name, which makes a wrong connection show up as a different string and a
    // doubled one as two entries. They can stay private because Qt calls them through the
    // meta-object.
    void on_MinipushButton_clicked() { calls << "on_MinipushButton_clicked"; }
    void on_ClosedpushButton_clicked() { calls << "on_ClosedpushButton_clicked"; }
    void on_btn_setting_clicked() { calls << "on_btn_setting_clicked"; }
    // The parameters match the signal's current and previous item. They have no names because the
    // test cares that the slot ran, not which item was chosen.
    void on_listWidget_left_currentItemChanged(QListWidgetItem*, QListWidgetItem*) { calls << "on_listWidget_left_currentItemChanged"; }
    void on_btn_update_clicked() { calls << "on_btn_update_clicked"; }
    void on_btn_firmwareupdate_clicked() { calls << "on_btn_firmwareupdate_clicked"; }
    void on_LPenCustomMenuBtn_clicked() { calls << "on_LPenCustomMenuBtn_clicked"; }
    void on_TPenCustomMenuBtn_clicked() { calls << "on_TPenCustomMenuBtn_clicked"; }
    void on_LPENRestoreBtn_clicked() { calls << "on_LPENRestoreBtn_clicked"; }
    void on_TPENRestoreBtn_clicked() { calls << "on_TPENRestoreBtn_clicked"; }
    void on_LPENSaveBtn_clicked() { calls << "on_LPENSaveBtn_clicked"; }
    void on_TPENSaveBtn_clicked() { calls << "on_TPENSaveBtn_clicked"; }
    void on_LargePenPresspushButton_clicked() { calls << "on_LargePenPresspushButton_clicked"; }
    void on_ThinPenPresspushButton_clicked() { calls << "on_ThinPenPresspushButton_clicked"; }
    // Takes the int that valueChanged carries. The signal is sent when the value really changes,
    // so the test has to move the slider to a different position to get here.
    void on_horizontalSlider_large_valueChanged(int) { calls << "on_horizontalSlider_large_valueChanged"; }
    void on_horizontalSlider_thin_valueChanged(int) { calls << "on_horizontalSlider_thin_valueChanged"; }
    void on_RadialPicRestoreBtn_clicked() { calls << "on_RadialPicRestoreBtn_clicked"; }
    void on_RadialPicSaveBtn_clicked() { calls << "on_RadialPicSaveBtn_clicked"; }
    void on_SleepTimeSlider_valueChanged(int) { calls << "on_SleepTimeSlider_valueChanged"; }
    // Reacts to stateChanged rather than clicked, so a change made from code, such as toggle(),
    // reaches it without a mouse click.
    void on_DisableTabletBtn_stateChanged(int) { calls << "on_DisableTabletBtn_stateChanged"; }
    void on_PreferenceRestoreBtn_clicked() { calls << "on_PreferenceRestoreBtn_clicked"; }
    void on_PreferColorListView_currentItemChanged(QListWidgetItem*, QListWidgetItem*) { calls << "on_PreferColorListView_currentItemChanged"; }
    void on_RgbAppliedCustBtn11_clicked() { calls << "on_RgbAppliedCustBtn11_clicked"; }
    // textChanged has no arguments, so the slot has none either. Setting the text from code is
    // enough to send the signal.
    void on_RgbLabelCustomtextEdit11_textChanged() { calls << "on_RgbLabelCustomtextEdit11_textChanged"; }
    void on_PreferWakeWithPenCheckBox_stateChanged(int) { calls << "on_PreferWakeWithPenCheckBox_stateChanged"; }
    void on_ResetDisplay_clicked() { calls << "on_ResetDisplay_clicked"; }
    void on_PreferDisBtnCheckBox_stateChanged(int) { calls << "on_PreferDisBtnCheckBox_stateChanged"; }
    void on_PreferDisBtnVirtualControl_stateChanged(int) { calls << "on_PreferDisBtnVirtualControl_stateChanged"; }
    void on_DisplaySwitchBtn_clicked() { calls << "on_DisplaySwitchBtn_clicked"; }
    void on_DisplayControlLabel3_clicked() { calls << "on_DisplayControlLabel3_clicked"; }
    void on_DisplaySwitchControl_stateChanged(int) { calls << "on_DisplaySwitchControl_stateChanged"; }
    void on_PreferDisBtnCuriffset_stateChanged(int) { calls << "on_PreferDisBtnCuriffset_stateChanged"; }
    void on_RecalibrateBtn_clicked() { calls << "on_RecalibrateBtn_clicked"; }
};

using Row = std::tuple<const char*, const char*, const char*, QRect>;

// Name, class, named parent and place (a null rectangle: the place is its container's).
const Row kWindowObjects[] = {
    {"centralwidget", "QWidget", "MainWindow", {}},
    {"main_widget", "QWidget", "centralwidget", {10, 10, 996, 727}},
    {"MainWindowTitWidget", "QWidget", "main_widget", {0, 0, 996, 35}},
    {"MinipushButton", "QPushButton", "MainWindowTitWidget", {862, 0, 43, 35}},
    {"ClosedpushButton", "QPushButton", "MainWindowTitWidget", {922, 0, 43, 35}},
    {"group_left", "QWidget", "main_widget", {0, 35, 182, 692}},
    {"group_top", "QGroupBox", "main_widget", {182, 35, 814, 78}},
    {"group_middle", "QGroupBox", "main_widget", {182, 113, 814, 614}},

    {"lab_logo", "QLabel", "group_left", {25, 21, 128, 35}},
    {"listWidget_left", "QListWidget", "group_left", {0, 79, 182, 481}},
    {"btn_firmwareupdate", "QPushButton", "group_left", {25, 566, 134, 36}},
    {"btn_update", "QPushButton", "group_left", {25, 609, 134, 36}},
    {"lab_version", "QLabel", "group_left", {1, 656, 171, 20}},

    {"btn_setting", "QPushButton", "group_top", {740, 15, 43, 43}},
    {"stacked_top", "QStackedWidget", "group_top", {0, 0, 735, 78}},
    {"page_home", "QWidget", "stacked_top", {}},
    {"Preferencesabel2", "QLabel", "page_home", {32, 23, 561, 41}},
    {"page_other", "QWidget", "stacked_top", {}},
    {"widget_apps", "QAppItemWidget", "page_other", {14, 0, 650, 78}},
    {"btn_addapp", "QPushButton", "page_other", {680, 15, 43, 43}},
    {"page_preferences", "QWidget", "stacked_top", {}},
    {"preference_items", "QPrefenceItemWidget", "page_preferences", {24, 0, 650, 78}},

    {"tabWidget", "NoKeyFunTabWidget", "group_middle", {0, 0, 814, 614}},
    {"tab_home", "QWidget", "tabWidget", {}},
    {"tab_largepen", "QWidget", "tabWidget", {}},
    {"tab_thinpen", "QWidget", "tabWidget", {}},
    {"tab_RadialMenu", "QWidget", "tabWidget", {}},
    {"tab", "QWidget", "tabWidget", {}},
    {"tab_preferences", "QWidget", "tabWidget", {}},
    {"tab_devicesetting", "QWidget", "tabWidget", {}},

    {"PictureWidget", "ImagePlay", "tab_home", {0, 0, 814, 201}},
    {"widget_home_1", "HomePenInfoWidget", "tab_home", {40, 220, 154, 175}},
    {"widget_home_2", "HomePenInfoWidget", "tab_home", {240, 220, 154, 175}},
    {"widget_home_3", "HomePenInfoWidget", "tab_home", {430, 220, 154, 175}},
    {"widget_home_4", "HomePenInfoWidget", "tab_home", {620, 220, 154, 175}},
    {"widget_home_5", "HomePenInfoWidget", "tab_home", {40, 410, 154, 175}},
    {"widget_home_6", "HomePenInfoWidget", "tab_home", {240, 410, 154, 175}},
    {"widget_home_7", "HomePenInfoWidget", "tab_home", {430, 410, 154, 175}},
    {"widget_home_8", "HomePenInfoWidget", "tab_home", {620, 410, 154, 175}},

    {"LargePenAPPNameLabel", "QLabel", "tab_largepen", {33, 30, 481, 16}},
    {"LargePenNameLabel", "QLabel", "tab_largepen", {33, 43, 571, 36}},
    {"pushButton_editApp_LargePen", "QPushButton", "tab_largepen", {400, 26, 24, 24}},
    {"LPenCustomMenuBtn", "QPushButton", "tab_largepen", {605, 23, 178, 28}},
    {"LargePenTabwidget", "QWidget", "tab_largepen", {33, 78, 750, 36}},
    {"horizontalLayoutWidget", "QWidget", "LargePenTabwidget", {0, 0, 751, 31}},
    {"LPenhorizontalLayout", "QHBoxLayout", "horizontalLayoutWidget", {}},
    {"widget_large_pen", "QWidget", "tab_largepen", {33, 152, 281, 273}},
    {"horizontalSlider_large", "QSlider", "widget_large_pen", {30, 58, 230, 27}},
    {"label_pen_pressure", "QLabel", "widget_large_pen", {30, 20, 251, 20}},
    {"label_soft", "QLabel", "widget_large_pen", {30, 80, 100, 16}},
    {"label_firm", "QLabel", "widget_large_pen", {160, 80, 100, 16}},
    {"label_brushLargePen", "QLabel", "widget_large_pen", {50, 96, 175, 175}},
    {"label_large_pen_icon", "QLabel", "tab_largepen", {419, 139, 33, 344}},
    {"label_eraser", "QLabel", "tab_largepen", {559, 126, 181, 20}},
    {"label_top", "QLabel", "tab_largepen", {559, 221, 181, 20}},
    {"label_middle", "QLabel", "tab_largepen", {559, 314, 181, 20}},
    {"label_bottom", "QLabel", "tab_largepen", {559, 407, 181, 20}},
    {"LargePenBottomCMB_eraser", "KeyCombox", "tab_largepen", {556, 149, 181, 53}},
    {"LargePenBottomCMB_top", "KeyCombox", "tab_largepen", {556, 244, 181, 53}},
    {"LargePenBottomCMB_middle", "KeyCombox", "tab_largepen", {556, 337, 181, 53}},
    {"LargePenBottomCMB_bottom", "KeyCombox", "tab_largepen", {556, 430, 181, 53}},
    {"LargePenPresspushButton", "QPushButton", "tab_largepen", {33, 436, 138, 40}},
    {"LPENRestoreBtn", "AutoResizeButton", "tab_largepen", {32, 560, 180, 23}},
    {"LPENSaveBtn", "QPushButton", "tab_largepen", {646, 551, 138, 0}},
    {"LPENClearBtn", "QPushButton", "tab_largepen", {485, 551, 152, 0}},

    {"ThinPenAPPNameLabel", "QLabel", "tab_thinpen", {33, 30, 481, 16}},
    {"ThinPenNameLabel", "QLabel", "tab_thinpen", {33, 43, 571, 36}},
    {"pushButton_editApp_ThinPen", "QPushButton", "tab_thinpen", {400, 26, 24, 24}},
    {"TPenCustomMenuBtn", "QPushButton", "tab_thinpen", {605, 23, 178, 28}},
    {"ThinPenTabwidget", "QWidget", "tab_thinpen", {33, 78, 750, 36}},
    {"horizontalLayoutWidget_2", "QWidget", "ThinPenTabwidget", {0, 0, 751, 31}},
    {"TPenhorizontalLayout", "QHBoxLayout", "horizontalLayoutWidget_2", {}},
    {"widget_thin_pen", "QWidget", "tab_thinpen", {33, 152, 281, 273}},
    {"horizontalSlider_thin", "QSlider", "widget_thin_pen", {30, 58, 230, 27}},
    {"label_pen_pressure_2", "QLabel", "widget_thin_pen", {30, 20, 251, 20}},
    {"label_soft_2", "QLabel", "widget_thin_pen", {30, 80, 100, 16}},
    {"label_firm_2", "QLabel", "widget_thin_pen", {160, 80, 100, 16}},
    {"label_brushThinPen", "QLabel", "widget_thin_pen", {50, 96, 175, 175}},
    {"label_thin_pen_icon", "QLabel", "tab_thinpen", {419, 139, 33, 344}},
    {"label_eraser_2", "QLabel", "tab_thinpen", {559, 126, 181, 20}},
    {"label_top_2", "QLabel", "tab_thinpen", {559, 314, 181, 20}},
    {"label_bottom_2", "QLabel", "tab_thinpen", {559, 407, 181, 20}},
    {"ThinPenEraserCMB", "KeyCombox", "tab_thinpen", {556, 149, 181, 53}},
    {"ThinPenTopCMB", "KeyCombox", "tab_thinpen", {556, 337, 181, 53}},
    {"ThinPenBottomCMB", "KeyCombox", "tab_thinpen", {556, 430, 181, 53}},
    {"ThinPenPresspushButton", "QPushButton", "tab_thinpen", {33, 436, 138, 40}},
    {"TPENRestoreBtn", "AutoResizeButton", "tab_thinpen", {32, 560, 180, 23}},
    {"TPENSaveBtn", "QPushButton", "tab_thinpen", {646, 551, 138, 0}},
    {"TPENClearBtn", "QPushButton", "tab_thinpen", {485, 551, 152, 0}},

    {"RadialCMB1", "NumberCombox", "tab_RadialMenu", {33, 81, 181, 53}},
    {"RadialCMB2", "NumberCombox", "tab_RadialMenu", {33, 141, 181, 53}},
    {"RadialCMB3", "NumberCombox", "tab_RadialMenu", {33, 201, 181, 53}},
    {"RadialCMB4", "NumberCombox", "tab_RadialMenu", {33, 261, 181, 53}},
    {"RadialCMB5", "NumberCombox", "tab_RadialMenu", {33, 321, 181, 53}},
    {"RadialCMB6", "NumberCombox", "tab_RadialMenu", {33, 381, 181, 53}},
    {"RadialCMB7", "NumberCombox", "tab_RadialMenu", {33, 441, 181, 53}},
    {"RadialCMB8", "NumberCombox", "tab_RadialMenu", {33, 501, 181, 53}},
    {"CustomTabButtonWidget", "QWidget", "tab_RadialMenu", {33, 20, 463, 51}},
    {"RMCustomTabButtonA", "QPushButton", "CustomTabButtonWidget", {0, 0, 122, 50}},
    {"RMCustomTabButtonB", "QPushButton", "CustomTabButtonWidget", {122, 0, 122, 50}},
    {"RMCustomTabButtonC", "QPushButton", "CustomTabButtonWidget", {244, 0, 122, 50}},
    {"CustomTabButtonOption", "QPushButton", "CustomTabButtonWidget", {370, 0, 91, 50}},
    {"RadialPiclabel", "QLabel", "tab_RadialMenu", {415, 84, 369, 369}},
    {"label", "QLabel", "tab_RadialMenu", {520, 468, 160, 60}},
    {"RadialPicRestoreBtn", "AutoResizeButton", "tab_RadialMenu", {32, 560, 180, 23}},
    {"RadialPicSaveBtn", "QPushButton", "tab_RadialMenu", {646, 551, 138, 0}},
    {"RadialPicClearBtn", "QPushButton", "tab_RadialMenu", {485, 551, 152, 0}},

    {"stackedWidget", "QStackedWidget", "tab_preferences", {0, 0, 814, 614}},
    {"TabletPage", "QWidget", "stackedWidget", {}},
    {"PreferencesTabletWidget", "QWidget", "TabletPage", {0, 0, 814, 616}},
    {"widget_mapping", "PreferencesMapping", "PreferencesTabletWidget", {0, 30, 810, 370}},
    {"PreferenceTips", "QLabel", "PreferencesTabletWidget", {32, 10, 500, 19}},
    {"label_sleeptime", "QLabel", "PreferencesTabletWidget", {279, 414, 181, 18}},
    {"SleepTimeSlider", "QSlider", "PreferencesTabletWidget", {279, 439, 151, 26}},
    {"label_30m", "QLabel", "PreferencesTabletWidget", {279, 459, 66, 16}},
    {"label_90m", "QLabel", "PreferencesTabletWidget", {317, 459, 70, 16}},
    {"label_Never", "QLabel", "PreferencesTabletWidget", {357, 459, 74, 16}},
    {"DisableTabletLabel", "QLabel", "PreferencesTabletWidget", {32, 414, 221, 18}},
    {"DisableTabletBtn", "QCheckBox", "PreferencesTabletWidget", {32, 441, 40, 18}},
    {"DisBtnTipsButton", "TipsToolButton", "PreferencesTabletWidget", {135, 411, 24, 24}},
    {"PreferenceRestoreBtn", "AutoResizeButton", "PreferencesTabletWidget", {32, 560, 180, 23}},
};

// Rows for the display page and its three tabs. Some rows name a parent that has its row
// elsewhere: PreferDispRgbTips1 sits in PreferDisColRGBWidget1, which findsEveryObject_data() adds
// from the colour tab pattern. RGBtab8 is listed here by hand because it has no panel and its one
// button has another place and size, so it does not fit that pattern.
const Row kDisplayPageObjects[] = {
    {"DisplayPage", "QWidget", "stackedWidget", {}},
    {"VegaDeviceSettingPicture", "QWidget", "DisplayPage", {0, 0, 814, 100}},
    {"DisplayNameLabel", "QLabel", "DisplayPage", {32, 14, 751, 36}},
    {"DeviceSettingContextWidget", "QWidget", "DisplayPage", {0, 100, 814, 514}},
    {"PreferDisplayTabWidget", "QTabWidget", "DeviceSettingContextWidget", {32, 3, 760, 457}},
    {"ResetDisplay", "AutoResizeButton", "DeviceSettingContextWidget", {32, 460, 180, 23}},
    {"tab1", "QWidget", "PreferDisplayTabWidget", {}},
    {"tab2", "QWidget", "PreferDisplayTabWidget", {}},
    {"tab3", "QWidget", "PreferDisplayTabWidget", {}},

    {"VegaBrightSlider", "VegaSettingQSlider", "tab1", {82, 40, 215, 75}},
    {"VegaContrastSlider", "VegaSettingQSlider", "tab1", {448, 40, 215, 75}},
    {"PreferTipsButton4", "TipsToolButton", "tab1", {220, 40, 24, 24}},
    {"PrereferDisplayDisableBtnWidget", "QWidget", "tab1", {82, 136, 361, 55}},
    {"PreferDisableBtnsLabel", "QLabel", "PrereferDisplayDisableBtnWidget", {0, 4, 171, 16}},
    {"PreferTipsButton1", "TipsToolButton", "PrereferDisplayDisableBtnWidget", {103, 0, 24, 24}},
    {"PreferDisBtnCheckBox", "QCheckBox", "PrereferDisplayDisableBtnWidget", {0, 34, 40, 18}},
    {"PreferWakeWithPenLabelWidget", "QWidget", "tab1", {448, 138, 231, 80}},
    {"PreferWakeWithPenLabel", "QLabel", "PreferWakeWithPenLabelWidget", {0, 4, 171, 16}},
    {"PreferTipsButton2", "TipsToolButton", "PreferWakeWithPenLabelWidget", {103, 0, 24, 24}},
    {"PreferWakeWithPenCheckBox", "QCheckBox", "PreferWakeWithPenLabelWidget", {0, 32, 40, 18}},
    {"PreferCompensationLabel", "QLabel", "tab1", {81, 219, 171, 16}},
    {"PreferTipsButton3", "TipsToolButton", "tab1", {250, 215, 24, 24}},
    {"PreferCompensationCheckBox", "QCheckBox", "tab1", {82, 245, 40, 18}},

    {"PreferTipsButton5", "TipsToolButton", "tab2", {268, 40, 24, 24}},
    {"Tab2MainWidget", "QWidget", "tab2", {0, 0, 756, 415}},
    {"PreferColorListView", "QListWidget", "Tab2MainWidget", {0, 40, 259, 305}},
    {"RgbLabel7_2", "QLabel", "Tab2MainWidget", {10, 195, 241, 21}},
    {"PreferDispColLine", "QWidget", "Tab2MainWidget", {125, 230, 120, 1}},
    {"PreferDisplayTabWidget2", "QTabWidget", "Tab2MainWidget", {259, 40, 490, 360}},
    {"PreferDispRgbTips1", "TipsToolButton", "PreferDisColRGBWidget1", {80, 3, 24, 24}},
    {"PantoneLogo", "QLabel", "RGBtab7", {400, 155, 57, 72}},
    {"RGBtab8", "QWidget", "PreferDisplayTabWidget2", {}},
    {"RgbAppliedBtn8", "QPushButton", "RGBtab8", {320, 300, 152, 40}},
    {"PreferDispRgbTips9", "TipsToolButton", "PreferDisColRGBWidget9", {100, 5, 24, 24}},
    {"RgbLabelCustom9", "QLabel", "RGBtab9", {66, 154, 400, 20}},
    {"RgbLabelCustomtextEdit9", "QTextEdit", "RGBtab9", {66, 177, 392, 78}},
    {"PreferDispRgbTips10", "TipsToolButton", "PreferDisColRGBWidget10", {100, 5, 24, 24}},
    {"RgbLabelCustom10", "QLabel", "RGBtab10", {66, 154, 400, 20}},
    {"RgbLabelCustomtextEdit10", "QTextEdit", "RGBtab10", {66, 177, 392, 78}},
    {"RgbAppliedCustBtn11", "QPushButton", "RGBtab11", {66, 155, 392, 32}},
    {"RgbLabelCustom11", "QLabel", "RGBtab11", {66, 193, 400, 20}},
    {"RgbLabelCustomtextEdit11", "QTextEdit", "RGBtab11", {66, 216, 392, 78}},

    {"DisplayCtrolsWidget", "QWidget", "tab3", {0, 20, 544, 317}},
    {"DisplaySwitchLabel5", "QLabel", "DisplayCtrolsWidget", {14, 14, 525, 20}},
    {"DisplaySwitchLabel2", "QLabel", "DisplayCtrolsWidget", {30, 48, 341, 20}},
    {"DisplaySwitchTips2", "TipsToolButton", "DisplayCtrolsWidget", {193, 44, 24, 24}},
    {"DisplayUIWidget", "VegaUISelectAreaWidget", "DisplayCtrolsWidget", {31, 75, 246, 155}},
    {"DisplaySwitchBtn", "QPushButton", "DisplayCtrolsWidget", {30, 238, 275, 20}},
    {"DisplaySwitchLabel", "QLabel", "DisplayCtrolsWidget", {317, 48, 191, 20}},
    {"DisplaySwitchTips1", "TipsToolButton", "DisplayCtrolsWidget", {510, 44, 24, 24}},
    {"DisplaySwitchLabel7", "QLabel", "DisplayCtrolsWidget", {319, 72, 221, 16}},
    {"scrollAreaWidgetArea", "QScrollArea", "DisplayCtrolsWidget", {310, 90, 211, 221}},
    {"scrollAreaWidgetContents", "QWidget", "scrollAreaWidgetArea", {0, 0, 209, 219}},
    {"DisplaySwitchLabel4", "QLabel", "tab3", {560, 26, 151, 20}},
    {"DisplaySwitchTips4", "TipsToolButton", "tab3", {651, 20, 24, 24}},
    {"PreferDisBtnCuriffset", "QCheckBox", "tab3", {560, 53, 40, 18}},
    {"DisplayControlLabel3", "QPushButton", "tab3", {612, 52, 81, 19}},
    {"DisplaySwitchLabel6", "QLabel", "tab3", {560, 101, 151, 20}},
    {"DisplaySwitchTips5", "TipsToolButton", "tab3", {651, 95, 24, 24}},
    {"RecalibrateBtn", "QPushButton", "tab3", {560, 120, 154, 20}},
    {"DisplaySwitchLabel3", "QLabel", "tab3", {560, 176, 151, 20}},
    {"DisplaySwitchTips3", "TipsToolButton", "tab3", {695, 170, 24, 24}},
    {"DisplayControlLabel1", "QLabel", "tab3", {560, 203, 38, 19}},
    {"PreferDisBtnVirtualControlgroupBox", "QGroupBox", "tab3", {571, 203, 141, 20}},
    {"PreferDisBtnVirtualControl", "QCheckBox", "PreferDisBtnVirtualControlgroupBox", {0, 0, 40, 18}},
    {"DisplayControlLabel2", "QLabel", "PreferDisBtnVirtualControlgroupBox", {41, 0, 71, 19}},
    {"DisplaySwitchLabel8", "QLabel", "tab3", {560, 251, 170, 20}},
    {"DisplaySwitchTips6", "TipsToolButton", "tab3", {720, 251, 24, 24}},
    {"DisplaySwitchLabelText", "QLabel", "tab3", {560, 250, 54, 12}},
    {"comboBox_DisplaySwitch", "MenuCombox", "tab3", {560, 276, 188, 27}},
    {"DisplaySwitchWidget", "QWidget", "tab3", {560, 310, 191, 111}},
    {"DisplaySwitchControl", "QCheckBox", "DisplaySwitchWidget", {0, 3, 181, 16}},
    {"DisplaySwitchLabel9", "QLabel", "DisplaySwitchWidget", {22, 1, 160, 91}},
    {"DisplaySwitchLabelwidget", "QWidget", "tab3", {316, 344, 431, 71}},
    {"DisplaySwitchLabel10", "QLabel", "DisplaySwitchLabelwidget", {4, 5, 421, 16}},
    {"DisplaySwitchTips7", "TipsToolButton", "DisplaySwitchLabelwidget", {174, 1, 24, 24}},
    {"comboBox_mapping_display", "MenuCombox", "DisplaySwitchLabelwidget", {1, 35, 220, 27}},
    {"PreferTipsButton6", "TipsToolButton", "tab3", {286, 30, 24, 24}},
};

// The colour tabs that follow the pattern: the tab, its "APPLY" and "APPLIED" buttons' y.
const std::pair<int, int> kColourTabs[] = {{1, 155}, {2, 155}, {3, 155}, {4, 155}, {5, 155},
                                           {6, 155}, {7, 155}, {9, 267}, {10, 267}, {11, 306}};

// Turns a half-open range of a table into test rows. The columns must have been added first, and
// in the order name, class, parent, geometry, because the values are streamed by position.
void AddRows(const Row* begin, const Row* end)
{
    for (const Row* row = begin; row != end; ++row) {
        // Binds by reference to the tuple's four fields in the order in which Row declares them.
        // Changing the order of Row means changing this line and both tables together.
        const auto& [name, className, parent, geometry] = *row;
        // The object's name is also the row's tag, so a failure report names the widget, and one
        // widget can be run alone from the command line by giving the function and the tag.
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className)
                            << QString::fromLatin1(parent) << geometry;
    }
}

// Reads the text through the property system, so one helper serves labels, push buttons and check
// boxes without a cast for each class. An object that has no such property gives an empty string,
// the same result as an empty text.
QString Text(QObject* object)
{
    return object->property("text").toString();
}

} // namespace

// The rows read one form, built once; the connection rows click through another.
class MainWindowFormTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds its functions among the private slots. It runs initTestCase() once before the
    // first test, then the others in the order declared here, and calls a function ending in _data
    // just before the test of the same name to fill its rows. A _data function that loses its
    // exact name is no longer paired with its test.
    void initTestCase();
    void findsEveryObject_data();
    void findsEveryObject();
    void windowAndTitles();
    void firstPages();
    void firstStates_data();
    void firstStates();
    void texts_data();
    void texts();
    void stacking_data();
    void stacking();
    void pensAndRadialCombosOwnFlags();
    void pictures_data();
    void pictures();
    void pictureNotDrawnLeavesLabelEmpty();
    void slotsConnectedByName_data();
    void slotsConnectedByName();
    void mouseClickOnMinimiseReachesWindow();
    void programWindowHasTheFormAndItsTitleButtons();

private:
    // Owns all the widgets that m_Ui points to. The tests that read it must leave it unchanged,
    // since they check first states and share this one window.
    QMainWindow m_Window;
    // Holds plain pointers into m_Window, which are usable once setupUi() and buildAll() have run
    // in initTestCase().
    Ui::MainWindow m_Ui;
    // A second window kept for triggering widgets. Clicking and typing change states and texts,
    // which would spoil the checks on m_Window if both used the same form.
    std::unique_ptr<FormWindow> m_pClickWindow;
};

// If anything fails in here, Qt Test skips the remaining tests, so they can all rely on both forms
// being complete.
void MainWindowFormTest::initTestCase()
{
    // The pointers in m_Ui are set from this call on, and buildAll() needs the window and its main
    // widgets to be there already.
    m_Ui.setupUi(&m_Window);
    // Every page, also those built when first shown.
    m_Ui.buildAll();
    // Built once because making the whole form for each connection row would be slow.
    // slotsConnectedByName() clears the list of calls between rows in return.
    m_pClickWindow = std::make_unique<FormWindow>();
}

// Joins two fixed tables and a generated set. The generated part adds six rows for each of the ten
// colour tabs, 60 in all, so a change to the pattern is made in one place instead of ten.
void MainWindowFormTest::findsEveryObject_data()
{
    // QFETCH looks columns up by name and type, while the rows below fill them by position. Both
    // the names and the order therefore have to agree with AddRows() and the test function.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");

    // The tables are plain arrays, so begin and end give the range without a separate count that
    // would have to be kept up to date.
    AddRows(std::begin(kWindowObjects), std::end(kWindowObjects));
    AddRows(std::begin(kDisplayPageObjects), std::end(kDisplayPageObjects));

    // The colour tabs' pattern.
    for (const auto& [n, buttonsY] : kColourTabs) {
        // With the pair {9, 267} this gives RGBtab9, the panel PreferDisColRGBWidget9 inside it
        // and two buttons at y 267. The tab number appears in each name, so one number is enough
        // to build all six rows.
        const QString tab = QStringLiteral("RGBtab%1").arg(n);
        const QString panel = QStringLiteral("PreferDisColRGBWidget%1").arg(n);
        // Both buttons of a tab share one rectangle: for tab 1 each is at (66, 155) with a size of
        // 152 by 40. One therefore covers the other, and their order is checked separately in
        // stacking(). The tab itself has a null rectangle because the tab widget decides its size.
        const QList<std::tuple<QString, QString, QString, QRect>> rows = {
            {tab, "QWidget", "PreferDisplayTabWidget2", {}},
            {panel, "QWidget", tab, {67, 0, 392, 143}},
            {QStringLiteral("RgbLabel%1").arg(n), "QLabel", panel, {10, 9, 350, 19}},
            {QStringLiteral("RgbLabelContext%1").arg(n), "QTextEdit", panel, {10, 31, 372, 102}},
            {QStringLiteral("RgbAppliedBtn%1").arg(n), "QPushButton", tab, {66, buttonsY, 152, 40}},
            {QStringLiteral("RgbAppliedBtnDis%1").arg(n), "QPushButton", tab, {66, buttonsY, 152, 40}},
        };
        // qPrintable() gives a pointer into a temporary that lives until the end of the statement.
        // That is long enough because newRow() makes its own copy of the tag.
        for (const auto& [name, className, parent, geometry] : rows)
            QTest::newRow(qPrintable(name)) << name << className << parent << geometry;
    }
}

// Checks one row: the object exists under the right parent, there is just one such object, its
// class is right and, where the row gives a place, its geometry is too. The checks run in this
// order because each macro leaves the function on failure, so the pointer is known to be good
// before it is used.
void MainWindowFormTest::findsEveryObject()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);

    // The shared window is read directly and is never shown here, so the geometry is what the form
    // set and not what a window manager made of it.
    QMainWindow& window = m_Window;

    int matches = 0;
    QObject* object = FindUnder(&window, name, parent, &matches);
    QVERIFY2(object, qPrintable(QStringLiteral("no %1 under %2").arg(name, parent)));
    // Catches a widget that was built twice under the same parent, for example by a page being
    // filled a second time. FindUnder() alone would hide that by returning one of the two.
    QCOMPARE(matches, 1);
    // Compares the exact class name rather than asking whether the object inherits from it. A
    // plain QComboBox in place of a KeyCombox would fail, and so would a subclass of the expected
    // class that has its own Q_OBJECT.
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    // A QRect is null when both its width and its height are 0. The row {646, 551, 138, 0} has a
    // width, so it is not null and its place is compared. The cast below needs a widget, which
    // holds because both layouts in the tables have a null rectangle.
    if (!geometry.isNull())
        QCOMPARE(qobject_cast<QWidget*>(object)->geometry(), geometry);
}

// Covers the window itself and then the pages of each tab or stacked widget. Order matters for
// pages, because code that selects a page by index depends on it.
void MainWindowFormTest::windowAndTitles()
{
    QMainWindow& window = m_Window;
    const Ui::MainWindow& ui = m_Ui;
    QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));
    // The width fits main_widget at x 10 with a width of 996 and leaves another 10 on the right:
    // 10 + 996 + 10 = 1016.
    QCOMPARE(window.size(), QSize(1016, 755));
    QCOMPARE(window.centralWidget(), ui.centralwidget);

    // A window with a name of its own keeps it.
    QMainWindow named;
    // The name has to be set before setupUi(), because the case under test is a window that
    // already has one when the form arrives. The shared window covers the other case: it had no
    // name and was given MainWindow.
    named.setObjectName(QStringLiteral("Settings"));
    Ui::MainWindow namedUi;
    // buildAll() is left out here, since the window's name is settled in setupUi() and the later
    // pages add nothing to this check.
    namedUi.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("Settings"));

    // The pages in order with their titles, the only texts the form has for them.
    const QList<std::pair<QTabWidget*, QStringList>> tabs = {
        {ui.tabWidget, QStringList{"tab_home", "tab_largepen", "tab_thinpen", "tab_RadialMenu", "tab", "tab_preferences",
                        "tab_devicesetting"}},
        {ui.preferences()->PreferDisplayTabWidget, QStringList{"tab1", "tab2", "tab3"}},
    };
    // Runs parallel to the list above: the outer index picks the tab widget and the inner one the
    // page. For t = 0 and i = 4 the page named tab must have the title "--". A page that is added
    // or moved has to be changed in both lists.
    const QList<QStringList> titles = {
        {"Home", "Large Pen", "Thin Pen", "Radial Menu", "--", "Preferences", "Device Settings"},
        {"Quick Actions", "Color Settings", "Display Controls"},
    };
    for (int t = 0; t < tabs.size(); ++t) {
        QTabWidget* tabWidget = tabs.at(t).first;
        // The count is compared before the pages are visited. A mismatch ends the test here, so
        // the at(i) calls below cannot run past the end of the expected names.
        QCOMPARE(tabWidget->count(), tabs.at(t).second.size());
        for (int i = 0; i < tabWidget->count(); ++i) {
            QCOMPARE(tabWidget->widget(i)->objectName(), tabs.at(t).second.at(i));
            QCOMPARE(tabWidget->tabText(i), titles.at(t).at(i));
        }
    }
    // Eleven pages, though kColourTabs has ten entries, because RGBtab8 is a page too.
    QCOMPARE(ui.preferences()->PreferDisplayTabWidget2->count(), 11);
    for (int i = 0; i < 11; ++i) {
        // Page names count from 1 and indexes from 0, so index 7 is RGBtab8.
        QCOMPARE(ui.preferences()->PreferDisplayTabWidget2->widget(i)->objectName(), QStringLiteral("RGBtab%1").arg(i + 1));
        // These tabs carry no title of their own. The test pins the empty text, so a title given
        // to a tab here would be noticed.
        QCOMPARE(ui.preferences()->PreferDisplayTabWidget2->tabText(i), QString());
    }
    // The position in this list is the page's index in stacked_top. firstPages() relies on the
    // same order when it expects index 2 for page_preferences.
    const QStringList topPages = {"page_home", "page_other", "page_preferences"};
    QCOMPARE(ui.stacked_top->count(), topPages.size());
    for (int i = 0; i < topPages.size(); ++i)
        QCOMPARE(ui.stacked_top->widget(i)->objectName(), topPages.at(i));
    // The two pages are compared as pointers with the members of the form, which also proves that
    // those members point to the pages really in the stack and not to other widgets of the same
    // name.
    QCOMPARE(ui.preferences()->stackedWidget->count(), 2);
    QCOMPARE(ui.preferences()->stackedWidget->widget(0), ui.preferences()->TabletPage);
    QCOMPARE(ui.preferences()->stackedWidget->widget(1), ui.preferences()->DisplayPage);
}

// Reads which page each container shows before anything is selected. Both the page and its index
// are checked for the two main containers, so moving a page and changing the start page give
// different failures.
void MainWindowFormTest::firstPages()
{
    const Ui::MainWindow& ui = m_Ui;
    QCOMPARE(ui.stacked_top->currentWidget(), ui.page_preferences);
    QCOMPARE(ui.stacked_top->currentIndex(), 2);
    QCOMPARE(ui.tabWidget->currentWidget(), ui.tab_preferences);
    // Counting from 0 in the order checked by windowAndTitles(), tab_preferences is the sixth page
    // and has index 5.
    QCOMPARE(ui.tabWidget->currentIndex(), 5);
    QCOMPARE(ui.preferences()->stackedWidget->currentWidget(), ui.preferences()->TabletPage);
    QCOMPARE(ui.preferences()->PreferDisplayTabWidget->currentIndex(), 0);
    QCOMPARE(ui.preferences()->PreferDisplayTabWidget2->currentIndex(), 0);

    // The colour list's gap: a disabled tab with a disabled button and nothing else.
    QVERIFY(!ui.preferences()->PreferDisplayTabWidget2->isTabEnabled(7));
    // A disabled tab also disables its page, and a disabled page disables its children, so the
    // page and the button are checked along with the tab.
    QVERIFY(!ui.preferences()->RGBtab8->isEnabled());
    QVERIFY(!ui.preferences()->RgbAppliedBtn8->isEnabled());
    // findChildren() looks at all levels, so a size of 1 means that the button is the sole widget
    // in the page, with nothing nested deeper.
    QCOMPARE(ui.preferences()->RGBtab8->findChildren<QWidget*>().size(), 1);
    // Index 7 is left out because it was just shown to be disabled. Checking the other ten keeps a
    // shifted index from disabling a tab that should be usable.
    for (int i = 0; i < 11; ++i) {
        if (i != 7)
            QVERIFY(ui.preferences()->PreferDisplayTabWidget2->isTabEnabled(i));
    }
}

// Each row names one property of one widget with its expected value. Properties are read by name
// at run time, so a single test function can handle flags, enums, sizes, numbers and strings.
void MainWindowFormTest::firstStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    // The tag joins name and property, as in "SleepTimeSlider.minimum", because one widget has
    // several rows and the name alone would not tell them apart. The strings are copied into the
    // row, so arguments that live only for the duration of the call are fine.
    const auto row = [](const char* name, const char* parent, const char* property, const QVariant& value) {
        QTest::addRow("%s.%s", name, property) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                               << QByteArray(property) << value;
    };
    // Wraps a value with its own type, which matters for enums and flags: they have to arrive as
    // the type that the property returns, so that the two QVariants can be compared. Plain bools,
    // ints, strings and sizes convert without it.
    const auto v = [](auto value) { return QVariant::fromValue(value); };

    row("main_widget", "centralwidget", "autoFillBackground", false);
    row("MinipushButton", "MainWindowTitWidget", "focusPolicy", v(Qt::NoFocus));
    row("ClosedpushButton", "MainWindowTitWidget", "focusPolicy", v(Qt::NoFocus));
    row("group_top", "main_widget", "title", QString());
    row("group_top", "main_widget", "alignment", v(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)));
    row("group_middle", "main_widget", "title", QString());

    // The list starts disabled, which is why slotsConnectedByName() enables a widget before it
    // triggers it.
    row("listWidget_left", "group_left", "enabled", false);
    row("listWidget_left", "group_left", "focusPolicy", v(Qt::TabFocus));
    row("listWidget_left", "group_left", "acceptDrops", false);
    row("listWidget_left", "group_left", "autoFillBackground", true);
    row("listWidget_left", "group_left", "frameShape", v(QFrame::NoFrame));
    row("listWidget_left", "group_left", "frameShadow", v(QFrame::Sunken));
    row("listWidget_left", "group_left", "horizontalScrollBarPolicy", v(Qt::ScrollBarAlwaysOff));
    // AlignCenter on its own is an enum value, while the property holds the flags type. The
    // explicit Qt::Alignment gives the expected value that same type.
    row("lab_version", "group_left", "alignment", v(Qt::Alignment(Qt::AlignCenter)));
    row("lab_logo", "group_left", "text", QString());

    row("btn_setting", "group_top", "focusPolicy", v(Qt::NoFocus));
    row("btn_setting", "group_top", "iconSize", QSize(43, 43));
    row("btn_addapp", "page_other", "iconSize", QSize(43, 43));
    row("tabWidget", "group_middle", "focusPolicy", v(Qt::NoFocus));

    // Both pen pages have the same set of states under different widget names, so one pass is made
    // for each page and the names are chosen from it.
    for (const char* page : {"tab_largepen", "tab_thinpen"}) {
        // The string_view makes this a comparison of characters. With two const char pointers, ==
        // would compare addresses, and the result would depend on whether equal literals share
        // storage.
        const bool large = page == std::string_view("tab_largepen");
        row(large ? "LPenCustomMenuBtn" : "TPenCustomMenuBtn", page, "layoutDirection", v(Qt::RightToLeft));
        row(large ? "LPenCustomMenuBtn" : "TPenCustomMenuBtn", page, "iconSize", QSize(8, 5));
        row(large ? "LPENRestoreBtn" : "TPENRestoreBtn", page, "layoutDirection", v(Qt::LeftToRight));
        row(large ? "LPENRestoreBtn" : "TPENRestoreBtn", page, "iconSize", QSize(24, 24));
        const char* panel = large ? "widget_large_pen" : "widget_thin_pen";
        const char* slider = large ? "horizontalSlider_large" : "horizontalSlider_thin";
        row(slider, panel, "orientation", v(Qt::Horizontal));
        // The range runs from -3 to 3 with 0 as the start value, so there are seven positions and
        // the slider begins in the middle with three steps to either side.
        row(slider, panel, "minimum", -3);
        row(slider, panel, "maximum", 3);
        row(slider, panel, "pageStep", 1);
        row(slider, panel, "value", 0);
        row(slider, panel, "tracking", true);
        row(large ? "label_firm" : "label_firm_2", panel, "alignment", v(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)));
        // The QFont built here has default values for everything but the family. firstStates()
        // treats fonts apart for this reason and compares the family alone.
        row(large ? "LargePenAPPNameLabel" : "ThinPenAPPNameLabel", page, "font",
            v(QFont(QStringLiteral("Arial"))));
    }

    row("CustomTabButtonWidget", "tab_RadialMenu", "autoFillBackground", true);
    // Button A starts disabled while button B is enabled. The pair is checked together so that
    // enabling or disabling the whole row by mistake would fail one of the two.
    row("RMCustomTabButtonA", "CustomTabButtonWidget", "enabled", false);
    row("RMCustomTabButtonB", "CustomTabButtonWidget", "enabled", true);
    row("CustomTabButtonOption", "CustomTabButtonWidget", "layoutDirection", v(Qt::RightToLeft));
    row("RadialPicRestoreBtn", "tab_RadialMenu", "layoutDirection", v(Qt::LeftToRight));
    row("RadialPicRestoreBtn", "tab_RadialMenu", "iconSize", QSize(24, 24));

    row("PreferenceTips", "PreferencesTabletWidget", "alignment", v(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop)));
    row("SleepTimeSlider", "PreferencesTabletWidget", "orientation", v(Qt::Horizontal));
    // The five positions run from 1 to 5, and the start value 3 is the middle one. With a tick
    // interval of 1, each position has its own mark.
    row("SleepTimeSlider", "PreferencesTabletWidget", "minimum", 1);
    row("SleepTimeSlider", "PreferencesTabletWidget", "maximum", 5);
    row("SleepTimeSlider", "PreferencesTabletWidget", "pageStep", 1);
    row("SleepTimeSlider", "PreferencesTabletWidget", "value", 3);
    row("SleepTimeSlider", "PreferencesTabletWidget", "tickPosition", v(QSlider::TicksBelow));
    row("SleepTimeSlider", "PreferencesTabletWidget", "tickInterval", 1);
    row("label_30m", "PreferencesTabletWidget", "alignment", v(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)));
    row("label_90m", "PreferencesTabletWidget", "alignment", v(Qt::Alignment(Qt::AlignCenter)));
    row("label_Never", "PreferencesTabletWidget", "alignment", v(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)));
    // The icon has the size of the whole check box, 40 by 18, the same as in the geometry table. A
    // change to one size needs the other changed with it, here and in the other check boxes of
    // that size.
    row("DisableTabletBtn", "PreferencesTabletWidget", "iconSize", QSize(40, 18));
    row("DisableTabletBtn", "PreferencesTabletWidget", "checked", false);
    row("PreferenceRestoreBtn", "PreferencesTabletWidget", "layoutDirection", v(Qt::LeftToRight));

    row("DisplayPage", "stackedWidget", "styleSheet", QString());
    // The minimum and maximum are equal, which fixes the tab widget at 760 by 457, the same size
    // the geometry table expects. Changing one of the three alone would fail a row.
    row("PreferDisplayTabWidget", "DeviceSettingContextWidget", "minimumSize", QSize(760, 457));
    row("PreferDisplayTabWidget", "DeviceSettingContextWidget", "maximumSize", QSize(760, 457));
    row("PreferDisplayTabWidget", "DeviceSettingContextWidget", "tabPosition", v(QTabWidget::North));
    row("ResetDisplay", "DeviceSettingContextWidget", "layoutDirection", v(Qt::LeftToRight));
    row("ResetDisplay", "DeviceSettingContextWidget", "iconSize", QSize(24, 24));
    row("PreferTipsButton4", "tab1", "iconSize", QSize(24, 24));
    row("PreferDisBtnCheckBox", "PrereferDisplayDisableBtnWidget", "checked", false);
    row("PreferDisBtnCheckBox", "PrereferDisplayDisableBtnWidget", "iconSize", QSize(40, 18));
    row("PreferWakeWithPenCheckBox", "PreferWakeWithPenLabelWidget", "checked", true);
    row("PreferWakeWithPenCheckBox", "PreferWakeWithPenLabelWidget", "iconSize", QSize(40, 18));
    row("PreferCompensationCheckBox", "tab1", "checked", true);
    row("PreferCompensationCheckBox", "tab1", "iconSize", QSize(40, 18));

    row("PreferTipsButton5", "tab2", "iconSize", QSize(24, 24));
    row("RgbLabel7_2", "Tab2MainWidget", "alignment", v(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)));
    row("PreferDisplayTabWidget2", "Tab2MainWidget", "layoutDirection", v(Qt::LeftToRight));
    row("PreferDisplayTabWidget2", "Tab2MainWidget", "tabPosition", v(QTabWidget::West));
    // Adds one readOnly row per patterned tab, ten in all. The byte arrays own the names while
    // row() runs, and row() copies them before it returns.
    for (const auto& [n, buttonsY] : kColourTabs) {
        const QByteArray panel = "PreferDisColRGBWidget" + QByteArray::number(n);
        row(QByteArray("RgbLabelContext" + QByteArray::number(n)).constData(), panel.constData(), "readOnly", true);
    }
    row("RgbLabelContext7", "PreferDisColRGBWidget7", "overwriteMode", false);

    row("DisplaySwitchBtn", "DisplayCtrolsWidget", "checkable", true);
    row("scrollAreaWidgetArea", "DisplayCtrolsWidget", "horizontalScrollBarPolicy", v(Qt::ScrollBarAlwaysOff));
    row("scrollAreaWidgetArea", "DisplayCtrolsWidget", "widgetResizable", true);
    row("PreferDisBtnCuriffset", "tab3", "iconSize", QSize(40, 18));
    row("PreferDisBtnCuriffset", "tab3", "checked", false);
    row("RecalibrateBtn", "tab3", "checkable", true);
    row("DisplayControlLabel1", "tab3", "alignment", v(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)));
    row("PreferDisBtnVirtualControlgroupBox", "tab3", "title", QString());
    row("PreferDisBtnVirtualControl", "PreferDisBtnVirtualControlgroupBox", "checked", true);
    row("PreferDisBtnVirtualControl", "PreferDisBtnVirtualControlgroupBox", "iconSize", QSize(40, 18));
    // QSizePolicy is a class and not a basic QVariant argument here, so it goes through v() like
    // the enums. Fixed in both directions means that a layout may neither stretch nor shrink the
    // box.
    row("comboBox_DisplaySwitch", "tab3", "sizePolicy", v(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed)));
    row("DisplaySwitchControl", "DisplaySwitchWidget", "checked", true);
    row("DisplaySwitchControl", "DisplaySwitchWidget", "iconSize", QSize(16, 16));
    row("DisplaySwitchLabel9", "DisplaySwitchWidget", "alignment", v(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop)));
    row("DisplaySwitchLabel9", "DisplaySwitchWidget", "wordWrap", true);
    row("DisplaySwitchLabelwidget", "tab3", "styleSheet", QString());
    row("PreferTipsButton6", "tab3", "iconSize", QSize(24, 24));
}

// Looks the widget up by name and parent, reads the property and compares it. The widget is not
// touched, so the rows can run in any order or one at a time.
void MainWindowFormTest::firstStates()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    QMainWindow& window = m_Window;
    QObject* object = FindUnder(&window, name, parent);
    QVERIFY(object);
    const QVariant actual = object->property(property.constData());
    // property() gives an invalid QVariant for a name the object does not know. Checking this
    // first makes a misspelt property fail with its name instead of as a puzzling difference in
    // values.
    QVERIFY2(actual.isValid(), property.constData());
    // For fonts the family alone is compared, because size, weight and the rest of the widget's
    // font can come from the style or the platform and differ from those of the expected QFont.
    if (value.metaType() == QMetaType::fromType<QFont>())
        QCOMPARE(actual.value<QFont>().family(), value.value<QFont>().family());
    else
        QCOMPARE(actual, value);
}

// Expected texts as the form first sets them. Rows with an empty text are deliberate: they pin
// widgets that start blank.
void MainWindowFormTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");

    // The degree sign is made from its code point, so the expected text does not depend on how the
    // compiler reads the encoding of the source file.
    const QString degree(QChar(0x00B0));
    // The texts are compared character by character, including the line break at the end of
    // DisplaySwitchLabel9. The third field is a QString rather than a const char pointer because
    // two of the rows are put together with the degree sign.
    const QList<std::tuple<const char*, const char*, QString>> rows = {
        {"btn_firmwareupdate", "group_left", "Update Firmware"},
        {"btn_update", "group_left", "Update Available"},
        {"lab_version", "group_left", "Driver v1.0.0"},
        {"Preferencesabel2", "page_home", "My products"},
        {"MinipushButton", "MainWindowTitWidget", ""},
        {"btn_setting", "group_top", ""},

        {"LargePenAPPNameLabel", "tab_largepen", "PHOTOSHOP"},
        {"LargePenNameLabel", "tab_largepen", "Large Pen Settings"},
        {"LPenCustomMenuBtn", "tab_largepen", "CUSTOMIZE LARGE PEN"},
        {"label_pen_pressure", "widget_large_pen", "Pen Pressure"},
        {"label_soft", "widget_large_pen", "Soft"},
        {"label_firm", "widget_large_pen", "Firm"},
        {"label_eraser", "tab_largepen", "Eraser"},
        {"label_top", "tab_largepen", "Top Button"},
        {"label_middle", "tab_largepen", "Middle Button"},
        {"label_bottom", "tab_largepen", "Bottom Button"},
        {"LargePenPresspushButton", "tab_largepen", "Advanced Settings"},
        {"LPENRestoreBtn", "tab_largepen", "RESET PEN"},
        {"LPENSaveBtn", "tab_largepen", "SAVE CHANGES"},
        {"LPENClearBtn", "tab_largepen", "CLEAR CHANGES"},
        {"ThinPenAPPNameLabel", "tab_thinpen", "PHOTOSHOP"},
        {"ThinPenNameLabel", "tab_thinpen", "Thin Pen Settings"},
        {"TPenCustomMenuBtn", "tab_thinpen", "CUSTOMIZE THIN PEN"},
        {"label_pen_pressure_2", "widget_thin_pen", "Pen Pressure"},
        {"label_soft_2", "widget_thin_pen", "Soft"},
        {"label_firm_2", "widget_thin_pen", "Firm"},
        {"label_eraser_2", "tab_thinpen", "Eraser"},
        {"label_top_2", "tab_thinpen", "Top Button"},
        {"label_bottom_2", "tab_thinpen", "Bottom Button"},
        {"ThinPenPresspushButton", "tab_thinpen", "Advanced Settings"},
        {"TPENRestoreBtn", "tab_thinpen", "RESET PEN"},
        {"TPENSaveBtn", "tab_thinpen", "SAVE CHANGES"},
        {"TPENClearBtn", "tab_thinpen", "CLEAR CHANGES"},

        {"RMCustomTabButtonA", "CustomTabButtonWidget", "Radial Menu"},
        {"RMCustomTabButtonB", "CustomTabButtonWidget", "Radial B"},
        {"RMCustomTabButtonC", "CustomTabButtonWidget", "Radial C"},
        {"CustomTabButtonOption", "CustomTabButtonWidget", "Options"},
        {"RadialPicRestoreBtn", "tab_RadialMenu", "RESET TO DEFAULT"},
        {"RadialPicSaveBtn", "tab_RadialMenu", "SAVE CHANGES"},
        {"RadialPicClearBtn", "tab_RadialMenu", "CLEAR CHANGES"},

        {"PreferenceTips", "PreferencesTabletWidget", "Tablet to Screen Area Mapping"},
        {"label_sleeptime", "PreferencesTabletWidget", "Sleep Time For"},
        {"label_30m", "PreferencesTabletWidget", "30mins"},
        {"label_90m", "PreferencesTabletWidget", "90mins"},
        {"label_Never", "PreferencesTabletWidget", "Never"},
        {"DisableTabletLabel", "PreferencesTabletWidget", "Disable Buttons"},
        {"PreferenceRestoreBtn", "PreferencesTabletWidget", "RESTORE"},

        {"ResetDisplay", "DeviceSettingContextWidget", "RESET DISPLAY"},
        {"DisplayNameLabel", "DisplayPage", ""},
        {"PreferDisableBtnsLabel", "PrereferDisplayDisableBtnWidget", "Disable Buttons"},
        {"PreferWakeWithPenLabel", "PreferWakeWithPenLabelWidget", "Wake With Pen"},
        {"PreferCompensationLabel", "tab1", "Uniformity Compensation"},
        {"RgbAppliedBtn8", "RGBtab8", "APPLY"},
        {"RgbLabelCustom9", "RGBtab9", "My Saved Calibration Notes:"},
        {"RgbLabelCustom10", "RGBtab10", "My Saved Calibration Notes:"},
        {"RgbLabelCustom11", "RGBtab11", "My Saved Calibration Notes:"},
        {"RgbAppliedCustBtn11", "RGBtab11", "Set User Mode Preferences"},
        {"RgbLabel1", "PreferDisColRGBWidget1", ""},
        {"RgbLabel7_2", "Tab2MainWidget", ""},
        {"DisplaySwitchLabel5", "DisplayCtrolsWidget", "Control other displays with the pen"},
        {"DisplaySwitchLabel2", "DisplayCtrolsWidget", "Virtual Control"},
        {"DisplaySwitchBtn", "DisplayCtrolsWidget", "Edit Virtual Control"},
        {"DisplaySwitchLabel", "DisplayCtrolsWidget", "Display Switch Cycle"},
        {"DisplaySwitchLabel7", "DisplayCtrolsWidget", "Choose displays to control"},
        {"DisplaySwitchLabel4", "tab3", "Cursor Offset"},
        {"DisplayControlLabel3", "tab3", "Edit"},
        {"DisplaySwitchLabel6", "tab3", "Pen Calibration"},
        {"RecalibrateBtn", "tab3", "Recalibrate"},
        {"DisplaySwitchLabel3", "tab3", "Handedness"},
        {"DisplayControlLabel1", "tab3", "L"},
        {"DisplayControlLabel2", "PreferDisBtnVirtualControlgroupBox", "R"},
        {"DisplaySwitchLabel8", "tab3", "Display Orientation"},
        {"DisplaySwitchLabelText", "tab3", degree},
        {"DisplaySwitchLabel9", "DisplaySwitchWidget",
         "Disable Device Control Buttons when not in Landscape (0" + degree + ")\n"},
        {"DisplaySwitchLabel10", "DisplaySwitchLabelwidget", "Cursor Placement"},
    };
    for (const auto& [name, parent, text] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << text;
    // Adds two rows for each patterned tab, 20 in all. For n = 9 they are RgbAppliedBtn9 with
    // "APPLY" and RgbAppliedBtnDis9 with "APPLIED", both under RGBtab9. RGBtab8 has no second
    // button and so has its own row above.
    for (const auto& [n, buttonsY] : kColourTabs) {
        const QString tab = QStringLiteral("RGBtab%1").arg(n);
        QTest::addRow("RgbAppliedBtn%d", n) << QStringLiteral("RgbAppliedBtn%1").arg(n) << tab << "APPLY";
        QTest::addRow("RgbAppliedBtnDis%d", n) << QStringLiteral("RgbAppliedBtnDis%1").arg(n) << tab << "APPLIED";
    }
}

void MainWindowFormTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);

    QMainWindow& window = m_Window;
    // The parent is part of the lookup because a custom widget may have a child of the same name,
    // whose text would otherwise be compared by mistake.
    QObject* object = FindUnder(&window, name, parent);
    QVERIFY(object);
    QCOMPARE(Text(object), text);
}

// Each row lists siblings from the lowest to the topmost. The row's tag is not just a label:
// stacking() uses it as the name of the parent, so it must match the parent's object name exactly.
void MainWindowFormTest::stacking_data()
{
    QTest::addColumn<QStringList>("bottomToTop");

    QTest::newRow("main_widget") << QStringList{"group_left", "group_top", "group_middle", "MainWindowTitWidget"};
    QTest::newRow("group_left") << QStringList{"lab_logo", "listWidget_left", "btn_firmwareupdate", "lab_version",
                                               "btn_update"};
    // The picture fills (0, 0, 814, 100) and the name label lies inside it at (32, 14). The label
    // must therefore come after the picture, or the picture would be drawn over it.
    QTest::newRow("DisplayPage") << QStringList{"DeviceSettingContextWidget", "VegaDeviceSettingPicture",
                                                "DisplayNameLabel"};
    // PreferTipsButton4 at (220, 40) lies inside the area of VegaBrightSlider, which spans x 82 to
    // 297 and y 40 to 115. It has to stay above the slider to receive the mouse there.
    QTest::newRow("tab1") << QStringList{"PrereferDisplayDisableBtnWidget", "PreferCompensationLabel",
                                         "PreferTipsButton3", "PreferCompensationCheckBox", "VegaBrightSlider",
                                         "VegaContrastSlider", "PreferWakeWithPenLabelWidget", "PreferTipsButton4"};
    // Tab2MainWidget starts at (0, 0) and covers the point (268, 40) where the tips button sits,
    // so the button has to be the upper of the two.
    QTest::newRow("tab2") << QStringList{"Tab2MainWidget", "PreferTipsButton5"};
    // Several of these overlap. PreferTipsButton6 at (286, 30) lies within DisplayCtrolsWidget,
    // and DisplaySwitchLabelText at (560, 250) shares its area with DisplaySwitchLabel8. In both
    // cases the later name is the one on top, so the order in which the form creates them cannot
    // be changed freely.
    QTest::newRow("tab3") << QStringList{
        "DisplaySwitchWidget", "DisplayCtrolsWidget", "DisplaySwitchLabel4", "DisplaySwitchLabel3",
        "DisplaySwitchTips3", "DisplayControlLabel1", "PreferDisBtnCuriffset", "DisplaySwitchTips4",
        "DisplayControlLabel3", "PreferDisBtnVirtualControlgroupBox", "RecalibrateBtn", "DisplaySwitchLabel6",
        "DisplaySwitchTips5", "DisplaySwitchLabel8", "DisplaySwitchTips6", "comboBox_DisplaySwitch",
        "DisplaySwitchLabelText", "DisplaySwitchLabelwidget", "PreferTipsButton6"};
    // What lies over the colour list.
    QTest::newRow("Tab2MainWidget") << QStringList{"PreferColorListView", "RgbLabel7_2", "PreferDispColLine"};
    // The two buttons of a tab have the same rectangle, so the one ending in its Dis name covers
    // the other whenever both are shown.
    for (const auto& [n, buttonsY] : kColourTabs) {
        QTest::addRow("RGBtab%d", n) << QStringList{QStringLiteral("RgbAppliedBtn%1").arg(n),
                                                    QStringLiteral("RgbAppliedBtnDis%1").arg(n)};
    }
}

void MainWindowFormTest::stacking()
{
    QFETCH(QStringList, bottomToTop);

    QMainWindow& window = m_Window;
    // Takes the parent's name from the row's tag instead of a column of its own.
    const QString parentName = QString::fromLatin1(QTest::currentDataTag());
    auto* parent = window.findChild<QWidget*>(parentName);
    QVERIFY(parent);
    QStringList order;
    // Qt keeps a widget's child widgets in stacking order, from bottom to top, and raise() moves a
    // child to the end of this list. Reading children() therefore gives the order on screen
    // without showing the window.
    for (QObject* child : parent->children()) {
        // Layouts and other helper objects are children as well, so they are passed over. Widgets
        // that the row does not mention are passed over too, which lets a row list just the
        // siblings whose order matters.
        if (child->isWidgetType() && bottomToTop.contains(child->objectName()))
            order << child->objectName();
    }
    // Comparing whole lists also catches a sibling that is missing or that appears twice, not just
    // a wrong order.
    QCOMPARE(order, bottomToTop);
}

// The combo classes have an enabled flag of their own beside QWidget's. Both are checked, so
// setting one in place of the other would be noticed.
void MainWindowFormTest::pensAndRadialCombosOwnFlags()
{
    const Ui::MainWindow& ui = m_Ui;
    // The combos' own flags are set; the widgets stay enabled as widgets.
    QVERIFY(ui.pens()->LargePenBottomCMB_eraser->IsMenuEnabled());
    QVERIFY(ui.pens()->ThinPenEraserCMB->IsMenuEnabled());
    QVERIFY(ui.radial()->RadialCMB1->IsChooserEnabled());
    QVERIFY(ui.pens()->LargePenBottomCMB_eraser->isEnabled());
    QVERIFY(ui.radial()->RadialCMB1->isEnabled());
    // The pen tab buttons' row has no margins.
    QCOMPARE(ui.pens()->LPenhorizontalLayout->contentsMargins(), QMargins());
    // QMargins() is zero on all four sides. A layout's default margins come from the style and are
    // usually larger, so the form has to set them to zero itself.
    QCOMPARE(ui.pens()->TPenhorizontalLayout->contentsMargins(), QMargins());
    // The layout belongs to the inner widget horizontalLayoutWidget and not to LargePenTabwidget
    // around it.
    QCOMPARE(ui.pens()->LPenhorizontalLayout->parentWidget(), ui.pens()->horizontalLayoutWidget);
}

// Each row pairs a label with the resource that it must show. The two brush labels share one
// picture, so the tag uses the label's name and not the file's.
void MainWindowFormTest::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("resource");
    QTest::newRow("label_brushLargePen") << "label_brushLargePen" << "widget_large_pen" << ":/image/Res/Brush_3.png";
    QTest::newRow("label_brushThinPen") << "label_brushThinPen" << "widget_thin_pen" << ":/image/Res/Brush_3.png";
    QTest::newRow("RadialPiclabel") << "RadialPiclabel" << "tab_RadialMenu" << ":/image/Res/RadialPies.png";
    QTest::newRow("label") << "label" << "tab_RadialMenu" << ":/image/Res/RadialPies2.png";
}

void MainWindowFormTest::pictures()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, resource);
    // The cast gives null both when nothing was found and when the object is not a label, so the
    // single check after it covers both cases.
    auto* label = qobject_cast<QLabel*>(FindUnder(&m_Window, name, parent));
    QVERIFY(label);
    const QImage expected(resource);
    // Loads the picture on its own first. If the resource is missing from the test program, the
    // failure names its path here instead of looking like a fault of the label.
    QVERIFY2(!expected.isNull(), qPrintable(resource));
    // The pixmap must keep the picture's own size, as the next check demands. It may hold its
    // pixels in another format than the file, so the image is converted to the expected format
    // before pixels are compared.
    const QPixmap shown = label->pixmap();
    QCOMPARE(shown.size(), expected.size());
    // The same picture: compare a few pixels across its diagonal.
    const QImage image = shown.toImage().convertToFormat(expected.format());
    for (int i = 0; i < 8; ++i) {
        // Samples the middles of eight equal slices in each direction. For a width of 160 the x
        // values are 10, 30, 50 and so on up to 150. The largest factor is 15/16, so a point never
        // falls outside the picture.
        const QPoint at(expected.width() * (2 * i + 1) / 16, expected.height() * (2 * i + 1) / 16);
        QCOMPARE(image.pixel(at), expected.pixel(at));
    }
}

// A path with no picture behind it must neither fail nor leave the label with a pixmap. This lets
// the form name a picture before its file exists.
void MainWindowFormTest::pictureNotDrawnLeavesLabelEmpty()
{
    QLabel label;
    // The label is given some content first, so the check starts from a label that is in use and
    // not from a fresh one. What becomes of this text is not checked.
    label.setText(QStringLiteral("before"));
    FormBuilder::SetPicture(&label, ":/image/Res/not-drawn-yet.png");
    QVERIFY(label.pixmap().isNull());
}

// Lists each widget with the slot that its signal must reach. The 33 rows match the 33 slots of
// FormWindow, so a connection added to the form needs a slot there and a row here.
void MainWindowFormTest::slotsConnectedByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("slot");

    // Widgets whose clicked signal is connected. DisplayControlLabel3 belongs here in spite of its
    // name, since the form makes it a QPushButton.
    const QStringList clicked = {
        "MinipushButton", "ClosedpushButton", "btn_setting", "btn_update", "btn_firmwareupdate",
        "LPenCustomMenuBtn", "TPenCustomMenuBtn", "LPENRestoreBtn", "TPENRestoreBtn", "LPENSaveBtn",
        "TPENSaveBtn", "LargePenPresspushButton", "ThinPenPresspushButton", "RadialPicRestoreBtn",
        "RadialPicSaveBtn", "PreferenceRestoreBtn", "RgbAppliedCustBtn11", "ResetDisplay", "DisplaySwitchBtn",
        "DisplayControlLabel3", "RecalibrateBtn"};
    // The slot's name is put together by the same rule that Qt uses for the connection: btn_update
    // gives on_btn_update_clicked. FormWindow notes exactly this string.
    for (const QString& name : clicked)
        QTest::newRow(qPrintable(name)) << name << "on_" + name + "_clicked";
    for (const char* name : {"horizontalSlider_large", "horizontalSlider_thin", "SleepTimeSlider"})
        QTest::newRow(name) << name << QStringLiteral("on_%1_valueChanged").arg(name);
    // Check boxes are connected through stateChanged, so they are kept apart from the clicked list
    // although they are buttons too.
    for (const char* name : {"DisableTabletBtn", "PreferWakeWithPenCheckBox", "PreferDisBtnCheckBox",
                             "PreferDisBtnVirtualControl", "DisplaySwitchControl", "PreferDisBtnCuriffset"})
        QTest::newRow(name) << name << QStringLiteral("on_%1_stateChanged").arg(name);
    for (const char* name : {"listWidget_left", "PreferColorListView"})
        QTest::newRow(name) << name << QStringLiteral("on_%1_currentItemChanged").arg(name);
    QTest::newRow("RgbLabelCustomtextEdit11") << "RgbLabelCustomtextEdit11" << "on_RgbLabelCustomtextEdit11_textChanged";
}

// Triggers one widget from code and expects its slot, and no other, to have run exactly once.
void MainWindowFormTest::slotsConnectedByName()
{
    QFETCH(QString, name);
    QFETCH(QString, slot);

    FormWindow& window = *m_pClickWindow;
    // The window is shared by all rows, so calls from the row before are still in the list and
    // have to be dropped.
    window.calls.clear();
    // This lookup goes by name alone, without the parent. It works as long as the connected names
    // are unique in the whole window, which the next check enforces.
    QList<QWidget*> widgets = window.findChildren<QWidget*>(name);
    // The form's widget, not a pen-display slider's child of the same name.
    QCOMPARE(widgets.size(), 1);
    QWidget* widget = widgets.first();
    // click() does nothing on a disabled button, and listWidget_left starts disabled. The widget
    // stays enabled afterwards, which does no harm because this window is not used to check first
    // states.
    widget->setEnabled(true);

    // QCheckBox is also a QAbstractButton, so it has to be tested before the general case or this
    // branch would never be taken. toggle() flips whatever state the box has, so stateChanged is
    // sent for boxes that start checked and for those that start unchecked.
    if (auto* checkBox = qobject_cast<QCheckBox*>(widget))
        checkBox->toggle();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
    else if (auto* slider = qobject_cast<QSlider*>(widget))
        slider->setValue(slider->value() == slider->maximum() ? slider->minimum() : slider->maximum());
    else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // An item is added first so that row 0 is sure to exist. Making it current then changes
        // the current item from none, which sends the signal.
        list->addItem(QStringLiteral("item"));
        list->setCurrentRow(0);
    } else if (auto* edit = qobject_cast<QTextEdit*>(widget))
        edit->setPlainText(QStringLiteral("note"));
    else
        QFAIL("no way to trigger it");

    // The whole list is compared, so a slot that runs twice through a doubled connection fails
    // just like one that does not run at all or a neighbour that runs as well.
    QCOMPARE(window.calls, QStringList{slot});
}

// Complements the test above with real mouse events. click() would work even on a button that is
// covered or hidden, while this goes through a shown window and the button's own press and release
// handling.
void MainWindowFormTest::mouseClickOnMinimiseReachesWindow()
{
    // Uses a window of its own because it has to be shown, and because its list of calls then
    // starts empty.
    FormWindow window;
    window.show();
    // show() returns before the window is really on screen. Waiting here keeps the clicks from
    // being sent too early on a slow display.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.ui.MinipushButton, Qt::LeftButton);
    QTest::mouseClick(window.ui.ClosedpushButton, Qt::LeftButton);
    // The list is compared once after both clicks, which also fixes their order. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(window.calls, (QStringList{"on_MinipushButton_clicked", "on_ClosedpushButton_clicked"}));
}

// The program's window builds the form first; its title bar minimises the window and
// closes it to the tray, both making the one tray icon.
void MainWindowFormTest::programWindowHasTheFormAndItsTitleButtons()
{
    // This is the program's own window class, not the test's FormWindow, so its real slots run and
    // their effects are checked in place of noted calls.
    MainWindow window;
    // The form itself sets the title to MainWindow, as windowAndTitles() shows. The program's
    // title must therefore be set after the form has been built, or the form would overwrite it.
    QCOMPARE(window.windowTitle(), QStringLiteral("Stylora"));
    // The widgets are looked up by object name, so the test needs no access to the members of the
    // window.
    auto* mainWidget = window.findChild<QWidget*>(QStringLiteral("main_widget"));
    QVERIFY(mainWidget);
    QCOMPARE(mainWidget->geometry(), QRect(10, 10, 996, 727));
    auto* tabWidget = window.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QVERIFY(tabWidget);
    // The tab bar has a name of its own, different from the tab widget's, so that it can be found
    // or styled separately. The name is pinned here because such uses depend on the exact string.
    QCOMPARE(tabWidget->tabBar()->objectName(), QStringLiteral("MidtabWidgetTabBar"));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window has to be exposed before this click, as in the test above. The minimised state is
    // checked right after it without waiting.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("MinipushButton")), Qt::LeftButton);
    QVERIFY(window.isMinimized());
    // The tray icon is looked for among the window's children, so it has to be created with the
    // window as its parent or above it.
    QCOMPARE(window.findChildren<QSystemTrayIcon*>().size(), 1);

    // Brings the window back first, because a minimised window's title button cannot be clicked in
    // the normal way.
    window.showNormal();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("ClosedpushButton")), Qt::LeftButton);
    // Closing hides the window while the object lives on, so its children can still be searched on
    // the next line.
    QVERIFY(!window.isVisible());
    // Still one icon after both buttons were used. Whichever button comes second has to reuse the
    // icon that the first one made.
    QCOMPARE(window.findChildren<QSystemTrayIcon*>().size(), 1);
}

// Creates the QApplication before the test object, which is required because that object has a
// QMainWindow as a member. The moc file included after it is needed because FormWindow and
// MainWindowFormTest declare Q_OBJECT in this source file and not in a header.
QTEST_MAIN(MainWindowFormTest)
#include "MainWindowFormTest.moc"
