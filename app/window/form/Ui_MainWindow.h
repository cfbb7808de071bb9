#pragma once

// The settings window's form: every widget of the window with its object name, class,
// parent, place, first state and picture, built in one go by setupUi. Widgets sit at fixed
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

class Ui_MainWindow {
public:
    // Window and regions
    QWidget* centralwidget;
    QWidget* main_widget;
    QWidget* group_left;
    QGroupBox* group_top;
    QGroupBox* group_middle;
    QWidget* MainWindowTitWidget;
    QPushButton* MinipushButton;
    QPushButton* ClosedpushButton;

    // Left column
    QLabel* lab_logo;
    QListWidget* listWidget_left;
    QPushButton* btn_firmwareupdate;
    QLabel* lab_version;
    QPushButton* btn_update;

    // Top bar
    QStackedWidget* stacked_top;
    QWidget* page_home;
    QLabel* Preferencesabel2;
    QWidget* page_other;
    QAppItemWidget* widget_apps;
    QPushButton* btn_addapp;
    QWidget* page_preferences;
    QPrefenceItemWidget* preference_items;
    QPushButton* btn_setting;

    // Middle pages
    NoKeyFunTabWidget* tabWidget;
    QWidget* tab_home;
    QWidget* tab_largepen;
    QWidget* tab_thinpen;
    QWidget* tab_RadialMenu;
    QWidget* tab;
    QWidget* tab_preferences;
    QWidget* tab_devicesetting;

    // Home page
    ImagePlay* PictureWidget;
    HomePenInfoWidget* widget_home_1;
    HomePenInfoWidget* widget_home_2;
    HomePenInfoWidget* widget_home_3;
    HomePenInfoWidget* widget_home_4;
    HomePenInfoWidget* widget_home_5;
    HomePenInfoWidget* widget_home_6;
    HomePenInfoWidget* widget_home_7;
    HomePenInfoWidget* widget_home_8;

    // Large pen page
    QLabel* LargePenAPPNameLabel;
    QLabel* LargePenNameLabel;
    QPushButton* pushButton_editApp_LargePen;
    QPushButton* LPenCustomMenuBtn;
    QWidget* LargePenTabwidget;
    QWidget* horizontalLayoutWidget;
    QHBoxLayout* LPenhorizontalLayout;
    QWidget* widget_large_pen;
    QLabel* label_pen_pressure;
    QSlider* horizontalSlider_large;
    QLabel* label_soft;
    QLabel* label_firm;
    QLabel* label_brushLargePen;
    QLabel* label_large_pen_icon;
    QLabel* label_eraser;
    QLabel* label_top;
    QLabel* label_middle;
    QLabel* label_bottom;
    KeyCombox* LargePenBottomCMB_eraser;
    KeyCombox* LargePenBottomCMB_top;
    KeyCombox* LargePenBottomCMB_middle;
    KeyCombox* LargePenBottomCMB_bottom;
    QPushButton* LargePenPresspushButton;
    AutoResizeButton* LPENRestoreBtn;
    QPushButton* LPENSaveBtn;
    QPushButton* LPENClearBtn;

    // Thin pen page
    QLabel* ThinPenAPPNameLabel;
    QLabel* ThinPenNameLabel;
    QPushButton* pushButton_editApp_ThinPen;
    QPushButton* TPenCustomMenuBtn;
    QWidget* ThinPenTabwidget;
    QWidget* horizontalLayoutWidget_2;
    QHBoxLayout* TPenhorizontalLayout;
    QWidget* widget_thin_pen;
    QLabel* label_pen_pressure_2;
    QSlider* horizontalSlider_thin;
    QLabel* label_soft_2;
    QLabel* label_firm_2;
    QLabel* label_brushThinPen;
    QLabel* label_thin_pen_icon;
    QLabel* label_eraser_2;
    QLabel* label_top_2;
    QLabel* label_bottom_2;
    KeyCombox* ThinPenEraserCMB;
    KeyCombox* ThinPenTopCMB;
    KeyCombox* ThinPenBottomCMB;
    QPushButton* ThinPenPresspushButton;
    AutoResizeButton* TPENRestoreBtn;
    QPushButton* TPENSaveBtn;
    QPushButton* TPENClearBtn;

