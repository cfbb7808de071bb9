#pragma once

// The settings window's form: every widget of the window with its object name, class,
// parent, place, first state and picture, built by setupUi, the pages not shown first when
// they are first shown or asked for (Page, built()). Widgets sit at fixed
// places in their parents; the application style sheet draws them by object name, and the
// window's slots named "on_<object>_<signal>" are connected by name as the last step of
// setupUi.
//
// The form's own texts are English (retranslateUi); the language texts replace them once the
// window is built. Widgets that other parts of the window fill at run time (the pen tab
// buttons, the displays of the display list) go into the containers named here.

// Like a form compiled by uic, this header brings the classes of every widget it holds, so
// that code reaching a widget through the form can use it at once.

#include "ui/home/HomePenInfoWidget.h"
#include "ui/home/ImagePlay.h"
#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/LazyPageWidget.h"
#include "ui/widgets/MenuCombox.h"
#include "ui/widgets/NoKeyFunTabWidget.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/VegaSettingQSlider.h"
#include "ui/functions/KeyCombox.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/mapping/PreferencesMapping.h"
#include "ui/mapping/VegaUISelectAreaWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"
#include "ui/remote/NumberCombox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <functional>

class Ui_MainWindow {
public:
    // The pages whose widgets are made when first shown or first asked for: the two pen pages,
    // the radial menu page and the preferences page (pen tablet and pen display). Their
    // containers (tab_largepen, tab_thinpen, tab_RadialMenu, tab_preferences) are made at once;
    // their widgets are null until the page is built. Code that reads or changes a widget of
    // one of them goes through the page's accessor, which builds it first.
    enum class Page { Pens, Radial, Preferences };
    // The page built, then the form (for ui->pens()->LargePenNameLabel).
    Ui_MainWindow* pens() const { return built(Page::Pens); }
    Ui_MainWindow* radial() const { return built(Page::Radial); }
    Ui_MainWindow* preferences() const { return built(Page::Preferences); }
    Ui_MainWindow* built(Page page) const;
    // Whether the page's widgets are made (without building it).
    bool isBuilt(Page page) const;
    // Builds every page and makes every home cell (the form's tests, which look at all of it).
    void buildAll() const;
    // Called once a page's widgets are made with the form's texts, first states and slots by
    // name: the window puts in its own texts, connections and state. Set before the window is
    // shown.
    std::function<void(Page)> pageBuilt;

    // Window and regions
    QWidget* centralwidget = nullptr;
    QWidget* main_widget = nullptr;
    QWidget* group_left = nullptr;
    QGroupBox* group_top = nullptr;
    QGroupBox* group_middle = nullptr;
    QWidget* MainWindowTitWidget = nullptr;
    QPushButton* MinipushButton = nullptr;
    QPushButton* ClosedpushButton = nullptr;

    // Left column
    QLabel* lab_logo = nullptr;
    QListWidget* listWidget_left = nullptr;
    QPushButton* btn_firmwareupdate = nullptr;
    QLabel* lab_version = nullptr;
    QPushButton* btn_update = nullptr;

    // Top bar
    QStackedWidget* stacked_top = nullptr;
    QWidget* page_home = nullptr;
    QLabel* Preferencesabel2 = nullptr;
    QWidget* page_other = nullptr;
    QAppItemWidget* widget_apps = nullptr;
    QPushButton* btn_addapp = nullptr;
    QWidget* page_preferences = nullptr;
    QPrefenceItemWidget* preference_items = nullptr;
    QPushButton* btn_setting = nullptr;

    // Middle pages
    NoKeyFunTabWidget* tabWidget = nullptr;
    QWidget* tab_home = nullptr;
    LazyPageWidget* tab_largepen = nullptr;
    LazyPageWidget* tab_thinpen = nullptr;
    LazyPageWidget* tab_RadialMenu = nullptr;
    QWidget* tab = nullptr;
    LazyPageWidget* tab_preferences = nullptr;
    QWidget* tab_devicesetting = nullptr;

