/*
 * Builds the guide window's whole widget tree in one pass and leaves pointers to its widgets in
 * the form's members. Small makers create, name and place one widget each, and SetupUi calls them
 * page by page. Positions are fixed pixels relative to the parent; only the row of screen choices
 * uses a layout. The order of the calls matters twice: it gives each page its index in the stack,
 * and it decides which of two overlapping siblings lies on top. Qt's parents own the widgets, so
 * the form's pointers are valid only while the window lives.
 */
#include "guide/GuideForm.h"

#include "guide/PreferencesMapping.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>

namespace guide {

namespace {

// The right-hand buttons start at x 704, and 704 + 146 = 850 ends them flush with the bar; the
// height is the bar's own 36.
constexpr int kGuideBottomButtonWidth = 146;
constexpr int kGuideBottomButtonHeight = 36;

template <typename Widget>
Widget* MakeGuideWidget(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    // The parent deletes the widget, so callers may drop the pointer, and x and y count from the
    // parent's corner, not the window's.
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// A page title: a disabled one-line edit, centred at the top of its box.
QLineEdit* MakeGuideTitle(QWidget* page, const char* name, int x, int y, int w, int h)
{
    auto* title = MakeGuideWidget<QLineEdit>(page, name, x, y, w, h);
    // Disabling keeps the edit from taking focus or input, so it behaves like a label.
    title->setEnabled(false);
    title->setFrame(false);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return title;
}

// A page text: a disabled multi-line edit; the texts are centred when they are set.
QTextEdit* MakeGuideText(QWidget* page, const char* name, int x, int y, int w, int h)
{
    auto* text = MakeGuideWidget<QTextEdit>(page, name, x, y, w, h);
    text->setEnabled(false);
    text->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, text that doesn't fit the box is simply cut, so the box heights
    // must leave room for the longest translation.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return text;
}

QLabel* MakeGuideLabel(QWidget* page, const char* name, int x, int y, int w, int h, Qt::Alignment alignment)
{
    auto* label = MakeGuideWidget<QLabel>(page, name, x, y, w, h);
    label->setAlignment(alignment);
    return label;
}

QLabel* MakeGuidePicture(QWidget* page, const char* name, int x, int y, int w, int h, const char* picture)
{
    auto* label = MakeGuideWidget<QLabel>(page, name, x, y, w, h);
    // A null picture leaves the label empty, for pages whose picture depends on a later choice:
    // label_Tab3 gets its own in GuidePages::on_RemoteRadioBtnToggled.
    if (picture)
        label->setPixmap(QPixmap(QString::fromLatin1(picture)));
    return label;
}

QWidget* MakeGuidePage(QStackedWidget* stack, const char* name)
{
    // Made without a parent because addWidget takes ownership; the page's index is the number of
    // pages added before it.
    auto* page = new QWidget();
    page->setObjectName(QString::fromLatin1(name));
    stack->addWidget(page);
    return page;
}

QPushButton* MakeGuideButton(QWidget* parent, const char* name, int x)
{
    return MakeGuideWidget<QPushButton>(parent, name, x, 0, kGuideBottomButtonWidth, kGuideBottomButtonHeight);
}

} // namespace

void GuideForm::SetupUi(QMainWindow* window)
{
    // A name the window already has is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(kWindowWidth, kWindowHeight);

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    // The margin is 10 pixels on each side: 10 + 850 + 10 = 870 wide and 10 + 580 + 10 = 600 high,
    // the window's size.
    main_widget = MakeGuideWidget<QWidget>(centralwidget, "main_widget", 10, 10, 850, 580);

    // The pages lie under the bottom bar, which is made last so that it is on top.
    widgetTab = MakeGuideWidget<QWidget>(main_widget, "widgetTab", 0, 0, 850, 580);
    // Reaches down to 546, two pixels past the bar's top edge at 544, so no gap can show between
    // picture and bar.
    labelMain = MakeGuidePicture(widgetTab, "labelMain", 0, 0, 850, 546, ":/image/Res/background2.png");
    // Made after labelMain and therefore above it; the picture shows through wherever a page
    // paints nothing.
    stackedWidget = MakeGuideWidget<QStackedWidget>(widgetTab, "stackedWidget", 0, 0, 850, 580);

    QFont bold;
    bold.setBold(true);

    mainpage = MakeGuidePage(stackedWidget, "mainpage");
    // The background comes first on its page, so that the text and the two buttons made after it
    // lie over it.
    label_tabmain = MakeGuidePicture(mainpage, "label_tabmain", 0, 0, 850, 580, ":/image/Res/background1.png");
    label_welcome = MakeGuideText(mainpage, "label_welcome", 10, 319, 830, 71);
    GuidSetupBtn = MakeGuideWidget<QPushButton>(mainpage, "GuidSetupBtn", 226, 397, 174, 36);
    ManualSetupBtn = MakeGuideWidget<QPushButton>(mainpage, "ManualSetupBtn", 435, 397, 174, 36);
    GuidSetupBtn->setFont(bold);
    ManualSetupBtn->setFont(bold);

    page_0 = MakeGuidePage(stackedWidget, "page_0");
    DeviceConnectLabel = MakeGuidePicture(page_0, "DeviceConnectLabel", 20, 132, 810, 248, nullptr);
    Tab0TipsLabel = MakeGuideLabel(page_0, "Tab0TipsLabel", 10, 398, 830, 40, Qt::AlignHCenter | Qt::AlignTop);
    Tab1extTips1 = MakeGuideText(page_0, "Tab1extTips1", 20, 430, 811, 103);

    page_1 = MakeGuidePage(stackedWidget, "page_1");
    Tab1TextTips = MakeGuideTitle(page_1, "Tab1TextTips", 10, 357, 830, 40);
    label_Tab1 = MakeGuidePicture(page_1, "label_Tab1", 127, 137, 612, 200, ":/image/Res/label_Tab1.png");
    // The three captions lie inside the picture's box (x 127 to 739, y 137 to 337) and so must be
    // made after it. They are numbered from right to left.
    SwitchDisplaylabel1 = MakeGuideLabel(page_1, "SwitchDisplaylabel1", 540, 272, 121, 21, Qt::AlignCenter);
    SwitchDisplaylabel2 = MakeGuideLabel(page_1, "SwitchDisplaylabel2", 370, 295, 121, 21, Qt::AlignCenter);
    SwitchDisplaylabel3 = MakeGuideLabel(page_1, "SwitchDisplaylabel3", 208, 273, 121, 21, Qt::AlignCenter);
    Tab1TextTips1 = MakeGuideText(page_1, "Tab1TextTips1", 10, 399, 830, 100);

    page_2 = MakeGuidePage(stackedWidget, "page_2");
    Tab2TextTips = MakeGuideTitle(page_2, "Tab2TextTips", 10, 361, 830, 40);
    label_Tab1_2 = MakeGuidePicture(page_2, "label_Tab1_2", 147, 145, 556, 182, ":/image/Res/label_Tab2.png");
    // The captions start at y 310 while the picture ends at 145 + 182 = 327, so they overlap its
    // lower edge and have to come after it.
    PenLabel1 = MakeGuideLabel(page_2, "PenLabel1", 150, 310, 151, 30, Qt::AlignHCenter | Qt::AlignTop);
    PenLabel2 = MakeGuideLabel(page_2, "PenLabel2", 350, 310, 151, 30, Qt::AlignHCenter | Qt::AlignTop);
    PenLabel3 = MakeGuideLabel(page_2, "PenLabel3", 548, 310, 151, 30, Qt::AlignHCenter | Qt::AlignTop);
    Tab2TextTips1 = MakeGuideText(page_2, "Tab2TextTips1", 20, 400, 811, 131);

    // Added before page_3, so the names don't give the indexes: page_2 is 3, page_4 is 4, page_3
    // is 5 and page_5 is 6. Code that moves by index depends on this order.
    page_4 = MakeGuidePage(stackedWidget, "page_4");
    Tab4TextTips = MakeGuideTitle(page_4, "Tab4TextTips", 10, 340, 830, 40);
    widget_mapping = new PreferencesMapping(page_4);
    widget_mapping->setObjectName(QStringLiteral("widget_mapping"));
    widget_mapping->setGeometry(20, 30, 810, 311);
    Tab4TextTips1 = MakeGuideText(page_4, "Tab4TextTips1", 20, 381, 811, 93);
    horizontalLayoutWidget = MakeGuideWidget<QWidget>(page_4, "horizontalLayoutWidget", 130, 480, 641, 41);
    // Stays empty here; GuidePages::InitScreenRadioButtons adds one button for the whole desktop
    // and one for each display offered.
    ScreenRadioLayOut = new QHBoxLayout(horizontalLayoutWidget);
    ScreenRadioLayOut->setObjectName(QStringLiteral("ScreenRadioLayOut"));
    ScreenRadioLayOut->setContentsMargins(0, 0, 0, 0);

    page_3 = MakeGuidePage(stackedWidget, "page_3");
    Tab3TextTips = MakeGuideTitle(page_3, "Tab3TextTips", 10, 356, 830, 40);
    label_Tab3 = MakeGuidePicture(page_3, "label_Tab3", 180, 116, 440, 216, nullptr);
    Tab3TextTips1 = MakeGuideText(page_3, "Tab3TextTips1", 20, 396, 811, 99);
    // From left to right the buttons are 3, 1, 2, 4. GuidePages takes its ids from the numbers in
    // the names, not from the positions.
    Tab3radioButton3 = MakeGuideWidget<QRadioButton>(page_3, "Tab3radioButton3", 117, 495, 161, 31);
    Tab3radioButton1 = MakeGuideWidget<QRadioButton>(page_3, "Tab3radioButton1", 285, 495, 171, 31);
    Tab3radioButton2 = MakeGuideWidget<QRadioButton>(page_3, "Tab3radioButton2", 462, 495, 151, 31);
    Tab3radioButton4 = MakeGuideWidget<QRadioButton>(page_3, "Tab3radioButton4", 629, 495, 191, 31);
    // Nothing is connected to the button yet, so this check alone sets neither the picture nor a
    // rotation.
    Tab3radioButton1->setChecked(true);

    page_5 = MakeGuidePage(stackedWidget, "page_5");
    Tab5TextTips = MakeGuideTitle(page_5, "Tab5TextTips", 10, 357, 830, 43);
    label_Tab3_2 = MakeGuidePicture(page_5, "label_Tab3_2", 76, 120, 698, 194, ":/image/Res/label_Tab6.png");
    Tab5TextTips1 = MakeGuideText(page_5, "Tab5TextTips1", 20, 401, 811, 138);

    page_6 = MakeGuidePage(stackedWidget, "page_6");
    Tab6TextTips = MakeGuideTitle(page_6, "Tab6TextTips", 10, 290, 830, 40);
    Thankyoulabel = MakeGuideLabel(page_6, "Thankyoulabel", 0, 210, 850, 88, Qt::AlignCenter);
    Tab6TextTips1 = MakeGuideText(page_6, "Tab6TextTips1", 20, 400, 811, 92);
    RegistercheckBox = MakeGuideWidget<QCheckBox>(page_6, "RegistercheckBox", 240, 493, 601, 37);
    RegistercheckBox->setChecked(true);

    widget_bottom = MakeGuideWidget<QWidget>(main_widget, "widget_bottom", 0, 544, 850, 36);
    // Lets the plain widget paint a background that a style sheet gives it.
    widget_bottom->setAttribute(Qt::WA_StyledBackground);
    PreviousButton = MakeGuideButton(widget_bottom, "PreviousButton", 0);
    PreviousButton->setIcon(QPixmap(QStringLiteral(":/image/Res/before.png")));
    PreviousButton->setIconSize(QSize(12, 22));
    SkipButton = MakeGuideButton(widget_bottom, "SkipButton", 550);
    NextButton = MakeGuideButton(widget_bottom, "NextButton", 704);
    NextButton->setIcon(QPixmap(QStringLiteral(":/image/Res/next.png")));
    NextButton->setIconSize(QSize(11, 22));
    NextButton->setLayoutDirection(Qt::RightToLeft); // the arrow after the text
    // Next, Finish and COMPLETE share one place, so just one should be visible at a time; where
    // several are, COMPLETE lies on top because it is made last.
    FinishButton = MakeGuideButton(widget_bottom, "FinishButton", 704);
    COMPLETE = MakeGuideButton(widget_bottom, "COMPLETE", 704);

    // The window sizes its central widget itself, which is why that one gets no geometry above.
    window->setCentralWidget(centralwidget);
    stackedWidget->setCurrentIndex(0);
}

} // namespace guide
