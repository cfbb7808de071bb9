/*
 * Fills the form's widgets with texts and makes its radio buttons act. The screen choices are
 * built from the display list together with g_ScreenTable, and both use one numbering: 0 is the
 * whole desktop, 1 and up are single displays. Choosing a screen passes its number to the mapping
 * widget; choosing a remote orientation changes the picture and the rotation in the tablets'
 * records. The form is held by reference, so it must outlive this object, and its SetupUi must
 * have run before the texts are loaded or buttons are added.
 */
#include "guide/GuidePages.h"

#include "app/DisplayList.h"
#include "guide/CTablet.h"
#include "guide/GuideForm.h"
#include "guide/GuideText.h"
#include "guide/PreferencesMapping.h"
#include "guide/ScreenTable.h"
#include "guide/TabletSlots.h"
#include "platform/DisplayDevices.h"
#include "settings/LanguageSnapshot.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <utility>
#include <vector>

namespace guide {

namespace {

// Centres every paragraph of a page text.
void CentreGuideText(QTextEdit* edit)
{
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    // Alignment is the only property set, so merging leaves the rest of each paragraph's format
    // alone.
    format.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(format);
}

// Sets a page object's text; a multi-line text is centred.
void SetGuideWidgetText(QWidget* widget, const QString& text)
{
    if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
        // Setting the text replaces the document's paragraphs, so the centring has to follow it
        // each time.
        edit->setText(text);
        CentreGuideText(edit);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    }
}

std::function<std::vector<platform::DisplayAdapter>()>& GuideDisplayList()
{
    // Empty unless a test sets it; InitScreenRadioButtons then asks DisplayList instead.
    static std::function<std::vector<platform::DisplayAdapter>()> list;
    return list;
}

const char* const kGuideRadioStyle =
    "QRadioButton { background: transparent; font-size: 14px; color: #f8f9f9; }"
    "QRadioButton::indicator { width: 18px; height: 18px; border: 2px solid #fbcb05;"
    " border-radius: 9px; }"
    "QRadioButton::indicator:checked { background-color: #fbcb05; }";

} // namespace

// The window becomes the QObject parent and deletes this object.
GuidePages::GuidePages(GuideForm& form, QWidget* window)
    : QObject(window)
    , m_Form(form)
    , m_pWindow(window)
{
}

void GuidePages::SetDisplayListForTesting(std::function<std::vector<platform::DisplayAdapter>()> list)
{
    GuideDisplayList() = std::move(list);
}

void GuidePages::LoadGuideTexts()
{
    // Runs on each call, so loading the texts again calls the scan starter again.
    if (m_StartAppScan)
        m_StartAppScan();

    GuideForm& f = m_Form;
    // The numbers in keys and widget names don't always agree: page_4 shows Tab3Title and page_3
    // shows Tab4Title, following the order of the pages.
    const std::pair<QWidget*, const char*> texts[] = {
        {f.label_welcome, "Guide.Welcome"},
        {f.GuidSetupBtn, "Guide.GuidedSetup"},
        {f.ManualSetupBtn, "Guide.ManualSetup"},
        {f.SkipButton, "Guide.Scan"},
        {f.COMPLETE, "Guide.Scan"},
        {f.FinishButton, "Guide.Finish"},
        {f.Tab0TipsLabel, "Guide.detected"},
        {f.Tab1extTips1, "Guide.Tab1Tips3"},
        {f.Tab1TextTips, "Guide.Tab1Title"},
        {f.SwitchDisplaylabel1, "Guide.Table1"},
        {f.SwitchDisplaylabel2, "Guide.Table2"},
        {f.SwitchDisplaylabel3, "Guide.Table3"},
        {f.Tab2TextTips, "Guide.Tab2Title"},
        {f.PenLabel1, "Guide.Soft"},
        {f.PenLabel2, "Guide.Default"},
        {f.PenLabel3, "Guide.Firm"},
        {f.Tab2TextTips1, "Guide.Tab1Tips4"},
        {f.Tab4TextTips, "Guide.Tab3Title"},
        {f.Tab4TextTips1, "Guide.Tab1Tips6"},
        {f.Tab3TextTips, "Guide.Tab4Title"},
        {f.Tab3radioButton3, "Guide.DialLeft"},
        {f.Tab3radioButton1, "Guide.DialRight"},
        {f.Tab3radioButton2, "Guide.DialTop"},
        {f.Tab3radioButton4, "Guide.DialBottom"},
        {f.Tab3TextTips1, "Guide.Tab1Tips5"},
        {f.Tab5TextTips, "Guide.Tab5Title"},
        {f.Tab5TextTips1, "Guide.Tab1Tips7"},
        {f.Tab6TextTips, "Guide.Tab6Title"},
        {f.Thankyoulabel, "Guide.Tankyou"},
        {f.Tab6TextTips1, "Guide.Tab1Tips8"},
        {f.RegistercheckBox, "Guide.Registration"},
    };
    for (const auto& [widget, key] : texts)
        SetGuideWidgetText(widget, GuideText(key));

    // Two keys, one text: the file's parts joined, the English whole when it has neither.
    const char* const buttonsFirst = "Guide.Tab1Tips1";
    const char* const buttonsSecond = "Guide.Tab1Tips2";
    QString buttonsText = LanguageSnapshot::Value(QString::fromLatin1(buttonsFirst));
    buttonsText += LanguageSnapshot::Value(QString::fromLatin1(buttonsSecond));
    // If just one part is found, it stands alone; the English isn't used to fill in the other.
    if (buttonsText.isEmpty())
        buttonsText = GuideEnglishText(buttonsFirst) + GuideEnglishText(buttonsSecond);
    SetGuideWidgetText(f.Tab1TextTips1, buttonsText);
}