    // Home page: the picture, and eight device cells in two rows of four. A cell is made,
    // hidden, when first asked for (homeCell, index 0 to 7); widget_home_N is null until then.
    static constexpr int kHomeCells = 8;
    HomePenInfoWidget* homeCell(int index) const;
    ImagePlay* PictureWidget = nullptr;
    HomePenInfoWidget* widget_home_1 = nullptr;
    HomePenInfoWidget* widget_home_2 = nullptr;
    HomePenInfoWidget* widget_home_3 = nullptr;
    HomePenInfoWidget* widget_home_4 = nullptr;
    HomePenInfoWidget* widget_home_5 = nullptr;
    HomePenInfoWidget* widget_home_6 = nullptr;
    HomePenInfoWidget* widget_home_7 = nullptr;
    HomePenInfoWidget* widget_home_8 = nullptr;

    // Large pen page
    QLabel* LargePenAPPNameLabel = nullptr;
    QLabel* LargePenNameLabel = nullptr;
    QPushButton* pushButton_editApp_LargePen = nullptr;
    QPushButton* LPenCustomMenuBtn = nullptr;
    QWidget* LargePenTabwidget = nullptr;
    QWidget* horizontalLayoutWidget = nullptr;
    QHBoxLayout* LPenhorizontalLayout = nullptr;
    QWidget* widget_large_pen = nullptr;
    QLabel* label_pen_pressure = nullptr;
    QSlider* horizontalSlider_large = nullptr;
    QLabel* label_soft = nullptr;
    QLabel* label_firm = nullptr;
    QLabel* label_brushLargePen = nullptr;
    QLabel* label_large_pen_icon = nullptr;
    QLabel* label_eraser = nullptr;
    QLabel* label_top = nullptr;
    QLabel* label_middle = nullptr;
    QLabel* label_bottom = nullptr;
    KeyCombox* LargePenBottomCMB_eraser = nullptr;
    KeyCombox* LargePenBottomCMB_top = nullptr;
    KeyCombox* LargePenBottomCMB_middle = nullptr;
    KeyCombox* LargePenBottomCMB_bottom = nullptr;
    QPushButton* LargePenPresspushButton = nullptr;
    AutoResizeButton* LPENRestoreBtn = nullptr;
    QPushButton* LPENSaveBtn = nullptr;
    QPushButton* LPENClearBtn = nullptr;

    // Thin pen page
    QLabel* ThinPenAPPNameLabel = nullptr;
    QLabel* ThinPenNameLabel = nullptr;
    QPushButton* pushButton_editApp_ThinPen = nullptr;
    QPushButton* TPenCustomMenuBtn = nullptr;
    QWidget* ThinPenTabwidget = nullptr;
    QWidget* horizontalLayoutWidget_2 = nullptr;
    QHBoxLayout* TPenhorizontalLayout = nullptr;
    QWidget* widget_thin_pen = nullptr;
    QLabel* label_pen_pressure_2 = nullptr;
    QSlider* horizontalSlider_thin = nullptr;
    QLabel* label_soft_2 = nullptr;
    QLabel* label_firm_2 = nullptr;
    QLabel* label_brushThinPen = nullptr;
    QLabel* label_thin_pen_icon = nullptr;
    QLabel* label_eraser_2 = nullptr;
    QLabel* label_top_2 = nullptr;
    QLabel* label_bottom_2 = nullptr;
    KeyCombox* ThinPenEraserCMB = nullptr;
    KeyCombox* ThinPenTopCMB = nullptr;
    KeyCombox* ThinPenBottomCMB = nullptr;
    QPushButton* ThinPenPresspushButton = nullptr;
    AutoResizeButton* TPENRestoreBtn = nullptr;
    QPushButton* TPENSaveBtn = nullptr;
    QPushButton* TPENClearBtn = nullptr;