    // Radial menu page
    QWidget* CustomTabButtonWidget;
    QPushButton* RMCustomTabButtonA;
    QPushButton* RMCustomTabButtonB;
    QPushButton* RMCustomTabButtonC;
    QPushButton* CustomTabButtonOption;
    NumberCombox* RadialCMB1;
    NumberCombox* RadialCMB2;
    NumberCombox* RadialCMB3;
    NumberCombox* RadialCMB4;
    NumberCombox* RadialCMB5;
    NumberCombox* RadialCMB6;
    NumberCombox* RadialCMB7;
    NumberCombox* RadialCMB8;
    QLabel* RadialPiclabel;
    QLabel* label;
    AutoResizeButton* RadialPicRestoreBtn;
    QPushButton* RadialPicSaveBtn;
    QPushButton* RadialPicClearBtn;

    // Preferences page: pen tablets
    QStackedWidget* stackedWidget;
    QWidget* TabletPage;
    QWidget* PreferencesTabletWidget;
    PreferencesMapping* widget_mapping;
    QLabel* PreferenceTips;
    QLabel* label_sleeptime;
    QSlider* SleepTimeSlider;
    QLabel* label_30m;
    QLabel* label_90m;
    QLabel* label_Never;
    QLabel* DisableTabletLabel;
    QCheckBox* DisableTabletBtn;
    TipsToolButton* DisBtnTipsButton;
    AutoResizeButton* PreferenceRestoreBtn;

    // Preferences page: pen displays (DisplayPage)
    QWidget* DisplayPage;
    QWidget* DeviceSettingContextWidget;
    QWidget* VegaDeviceSettingPicture;
    QLabel* DisplayNameLabel;
    QTabWidget* PreferDisplayTabWidget;
    AutoResizeButton* ResetDisplay;

    // DisplayPage, tab 0: quick actions
    QWidget* tab1;
    QWidget* PrereferDisplayDisableBtnWidget;
    QLabel* PreferDisableBtnsLabel;
    TipsToolButton* PreferTipsButton1;
    QCheckBox* PreferDisBtnCheckBox;
    QLabel* PreferCompensationLabel;
    TipsToolButton* PreferTipsButton3;
    QCheckBox* PreferCompensationCheckBox;
    VegaSettingQSlider* VegaBrightSlider;
    VegaSettingQSlider* VegaContrastSlider;
    QWidget* PreferWakeWithPenLabelWidget;
    QLabel* PreferWakeWithPenLabel;
    TipsToolButton* PreferTipsButton2;
    QCheckBox* PreferWakeWithPenCheckBox;
    TipsToolButton* PreferTipsButton4;

    // DisplayPage, tab 1: colour settings
    QWidget* tab2;
    QWidget* Tab2MainWidget;
    QListWidget* PreferColorListView;
    QLabel* RgbLabel7_2;
    QWidget* PreferDispColLine;
    QTabWidget* PreferDisplayTabWidget2;
    TipsToolButton* PreferTipsButton5;

