// The pages of the form built when first shown or first needed (Ui_MainWindow::Page): the two
// pen pages, the radial menu page and the preferences page. Each gets, when built, what the
// window's start gave it when every page was built with the window: its connections, first
// states and language texts in the order the start made them, then the state kept for it while
// it was not built. A page built after the window was shown is polished at once, as the
// window's show polished every page: what the window changes on it afterwards (texts that size
// their buttons, for one) then meets the same fonts.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "ui/mapping/ColorModeCommands.h"
#include "ui/remote/NumberCombox.h"
#include "ui/widgets/VegaSettingQSlider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextEdit>

#include <utility>

namespace {

// NumberCombox menu type of the radial menu's slots.
constexpr int kRadialMenuType = 6;

// The page's widgets polished now when the window already is (it was shown).
void PolishLikeWindow(QWidget* window, std::initializer_list<QWidget*> pages)
{
    if (!window->testAttribute(Qt::WA_WState_Polished))
        return;
    for (QWidget* page : pages) {
        const QList<QWidget*> children = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children)
            child->ensurePolished();
    }
}

} // namespace

void MainWindow::OnFormPageBuilt(int page)
{
    switch (Ui_MainWindow::Page(page)) {
    case Ui_MainWindow::Page::Pens:
        InitPenPages();
        PolishLikeWindow(this, {ui->tab_largepen, ui->tab_thinpen});
        ShowPendingPenPages();
        break;
    case Ui_MainWindow::Page::Radial:
        InitRadialPage();
        PolishLikeWindow(this, {ui->tab_RadialMenu});
        // The choosers show the sectors of the device current now.
        ShowRadialSectors();
        break;
    case Ui_MainWindow::Page::Preferences:
        InitPreferencesPage();
        PolishLikeWindow(this, {ui->tab_preferences});
        ShowPendingPreferences();
        break;
    }
}

void MainWindow::InitPenPages()
{
    InitPenKeyCombox();
    connect(ui->pushButton_editApp_LargePen, &QPushButton::clicked, this, &MainWindow::onEditApplicationButtonClicked);
    connect(ui->pushButton_editApp_ThinPen, &QPushButton::clicked, this, &MainWindow::onEditApplicationButtonClicked);
    MoveEditAppButton();
    SetPenPagesTexts();
    // Hidden at start; shown for any application but the catch-all entry once one is chosen.
    ui->pushButton_editApp_LargePen->hide();
    ui->pushButton_editApp_ThinPen->hide();
    if (m_bEditAppButtonsShown) {
        ui->pushButton_editApp_LargePen->show();
        ui->pushButton_editApp_ThinPen->show();
    }
}

void MainWindow::InitRadialPage()
{
    ui->RMCustomTabButtonB->hide();
    ui->RMCustomTabButtonC->hide();
    ui->CustomTabButtonOption->hide();
    NumberCombox* const radial[kRadialComboCount] = {ui->RadialCMB1, ui->RadialCMB2, ui->RadialCMB3, ui->RadialCMB4,
                                                     ui->RadialCMB5, ui->RadialCMB6, ui->RadialCMB7, ui->RadialCMB8};
    for (int i = 0; i < kRadialComboCount; ++i) {
        m_RadialCombos[i] = radial[i];
        radial[i]->SetNumber(i + 1);
        radial[i]->SetMenuType(kRadialMenuType);
        connect(radial[i], &NumberCombox::NumberComboxChange, this, &MainWindow::OnRadialNumberComboxChange);
        connect(this, &MainWindow::PenTabletChange, radial[i], &NumberCombox::OnHideDialog);
    }
    if (m_pHomeItem)
        ui->RMCustomTabButtonA->setToolTip(m_pHomeItem->text());
    SetRadialPageTexts();
}