    // Radial menu page
    QWidget* CustomTabButtonWidget = nullptr;
    QPushButton* RMCustomTabButtonA = nullptr;
    QPushButton* RMCustomTabButtonB = nullptr;
    QPushButton* RMCustomTabButtonC = nullptr;
    QPushButton* CustomTabButtonOption = nullptr;
    NumberCombox* RadialCMB1 = nullptr;
    NumberCombox* RadialCMB2 = nullptr;
    NumberCombox* RadialCMB3 = nullptr;
    NumberCombox* RadialCMB4 = nullptr;
    NumberCombox* RadialCMB5 = nullptr;
    NumberCombox* RadialCMB6 = nullptr;
    NumberCombox* RadialCMB7 = nullptr;
    NumberCombox* RadialCMB8 = nullptr;
    QLabel* RadialPiclabel = nullptr;
    QLabel* label = nullptr;
    AutoResizeButton* RadialPicRestoreBtn = nullptr;
    QPushButton* RadialPicSaveBtn = nullptr;
    QPushButton* RadialPicClearBtn = nullptr;

    // Preferences page: pen tablets
    QStackedWidget* stackedWidget = nullptr;
    QWidget* TabletPage = nullptr;
    QWidget* PreferencesTabletWidget = nullptr;
    PreferencesMapping* widget_mapping = nullptr;
    QLabel* PreferenceTips = nullptr;
    QLabel* label_sleeptime = nullptr;
    QSlider* SleepTimeSlider = nullptr;
    QLabel* label_30m = nullptr;
    QLabel* label_90m = nullptr;
    QLabel* label_Never = nullptr;
    QLabel* DisableTabletLabel = nullptr;
    QCheckBox* DisableTabletBtn = nullptr;
    TipsToolButton* DisBtnTipsButton = nullptr;
    AutoResizeButton* PreferenceRestoreBtn = nullptr;

    // Preferences page: pen displays (DisplayPage)
    QWidget* DisplayPage = nullptr;
    QWidget* DeviceSettingContextWidget = nullptr;
    QWidget* VegaDeviceSettingPicture = nullptr;
    QLabel* DisplayNameLabel = nullptr;
    QTabWidget* PreferDisplayTabWidget = nullptr;
    AutoResizeButton* ResetDisplay = nullptr;

    // DisplayPage, tab 0: quick actions
    QWidget* tab1 = nullptr;
    QWidget* PrereferDisplayDisableBtnWidget = nullptr;
    QLabel* PreferDisableBtnsLabel = nullptr;
    TipsToolButton* PreferTipsButton1 = nullptr;
    QCheckBox* PreferDisBtnCheckBox = nullptr;
    QLabel* PreferCompensationLabel = nullptr;
    TipsToolButton* PreferTipsButton3 = nullptr;
    QCheckBox* PreferCompensationCheckBox = nullptr;
    VegaSettingQSlider* VegaBrightSlider = nullptr;
    VegaSettingQSlider* VegaContrastSlider = nullptr;
    QWidget* PreferWakeWithPenLabelWidget = nullptr;
    QLabel* PreferWakeWithPenLabel = nullptr;
    TipsToolButton* PreferTipsButton2 = nullptr;
    QCheckBox* PreferWakeWithPenCheckBox = nullptr;
    TipsToolButton* PreferTipsButton4 = nullptr;

    // DisplayPage, tab 1: colour settings
    QWidget* tab2 = nullptr;
    QWidget* Tab2MainWidget = nullptr;
    QListWidget* PreferColorListView = nullptr;
    QLabel* RgbLabel7_2 = nullptr;
    QWidget* PreferDispColLine = nullptr;
    QTabWidget* PreferDisplayTabWidget2 = nullptr;
    TipsToolButton* PreferTipsButton5 = nullptr;