void GuidePages::InitScreenRadioButtons()
{
    // The table and the buttons are built once. A later call changes nothing, even if the first
    // one found no display.
    if (m_bScreensBuilt)
        return;
    m_bScreensBuilt = true;

    // Entries that no display fills below stay null rectangles.
    for (QRect& rect : g_ScreenTable.Rects)
        rect = QRect();
    const std::vector<platform::DisplayAdapter> displays =
        GuideDisplayList() ? GuideDisplayList()() : DisplayList::Adapters();
    // Counts every listed display, including those the table has no room for, so it can exceed the
    // entries filled.
    g_ScreenTable.DisplayCount = int(displays.size());

    // Starting from 0 keeps the origin inside the bounds. Displays of 1920 x 1080 at (0, 0) and
    // 1280 x 1024 at (-1280, 0) give left -1280, top 0, right 1920 and bottom 1080.
    int left = 0, top = 0, right = 0, bottom = 0;
    // Entry 0 is kept for the whole desktop, so the first display goes to entry 1.
    int entry = 1;
    for (const platform::DisplayAdapter& display : displays) {
        if (entry >= kScreenTableSize)
            break;
        g_ScreenTable.Rects[entry++] = QRect(display.x, display.y, display.width, display.height);
        left = std::min(left, display.x);
        top = std::min(top, display.y);
        right = std::max(right, display.x + display.width);
        bottom = std::max(bottom, display.y + display.height);
    }
    if (displays.empty()) {
        // A desktop from (0, 0) to (0, 0) would map every tablet onto one pixel.
        qInfo("No display is listed: the guide has no screen table and keeps every tablet's "
              "screen mapping as it is");
    } else {
        g_ScreenTable.Rects[0] = QRect(QPoint(left, top), QPoint(right, bottom));
    }

    m_pScreenGroup = new QButtonGroup(this);
    const int count = std::min(g_ScreenTable.DisplayCount, kMaxDisplayChoices);
    // Without displays the group exists but stays empty, and the page offers no choice.
    if (g_ScreenTable.DisplayCount <= 0)
        return;

    // The id is the choice's entry in g_ScreenTable, so it can go to the mapping widget unchanged.
    const auto addChoice = [this](const QString& text, int id) {
        auto* button = new QRadioButton(text, m_pWindow);
        button->setStyleSheet(QString::fromLatin1(kGuideRadioStyle));
        m_Form.ScreenRadioLayOut->addWidget(button);
        m_pScreenGroup->addButton(button, id);
        return button;
    };
    // Checked before the signal is connected below, so the initial choice doesn't reach
    // on_ScreenRadioBtnToggled.
    addChoice(GuideText("Guide.AllDisplay"), 0)->setChecked(true);
    const QString display = GuideText("Guide.Display");
    for (int i = 1; i <= count; ++i)
        addChoice(display + QStringLiteral(" %1").arg(i), i);
    connect(m_pScreenGroup, &QButtonGroup::idToggled, this, &GuidePages::on_ScreenRadioBtnToggled);
}

void GuidePages::AddRemoteOrientationButtons(QButtonGroup* group)
{
    // The ids are the rotation plus one: right 1, top 2, left 3, bottom 4.
    group->addButton(m_Form.Tab3radioButton1, 1);
    group->addButton(m_Form.Tab3radioButton2, 2);
    group->addButton(m_Form.Tab3radioButton3, 3);
    group->addButton(m_Form.Tab3radioButton4, 4);
    connect(group, &QButtonGroup::idToggled, this, &GuidePages::on_RemoteRadioBtnToggled);
}

void GuidePages::on_ScreenRadioBtnToggled(int num, bool flag)
{
    // One change toggles two buttons, the old one off and the new one on; only the latter counts.
    if (flag)
        m_Form.widget_mapping->SetScreenIndex(num);
}

void GuidePages::on_RemoteRadioBtnToggled(int num, bool flag)
{
    if (!flag)
        return;
    // The left button, id 3, gives rotation 2 and the picture label_Tab3_2.png.
    const int rotation = num - 1;
    // Keeps an id outside 1 to 4 from naming a picture or reaching the records.
    if (rotation < 0 || rotation > 3)
        return;
    m_Form.label_Tab3->setPixmap(QPixmap(QStringLiteral(":/image/Res/label_Tab3_%1.png").arg(rotation)));
    // Slots may be empty and a tablet may have no record yet. Every remote of every tablet gets
    // the same rotation, and only the records in memory change here.
    for (CTablet* tablet : g_tablets) {
        if (!tablet || !tablet->m_pXmlData)
            continue;
        for (const auto& remote : tablet->m_pXmlData->RemoteList) {
            remote->Rotation = std::int16_t(rotation);
            qDebug() << "nOrientation" << rotation;
        }
    }
}

} // namespace guide