void MainWindow::InitPreferencesPage()
{
    InitPreferenceUI();
    SetPreferencesTexts();
    ShowDisplaysOnPage();
    connect(ui->VegaBrightSlider, &VegaSettingQSlider::QSliderValueChanged, this,
            &MainWindow::on_VegaBrightQSliderValueChanged);
    connect(ui->VegaContrastSlider, &VegaSettingQSlider::QSliderValueChanged, this,
            &MainWindow::on_VegaContrastQSliderValueChanged);
    // Colour-mode apply buttons.
    m_pColorModeGroup = new QButtonGroup(this);
    const std::pair<QPushButton*, int> applyButtons[] = {
        {ui->RgbAppliedBtn1, 1}, {ui->RgbAppliedBtn2, 2},  {ui->RgbAppliedBtn3, 3},
        {ui->RgbAppliedBtn4, 4}, {ui->RgbAppliedBtn5, 5},  {ui->RgbAppliedBtn7, 9},
        {ui->RgbAppliedBtn9, 7}, {ui->RgbAppliedBtn10, 8}, {ui->RgbAppliedBtn11, 11}};
    for (const auto& [button, id] : applyButtons)
        m_pColorModeGroup->addButton(button, id);
    connect(m_pColorModeGroup, &QButtonGroup::idClicked, this, &MainWindow::RgbAppliedBtnMessage);
    ui->PreferColorListView->setFocusPolicy(Qt::NoFocus);
}

// What the device's arrival and the application chosen gave the pen pages while they were not
// built: the same refreshes, now on their widgets.
void MainWindow::ShowPendingPenPages()
{
    const PenPagesPending pending = std::exchange(m_PenPagesPending, {});
    if (pending.pictures)
        ShowPenPictures(*pending.pictures);
    if (pending.deviceTabs)
        UpdatePenTabletTabs();
    if (pending.keys)
        ShowPenPageKeys();
    if (pending.appName)
        ShowCurrentAppName(m_curAppDisplayName);
}

// What the preferences page was given while it was not built, in the order it came: the page
// of the stack and the states the window kept, the refresh from the current device, then the
// pen display's replies.
void MainWindow::ShowPendingPreferences()
{
    PreferencesShown shown = std::exchange(m_PreferencesShown, {});
    m_PreferencesShown.tabletKeysDisabled = shown.tabletKeysDisabled;
    if (shown.displayPage)
        ui->stackedWidget->setCurrentWidget(*shown.displayPage ? ui->DisplayPage : ui->TabletPage);
    {
        const QSignalBlocker blocker(ui->DisableTabletBtn);
        ui->DisableTabletBtn->setChecked(shown.tabletKeysDisabled);
    }
    if (shown.recalibrateEnabled)
        ui->RecalibrateBtn->setEnabled(*shown.recalibrateEnabled);
    if (shown.refreshPending)
        ShowPreferencePage();
    if (shown.brightness)
        ShowDisplayLevel(shown.brightness, &Ui_MainWindow::VegaBrightSlider, *shown.brightness);
    if (shown.contrast)
        ShowDisplayLevel(shown.contrast, &Ui_MainWindow::VegaContrastSlider, *shown.contrast);
    if (shown.wakeWithPen) {
        const QSignalBlocker blocker(ui->PreferWakeWithPenCheckBox);
        ui->PreferWakeWithPenCheckBox->setChecked(*shown.wakeWithPen);
    }
    if (shown.appliedColorRow) {
        for (int row = 0; row < ColorModeCommands::kListRowCount; ++row) {
            if (QPushButton* marker = AppliedColorMarker(row))
                marker->setVisible(row == *shown.appliedColorRow);
        }
    }
    if (shown.calibration1Note)
        ui->RgbLabelCustomtextEdit9->setPlainText(*shown.calibration1Note);
    if (shown.calibration2Note)
        ui->RgbLabelCustomtextEdit10->setPlainText(*shown.calibration2Note);
    if (shown.colorListRow)
        ui->PreferColorListView->setCurrentRow(*shown.colorListRow);
}