    // The colour tabs: tab n holds the detail panel PreferDisColRGBWidget<n> with the mode's
    // name RgbLabel<n> and description RgbLabelContext<n>, and the buttons RgbAppliedBtn<n>
    // ("APPLY") and RgbAppliedBtnDis<n> ("APPLIED") at the same place. Tab 8 is the list's
    // gap: a disabled tab with a disabled "APPLY" button only.
    QWidget* RGBtab1 = nullptr;
    QWidget* PreferDisColRGBWidget1 = nullptr;
    QLabel* RgbLabel1 = nullptr;
    QTextEdit* RgbLabelContext1 = nullptr;
    TipsToolButton* PreferDispRgbTips1 = nullptr;
    QPushButton* RgbAppliedBtn1 = nullptr;
    QPushButton* RgbAppliedBtnDis1 = nullptr;
    QWidget* RGBtab2 = nullptr;
    QWidget* PreferDisColRGBWidget2 = nullptr;
    QLabel* RgbLabel2 = nullptr;
    QTextEdit* RgbLabelContext2 = nullptr;
    QPushButton* RgbAppliedBtn2 = nullptr;
    QPushButton* RgbAppliedBtnDis2 = nullptr;
    QWidget* RGBtab3 = nullptr;
    QWidget* PreferDisColRGBWidget3 = nullptr;
    QLabel* RgbLabel3 = nullptr;
    QTextEdit* RgbLabelContext3 = nullptr;
    QPushButton* RgbAppliedBtn3 = nullptr;
    QPushButton* RgbAppliedBtnDis3 = nullptr;
    QWidget* RGBtab4 = nullptr;
    QWidget* PreferDisColRGBWidget4 = nullptr;
    QLabel* RgbLabel4 = nullptr;
    QTextEdit* RgbLabelContext4 = nullptr;
    QPushButton* RgbAppliedBtn4 = nullptr;
    QPushButton* RgbAppliedBtnDis4 = nullptr;
    QWidget* RGBtab5 = nullptr;
    QWidget* PreferDisColRGBWidget5 = nullptr;
    QLabel* RgbLabel5 = nullptr;
    QTextEdit* RgbLabelContext5 = nullptr;
    QPushButton* RgbAppliedBtn5 = nullptr;
    QPushButton* RgbAppliedBtnDis5 = nullptr;
    QWidget* RGBtab6 = nullptr;
    QWidget* PreferDisColRGBWidget6 = nullptr;
    QLabel* RgbLabel6 = nullptr;
    QTextEdit* RgbLabelContext6 = nullptr;
    QPushButton* RgbAppliedBtn6 = nullptr;
    QPushButton* RgbAppliedBtnDis6 = nullptr;
    QWidget* RGBtab7 = nullptr;
    QWidget* PreferDisColRGBWidget7 = nullptr;
    QLabel* RgbLabel7 = nullptr;
    QTextEdit* RgbLabelContext7 = nullptr;
    QLabel* PantoneLogo = nullptr;
    QPushButton* RgbAppliedBtn7 = nullptr;
    QPushButton* RgbAppliedBtnDis7 = nullptr;
    QWidget* RGBtab8 = nullptr;
    QPushButton* RgbAppliedBtn8 = nullptr;
    QWidget* RGBtab9 = nullptr;
    QWidget* PreferDisColRGBWidget9 = nullptr;
    QLabel* RgbLabel9 = nullptr;
    QTextEdit* RgbLabelContext9 = nullptr;
    TipsToolButton* PreferDispRgbTips9 = nullptr;
    QLabel* RgbLabelCustom9 = nullptr;
    QTextEdit* RgbLabelCustomtextEdit9 = nullptr;
    QPushButton* RgbAppliedBtn9 = nullptr;
    QPushButton* RgbAppliedBtnDis9 = nullptr;
    QWidget* RGBtab10 = nullptr;
    QWidget* PreferDisColRGBWidget10 = nullptr;
    QLabel* RgbLabel10 = nullptr;
    QTextEdit* RgbLabelContext10 = nullptr;
    TipsToolButton* PreferDispRgbTips10 = nullptr;
    QLabel* RgbLabelCustom10 = nullptr;
    QTextEdit* RgbLabelCustomtextEdit10 = nullptr;
    QPushButton* RgbAppliedBtn10 = nullptr;
    QPushButton* RgbAppliedBtnDis10 = nullptr;
    QWidget* RGBtab11 = nullptr;
    QWidget* PreferDisColRGBWidget11 = nullptr;
    QLabel* RgbLabel11 = nullptr;
    QTextEdit* RgbLabelContext11 = nullptr;
    QPushButton* RgbAppliedCustBtn11 = nullptr;
    QLabel* RgbLabelCustom11 = nullptr;
    QTextEdit* RgbLabelCustomtextEdit11 = nullptr;
    QPushButton* RgbAppliedBtn11 = nullptr;
    QPushButton* RgbAppliedBtnDis11 = nullptr;

