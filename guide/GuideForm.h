#pragma once

// The setup guide window's form: the 870 x 600 window, the framed main widget with its bottom
// bar of five buttons, and the stacked wizard pages in their order (welcome, devices, tablet
// buttons, pen pressure, mapping, remote orientation, applications, thank-you). Like a form
// compiled from a designer file: SetupUi makes every object with its object name, so that the
// window's slots connect by name, and leaves all texts to GuidePages::LoadGuideTexts.

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QWidget;

namespace guide {

class PreferencesMapping;

class GuideForm {
public:
    static constexpr int kWindowWidth = 870;
    static constexpr int kWindowHeight = 600;

    void SetupUi(QMainWindow* window);

    QWidget* centralwidget = nullptr;
    QWidget* main_widget = nullptr;
    QWidget* widget_bottom = nullptr;
    QPushButton* PreviousButton = nullptr;
    QPushButton* SkipButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* FinishButton = nullptr;
    QPushButton* COMPLETE = nullptr;
    QWidget* widgetTab = nullptr;
    QLabel* labelMain = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    // Welcome
    QWidget* mainpage = nullptr;
    QLabel* label_tabmain = nullptr;
    QTextEdit* label_welcome = nullptr;
    QPushButton* GuidSetupBtn = nullptr;
    QPushButton* ManualSetupBtn = nullptr;
    // Devices
    QWidget* page_0 = nullptr;
    QLabel* DeviceConnectLabel = nullptr;
    QLabel* Tab0TipsLabel = nullptr;
    QTextEdit* Tab1extTips1 = nullptr;
    // Tablet buttons
    QWidget* page_1 = nullptr;
    QLineEdit* Tab1TextTips = nullptr;
    QLabel* label_Tab1 = nullptr;
    QLabel* SwitchDisplaylabel1 = nullptr;
    QLabel* SwitchDisplaylabel2 = nullptr;
    QLabel* SwitchDisplaylabel3 = nullptr;
    QTextEdit* Tab1TextTips1 = nullptr;
    // Pen pressure
    QWidget* page_2 = nullptr;
    QLineEdit* Tab2TextTips = nullptr;
    QLabel* label_Tab1_2 = nullptr;
    QLabel* PenLabel1 = nullptr;
    QLabel* PenLabel2 = nullptr;
    QLabel* PenLabel3 = nullptr;
    QTextEdit* Tab2TextTips1 = nullptr;
    // Mapping
    QWidget* page_4 = nullptr;
    QLineEdit* Tab4TextTips = nullptr;
    PreferencesMapping* widget_mapping = nullptr;
    QTextEdit* Tab4TextTips1 = nullptr;
    QWidget* horizontalLayoutWidget = nullptr;
    QHBoxLayout* ScreenRadioLayOut = nullptr;
    // Remote orientation
    QWidget* page_3 = nullptr;
    QLineEdit* Tab3TextTips = nullptr;
    QLabel* label_Tab3 = nullptr;
    QTextEdit* Tab3TextTips1 = nullptr;
    QRadioButton* Tab3radioButton3 = nullptr;
    QRadioButton* Tab3radioButton1 = nullptr;
    QRadioButton* Tab3radioButton2 = nullptr;
    QRadioButton* Tab3radioButton4 = nullptr;
    // Applications
    QWidget* page_5 = nullptr;
    QLineEdit* Tab5TextTips = nullptr;
    QLabel* label_Tab3_2 = nullptr;
    QTextEdit* Tab5TextTips1 = nullptr;
    // Thank-you
    QWidget* page_6 = nullptr;
    QLineEdit* Tab6TextTips = nullptr;
    QLabel* Thankyoulabel = nullptr;
    QTextEdit* Tab6TextTips1 = nullptr;
    QCheckBox* RegistercheckBox = nullptr;
};

} // namespace guide