    // The colour tabs: tab n holds the detail panel PreferDisColRGBWidget<n> with the mode's
    // name RgbLabel<n> and description RgbLabelContext<n>, and the buttons RgbAppliedBtn<n>
    // ("APPLY") and RgbAppliedBtnDis<n> ("APPLIED") at the same place. Tab 8 is the list's
    // gap: a disabled tab with a disabled "APPLY" button only.
    QWidget* RGBtab1;
    QWidget* PreferDisColRGBWidget1;
    QLabel* RgbLabel1;
    QTextEdit* RgbLabelContext1;
    TipsToolButton* PreferDispRgbTips1;
    QPushButton* RgbAppliedBtn1;
    QPushButton* RgbAppliedBtnDis1;
    QWidget* RGBtab2;
    QWidget* PreferDisColRGBWidget2;
    QLabel* RgbLabel2;
    QTextEdit* RgbLabelContext2;
    QPushButton* RgbAppliedBtn2;
    QPushButton* RgbAppliedBtnDis2;
    QWidget* RGBtab3;
    QWidget* PreferDisColRGBWidget3;
    QLabel* RgbLabel3;
    QTextEdit* RgbLabelContext3;
    QPushButton* RgbAppliedBtn3;
    QPushButton* RgbAppliedBtnDis3;
    QWidget* RGBtab4;
    QWidget* PreferDisColRGBWidget4;
    QLabel* RgbLabel4;
    QTextEdit* RgbLabelContext4;
    QPushButton* RgbAppliedBtn4;
    QPushButton* RgbAppliedBtnDis4;
    QWidget* RGBtab5;
    QWidget* PreferDisColRGBWidget5;
    QLabel* RgbLabel5;
    QTextEdit* RgbLabelContext5;
    QPushButton* RgbAppliedBtn5;
    QPushButton* RgbAppliedBtnDis5;
    QWidget* RGBtab6;
    QWidget* PreferDisColRGBWidget6;
    QLabel* RgbLabel6;
    QTextEdit* RgbLabelContext6;
    QPushButton* RgbAppliedBtn6;
    QPushButton* RgbAppliedBtnDis6;
    QWidget* RGBtab7;
    QWidget* PreferDisColRGBWidget7;
    QLabel* RgbLabel7;
    QTextEdit* RgbLabelContext7;
    QLabel* PantoneLogo;
    QPushButton* RgbAppliedBtn7;
    QPushButton* RgbAppliedBtnDis7;
    QWidget* RGBtab8;
    QPushButton* RgbAppliedBtn8;
    QWidget* RGBtab9;
    QWidget* PreferDisColRGBWidget9;
    QLabel* RgbLabel9;
    QTextEdit* RgbLabelContext9;
    TipsToolButton* PreferDispRgbTips9;
    QLabel* RgbLabelCustom9;
    QTextEdit* RgbLabelCustomtextEdit9;
    QPushButton* RgbAppliedBtn9;
    QPushButton* RgbAppliedBtnDis9;
    QWidget* RGBtab10;
    QWidget* PreferDisColRGBWidget10;
    QLabel* RgbLabel10;
    QTextEdit* RgbLabelContext10;
    TipsToolButton* PreferDispRgbTips10;
    QLabel* RgbLabelCustom10;
    QTextEdit* RgbLabelCustomtextEdit10;
    QPushButton* RgbAppliedBtn10;
    QPushButton* RgbAppliedBtnDis10;
    QWidget* RGBtab11;
    QWidget* PreferDisColRGBWidget11;
    QLabel* RgbLabel11;
    QTextEdit* RgbLabelContext11;
    QPushButton* RgbAppliedCustBtn11;
    QLabel* RgbLabelCustom11;
    QTextEdit* RgbLabelCustomtextEdit11;
    QPushButton* RgbAppliedBtn11;
    QPushButton* RgbAppliedBtnDis11;

    // DisplayPage, tab 2: display controls
    QWidget* tab3;
    QWidget* DisplaySwitchWidget;
    QCheckBox* DisplaySwitchControl;
    QLabel* DisplaySwitchLabel9;
    QWidget* DisplayCtrolsWidget;
    QLabel* DisplaySwitchLabel5;
    QLabel* DisplaySwitchLabel2;
    TipsToolButton* DisplaySwitchTips2;
    VegaUISelectAreaWidget* DisplayUIWidget;
    QPushButton* DisplaySwitchBtn;
    QLabel* DisplaySwitchLabel;
    TipsToolButton* DisplaySwitchTips1;
    QLabel* DisplaySwitchLabel7;
    QScrollArea* scrollAreaWidgetArea;
    QWidget* scrollAreaWidgetContents;
    QLabel* DisplaySwitchLabel4;
    QLabel* DisplaySwitchLabel3;
    TipsToolButton* DisplaySwitchTips3;
    QLabel* DisplayControlLabel1;
    QCheckBox* PreferDisBtnCuriffset;
    TipsToolButton* DisplaySwitchTips4;
    QPushButton* DisplayControlLabel3;
    QGroupBox* PreferDisBtnVirtualControlgroupBox;
    QCheckBox* PreferDisBtnVirtualControl;
    QLabel* DisplayControlLabel2;
    QPushButton* RecalibrateBtn;
    QLabel* DisplaySwitchLabel6;
    TipsToolButton* DisplaySwitchTips5;
    QLabel* DisplaySwitchLabel8;
    TipsToolButton* DisplaySwitchTips6;
    MenuCombox* comboBox_DisplaySwitch;
    QLabel* DisplaySwitchLabelText;
    QWidget* DisplaySwitchLabelwidget;
    QLabel* DisplaySwitchLabel10;
    TipsToolButton* DisplaySwitchTips7;
    MenuCombox* comboBox_mapping_display;
    TipsToolButton* PreferTipsButton6;

    // Builds every widget above as children of the window, sets the first states, puts in
    // the texts (retranslateUi), shows the first pages and connects the window's slots by
    // name. The window's object name becomes "MainWindow" when it has none.
    void setupUi(QMainWindow* MainWindow);
    // The window title "MainWindow" and the form's English texts.
    void retranslateUi(QMainWindow* MainWindow);

private:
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
    void retranslatePages();
    void retranslateDisplayPage();
};

namespace Ui {
class MainWindow : public Ui_MainWindow {};
} // namespace Ui