    // DisplayPage, tab 2: display controls
    QWidget* tab3 = nullptr;
    QWidget* DisplaySwitchWidget = nullptr;
    QCheckBox* DisplaySwitchControl = nullptr;
    QLabel* DisplaySwitchLabel9 = nullptr;
    QWidget* DisplayCtrolsWidget = nullptr;
    QLabel* DisplaySwitchLabel5 = nullptr;
    QLabel* DisplaySwitchLabel2 = nullptr;
    TipsToolButton* DisplaySwitchTips2 = nullptr;
    VegaUISelectAreaWidget* DisplayUIWidget = nullptr;
    QPushButton* DisplaySwitchBtn = nullptr;
    QLabel* DisplaySwitchLabel = nullptr;
    TipsToolButton* DisplaySwitchTips1 = nullptr;
    QLabel* DisplaySwitchLabel7 = nullptr;
    QScrollArea* scrollAreaWidgetArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QLabel* DisplaySwitchLabel4 = nullptr;
    QLabel* DisplaySwitchLabel3 = nullptr;
    TipsToolButton* DisplaySwitchTips3 = nullptr;
    QLabel* DisplayControlLabel1 = nullptr;
    QCheckBox* PreferDisBtnCuriffset = nullptr;
    TipsToolButton* DisplaySwitchTips4 = nullptr;
    QPushButton* DisplayControlLabel3 = nullptr;
    QGroupBox* PreferDisBtnVirtualControlgroupBox = nullptr;
    QCheckBox* PreferDisBtnVirtualControl = nullptr;
    QLabel* DisplayControlLabel2 = nullptr;
    QPushButton* RecalibrateBtn = nullptr;
    QLabel* DisplaySwitchLabel6 = nullptr;
    TipsToolButton* DisplaySwitchTips5 = nullptr;
    QLabel* DisplaySwitchLabel8 = nullptr;
    TipsToolButton* DisplaySwitchTips6 = nullptr;
    MenuCombox* comboBox_DisplaySwitch = nullptr;
    QLabel* DisplaySwitchLabelText = nullptr;
    QWidget* DisplaySwitchLabelwidget = nullptr;
    QLabel* DisplaySwitchLabel10 = nullptr;
    TipsToolButton* DisplaySwitchTips7 = nullptr;
    MenuCombox* comboBox_mapping_display = nullptr;
    TipsToolButton* PreferTipsButton6 = nullptr;

    // Builds every widget above as children of the window (the pages above when first shown
    // or asked for), sets the first states, puts in the texts (retranslateUi), shows the first
    // pages and connects the window's slots by name. The window's object name becomes
    // "MainWindow" when it has none.
    void setupUi(QMainWindow* MainWindow);
    // The window title "MainWindow" and the form's English texts (of the pages built).
    void retranslateUi(QMainWindow* MainWindow);

private:
    void buildPage(Page page);
    LazyPageWidget* pageWidget(Page page) const;
    void retranslatePenPages();
    void retranslateRadialPage();
    void retranslateTabletPage();

    QMainWindow* window = nullptr;

    void setupFrame(QMainWindow* MainWindow);
    void setupLeftColumn();
    void setupTopBar();
    void setupMiddlePages();
    void setupHomePage();
    void setupPenPages();
    void setupRadialPage();
    void setupTabletPage();
    void setupDisplayPage();
    void setupQuickActionsTab();
    void setupColourTabs();
    void setupDisplayControlsTab();
    void retranslateDisplayPage();
};

namespace Ui {
class MainWindow : public Ui_MainWindow {};
} // namespace Ui
