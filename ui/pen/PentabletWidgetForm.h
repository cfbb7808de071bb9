#pragma once

// The device page's form (814 x 614): every widget with its object name, class, parent and
// place, built in one go by setupUi. The form's own texts are English; the page replaces them
// with the language texts (PentabletWidget::InitLanguageUI). The application style sheet
// draws the widgets by object name (app/style/DevicePage.qss).

#include <QString>

class AutoResizeButton;
class BatteryWidget;
class KeyCombox;
class PenDisplayWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class TabletCornerWidget;
class TipsToolButton;

struct PentabletWidgetForm {
    static constexpr int kWidth = 814;
    static constexpr int kHeight = 614;
    static constexpr int kColorCount = 8;
    static constexpr int kKeyCount = 3;

    // The colour buttons' texts, left to right: the colour that frames the device picture.
    static const char* const kFrameColors[kColorCount];

    QWidget* RemoteBackGroundWidget;
    AutoResizeButton* PenDisplayRestoreBtn;
    QLabel* DisplayAPPNameLabel;
    QPushButton* pushButton_editApp_Display;
    QLabel* PenDisplayNameLabel;
    QPushButton* pushButton_editDisplayName;
    QCheckBox* DisableInkCheckBox;
    QLabel* PenTabletBatteryLabel;
    BatteryWidget* PenTabletBattery;
    PenDisplayWidget* PendisplayWidget1;
    QLabel* PenDisplayBtn1label;
    QLabel* PenDisplayBtn2label;
    QLabel* PenDisplayBtn3label;
    TabletCornerWidget* PenTabletWidget2;
    QLabel* PenTabletBtn1Label;
    QLabel* PenTabletBtn2Label;
    QLabel* PenTabletBtn3Label;
    QWidget* CornerLightwidget;
    QLabel* PenDisplayLabelCornerLight;
    QPushButton* PenDisplayCLRB[kColorCount];   // PenDisplayCLRB1 .. PenDisplayCLRB8
    QSlider* PenDisplayHorizontalSlider;
    QLabel* PenDisplayOFFtLabel;
    QLabel* PenDisplayDimLabel;
    QLabel* PenDisplayMediumtLabel;
    QLabel* PenDisplayBrightLabel;
    QWidget* TabletButtonWidget;
    QLabel* PenDisplayLeftBtnLabel;
    QLabel* PenDisplayMidBtnLabel;
    QLabel* PenDisplayRightBtnLabel;
    KeyCombox* PenDisplayLeftCMB;
    KeyCombox* PenDisplayMidCMB;
    KeyCombox* PenDisplayRightCMB;
    QLabel* PenDisplayBassoTips1;
    TipsToolButton* PenDisplayBassoTips2;
    TipsToolButton* PenDisplayBassoTips3;

    void setupUi(QWidget* page);
    void retranslateUi();
};
