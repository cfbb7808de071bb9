// The preference pages: the page chosen in the device list, its refresh from the device's
// record, RESTORE and Reset Display, Disable Buttons, the pen tablet's sleep time, the pen
// display's quick brightness, contrast and wake-with-pen, and the handedness toggle.
//
// Every slider and box acts on m_pCurTablet only while it is still in its slot and has a
// settings record (HeldPreferenceRecord, under g_TabletsMutex); the record's fields are written
// under that lock, the mapping fields (TabletPannelId, Orientation) under g_MappingMutex too.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DisplayState.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/TabletSlots.h"
#include "platform/Registry.h"
#include "records/RecordText.h"
#include "records/SubDevice.h"
#include "records/TabletRecords.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/mapping/MappingModel.h"
#include "ui/mapping/PreferencesMapping.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/VegaSettingQSlider.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QDialog>
#include <QListWidget>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <mutex>

namespace {

using PreferenceLock = std::lock_guard<std::recursive_mutex>;

// The sleep slider: positions 1-4 are steps of 30 minutes, position 5 is "Never" (0).
constexpr int kPrefSleepNeverPosition = 5;
constexpr int kPrefSleepStepMinutes = 30;
constexpr int kPrefSleepLongestSteps = 4;

// The pen display's commands (p1 = apply) and their second byte.
constexpr quint8 kPrefDisplayApply = 1;
// The second byte names the setting and the fifth carries its value: brightness 75 goes out as 1,
// 3, 0, 0, 75, 0. Reset leaves the remaining bytes at zero.
constexpr quint8 kPrefDisplayBrightness = 3;
constexpr quint8 kPrefDisplayContrast = 4;
constexpr quint8 kPrefDisplayWakeWithPen = 5;
constexpr quint8 kPrefDisplayReset = 7;
constexpr quint8 kPrefWakeWithPenKind = 2;
// Off is the value 2 and not 0, so the check state can't be passed through as it is.
constexpr qint8 kPrefWakeWithPenOnValue = 1;
constexpr qint8 kPrefWakeWithPenOffValue = 2;
constexpr int kPrefDisplayLevelMax = 100;

// The pen display's defaults.
constexpr int kPrefDefaultContrast = 50;
constexpr int kPrefDefaultBrightness = 75;
constexpr qint16 kPrefPanelHalfArea = 1;         // type 48: 50 % of the panel
constexpr qint16 kPrefPanelThreeQuarterArea = 2; // type 50: 75 % of the panel

// Disable Buttons as stored: a pen tablet stores 1, a pen display the check state (2).
constexpr qint16 kPrefDisableKeysOn = 1;

// The page stack: display page for pen displays, tablet page otherwise.
constexpr int kPrefDciP3Row = 3;
// Type 50's line sits 25 pixels higher (205 against 230); the colour list hides the kPrefDciP3Row
// row for that type.
const QRect kPrefColourLineType48(125, 230, 120, 1);
const QRect kPrefColourLineType50(125, 205, 120, 1);
const QString kPrefNameStyleType48 = QStringLiteral("font-size: 26px;color: #f2f2f2;font-weight: bold;");
const QString kPrefNameStyleType50 = QStringLiteral("font-size: 26px;color: #000000;font-weight: bold;");
const QString kPrefHeaderType48 = QStringLiteral(
    "border:0px;background:transparent;image:url(:/image/Res/VegaDeviceSettingPicture.png);");
const QString kPrefHeaderType50 = QStringLiteral(
    "border:0px;background:transparent;image:url(:/image/Res/VegaDeviceSettingPicture_RZ.png);");

// The Reset Display tabs.
constexpr int kPrefQuickActionsTab = 0;
constexpr int kPrefColorSettingsTab = 1;
constexpr int kPrefDisplayControlsTab = 2;
constexpr int kPrefAdobeRgbMode = 1;

constexpr quint8 kPreferenceLowLagOn = 1;

const char* const kPrefMenuAlignmentKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
const char* const kPrefMenuAlignmentValue = "MenuDropAlignment";

// Levels are cast to qint8 for the command, so the clamp has to come before the cast: 130 becomes
// 100, while the bare cast would turn it into -126.
int PreferenceLevel(int value)
{
    return std::clamp(value, 0, kPrefDisplayLevelMax);
}

// The mapping defaults written into the device's record: the page resets the device it is
// bound to. Another device is bound for the reset, and the page then goes back to the device
// it showed (or to none).
void ResetMappingOf(PreferencesMapping& page, CTablet* tablet)
{
    // Read before anything is rebound, because this device, which may be null, has to be put back
    // at the end.
    CTablet* shown = page.GetTablet();
    if (shown == tablet) {
        page.ResetMapping();
        return;
    }
    // The flag is true just for the device being reset. Going back passes false, as
    // ShowPreferencePage does when it merely displays a device.
    page.SetTablet(tablet, true);
    page.SetTablet(shown, false);
}

} // namespace

// Takes no lock itself: callers hold g_TabletsMutex before the call and for as long as they use
// the pointer. Null means the current device has left its slot or has no settings record, and the
// handlers then do nothing.
TABLETXMLDATA* MainWindow::HeldPreferenceRecord() const
{
    CTablet* tablet = HeldCurrentTablet();
    return tablet ? tablet->GetTabletXmlData() : nullptr;
}

// Inverse of the conversion in on_SleepTimeSlider_valueChanged: position 4 stores 120, and 120 /
// 30 gives 4 again; "Never" stores 0, and 0 gives position 5 again. The integer division also
// sends 29 to 0 steps, hence "Never".
int MainWindow::SleepSliderPosition(int minutes)
{
    // The step at or below the reported time: 45 minutes shows 30, 100 shows 90. Less than one
    // step (off), or beyond the longest, shows "Never".
    const int steps = minutes / kPrefSleepStepMinutes;
    if (steps <= 0 || steps > kPrefSleepLongestSteps)
        return kPrefSleepNeverPosition;
    return steps;
}

// Makes the chosen page's device current and then refreshes all that depends on it.
// SetCurrentTablet must come before the refresh calls, since they find their device through
// m_pCurTablet. Widgets are touched only when the page is built; otherwise the choice of stack
// page is kept in m_PreferencesShown.
void MainWindow::onSelectpreferenceItem(int deviceType, int pageIndex)
{
    const bool display = DeviceType::isPenDisplay(deviceType);
    const bool built = ui->isBuilt(Ui_MainWindow::Page::Preferences);
    if (built)
        ui->stackedWidget->setCurrentWidget(display ? ui->DisplayPage : ui->TabletPage);
    else
        m_PreferencesShown.displayPage = display;
    // pageIndex counts from 1, the list from 0: with three pages, 1 to 3 are valid and 3 selects
    // element 2. The pen tab buttons, in contrast, pass an index counted from 0.
    if (pageIndex >= 1 && pageIndex <= m_PentabletWidgetList.size()) {
        CTablet* tablet = m_PentabletWidgetList.at(pageIndex - 1)->GetTablet();
        SetCurrentTablet(tablet);
        bool displayWithRoot = false;
        int penOffset = 0;
        {
            PreferenceLock lock(g_TabletsMutex);
            CTablet* held = HeldCurrentTablet();
            // The root and the record are tested apart: a pen display that has its root but no
            // record still gets its screen area shown, with penOffset left at 0.
            displayWithRoot = held && held->m_pXmlData && DeviceType::isPenDisplay(held->m_DeviceAttributes.TabletType);
            if (const TABLETXMLDATA* data = held ? held->GetTabletXmlData() : nullptr)
                penOffset = data->PenOffSet;
        }
        // Unbuilt, the page takes the area and the offset box from the refresh below.
        if (displayWithRoot) {
            if (built)
                UpdateVirtualControlArea();
            ShowScreenSelectArea(m_pCurTablet);
            if (built) {
                // The box is set from the record here, so its change must not come back as if the
                // user had clicked it.
                const QSignalBlocker blocker(ui->PreferDisBtnCuriffset);
                ui->PreferDisBtnCuriffset->setChecked(penOffset != 0);
            }
        }
        UpdatePreferencePage();
        UpdatePenPage();
    } else {
        qWarning() << "preference page" << pageIndex << "of" << m_PentabletWidgetList.size() << "pages: no device";
    }
    // Runs for an index without a device too, so the pen tab buttons are rebuilt in either case.
    UpdatePenTabletTabs();
}

// Works in two halves. The device's side (screen mapping, Disable Buttons, orientation) is brought
// up to date whether or not the page exists; the widgets follow through ShowPreferencePage, or
// later by way of refreshPending. A current device that has left its slot ends the refresh before
// either half.
void MainWindow::UpdatePreferencePage()
{
    if (!m_pCurTablet)
        return;
    int type = 0;
    bool hasRecord = false;
    qint16 disableKeys = 0;
    QString key;
    {
        PreferenceLock lock(g_TabletsMutex);
        CTablet* tablet = HeldCurrentTablet();
        if (!tablet)
            return;
        // What is needed later is copied out, so that neither the record pointer nor the lock is
        // kept across the calls below, which may save the record or change widgets.
        type = tablet->m_DeviceAttributes.TabletType;
        if (const TABLETXMLDATA* data = tablet->GetTabletXmlData()) {
            hasRecord = true;
            disableKeys = data->DisableQuickKey;
            key = RecordText(data->key);
        }
    }
    // The device's side first: its last screen mapping, Disable Buttons stored as shown, the
    // panel's orientation.
    if (DeviceType::isPenTablet(type) || type == DeviceType::Receiver) {
        m_pCurTablet->LoadLastScreenMapping(key);
        if (hasRecord)
            ShowTabletKeysDisabled(disableKeys != 0);
    } else if (DeviceType::isPenDisplay(type) && hasRecord) {
        UpdateDisplaySwitchCheckBoxes();
        // The panel's orientation follows its monitor, half a turn in low-lag mode. While no
        // monitor is known as the pen display's, the stored orientation stays.
        const bool lowLag = m_pCurTablet->DisplayState().LowLag == kPreferenceLowLagOn;
        // g_TabletsMutex is taken first and g_MappingMutex second, the same order as in
        // ShowPreferencePage and SetPreferencePanel. Reversing it in one place could deadlock two
        // threads.
        PreferenceLock lock(g_TabletsMutex);
        QMutexLocker mapping(&g_MappingMutex);
        // The record is looked up again because the lock was released after the first read and the
        // device may have left its slot since. The new orientation has to be stored before
        // ShowPreferencePage, which reads it back for the comboBox_DisplaySwitch selection.
        TABLETXMLDATA* data = HeldPreferenceRecord();
        if (data && g_DisplayTable[0].PenDisplayIndex > 0)
            data->Orientation = qint16(MappingModel::PenDisplayOrientation(g_DisplayTable[0].DisplayOrientation, lowLag));
    }
    if (ui->isBuilt(Ui_MainWindow::Page::Preferences))
        ShowPreferencePage();
    else
        m_PreferencesShown.refreshPending = true;

    // The first pen display's work area and switching overlays, in whichever slot it is.
    CTablet* firstDisplay = nullptr;
    {
        // Found by slot and not through m_pCurTablet, so the pen display's work area is refreshed
        // even while a pen tablet is the current device.
        PreferenceLock lock(g_TabletsMutex);
        firstDisplay = TabletSlots::at(TabletSlots::firstPenDisplay());
    }
    if (firstDisplay) {
        firstDisplay->UpdateWorkArea();
        ShowScreenSelectArea(firstDisplay);
    }
}

// Fills the built page from the current device: the values are copied under the locks first, then
// the widgets are set without them. Boxes and sliders that have handlers are set with their
// signals blocked, since a refresh must not store or send what it has just read.
void MainWindow::ShowPreferencePage()
{
    m_PreferencesShown.refreshPending = false;
    int type = 0;
    bool hasRecord = false;
    qint16 disableKeys = 0;
    // -1 stands for "no time known": without a record, or with a negative stored time, the sleep
    // slider keeps its position.
    qint16 sleepTime = -1;
    qint16 penOffset = 0;
    qint16 rotateDisable = 0;
    int orientation = 0;
    QString name;
    bool noStrings = false;
    {
        PreferenceLock lock(g_TabletsMutex);
        CTablet* tablet = HeldCurrentTablet();
        if (!tablet)
            return;
        type = tablet->m_DeviceAttributes.TabletType;
        noStrings = tablet->m_bNoDescriptor != 0;
        if (const TABLETXMLDATA* data = tablet->GetTabletXmlData()) {
            hasRecord = true;
            disableKeys = data->DisableQuickKey;
            sleepTime = data->SleepTime;
            penOffset = data->PenOffSet;
            rotateDisable = data->RotateDisableKey;
            name = RecordText(data->name);
            QMutexLocker mapping(&g_MappingMutex);
            orientation = data->Orientation;
        }
    }
    if (DeviceType::isPenTablet(type) || type == DeviceType::Receiver) {
        // This method runs on each refresh, and a second connect would make OnHideDialog run twice
        // per signal. The flag keeps it to one connection for the window.
        if (!m_bMappingHideConnected) {
            connect(this, &MainWindow::PenTabletChange, ui->widget_mapping, &PreferencesMapping::OnHideDialog);
            m_bMappingHideConnected = true;
        }
        ui->widget_mapping->SetTablet(m_pCurTablet, false);
        if (hasRecord && sleepTime >= 0)
            UpdatePentabletSleepTimeForUI(sleepTime);
    } else if (DeviceType::isPenDisplay(type)) {
        const bool type50 = type == DeviceType::Display16;
        if (hasRecord) {
            // Type 50 has no Disable Buttons box, wake-with-pen row, display switch or DCI P3 row
            // on its page, so these are hidden and its stored Disable Buttons value is not shown.
            ui->PrereferDisplayDisableBtnWidget->setVisible(!type50);
            if (!type50) {
                const QSignalBlocker blocker(ui->PreferDisBtnCheckBox);
                ui->PreferDisBtnCheckBox->setChecked(disableKeys != 0);
            }
            {
                const QSignalBlocker blocker(ui->PreferDisBtnCuriffset);
                ui->PreferDisBtnCuriffset->setChecked(penOffset != 0);
            }
            UpdateVirtualControlArea();
            ui->PreferColorListView->setRowHidden(kPrefDciP3Row, type50);
            UpdateColorModeTexts(type);
            ui->PreferDispColLine->setGeometry(type50 ? kPrefColourLineType50 : kPrefColourLineType48);
            ui->PreferWakeWithPenLabelWidget->setVisible(!type50);
            ui->DisplayNameLabel->setText(name);
            {
                const QSignalBlocker blocker(ui->DisplaySwitchControl);
                ui->DisplaySwitchControl->setChecked(rotateDisable != 0);
            }
            ui->DisplaySwitchWidget->setVisible(!type50);
            {
                const QSignalBlocker blocker(ui->comboBox_DisplaySwitch);
                // An orientation outside the combo box's entries leaves the selection as it was;
                // setting -1, for instance, would clear it.
                if (orientation >= 0 && orientation < ui->comboBox_DisplaySwitch->count())
                    ui->comboBox_DisplaySwitch->setCurrentIndex(orientation);
            }
        }
        // From here on the look depends on the type and the descriptor alone, so it is applied
        // even when the device has no record.
        ui->VegaDeviceSettingPicture->setStyleSheet(type50 ? kPrefHeaderType50 : kPrefHeaderType48);
        ui->DisplayNameLabel->setStyleSheet(type50 ? kPrefNameStyleType50 : kPrefNameStyleType48);
        // Without readable descriptor strings the device-side controls are off, with notes why.
        for (QWidget* control : {static_cast<QWidget*>(ui->VegaBrightSlider), static_cast<QWidget*>(ui->VegaContrastSlider),
                                 ui->PreferWakeWithPenLabelWidget, ui->Tab2MainWidget, ui->DisplayCtrolsWidget})
            control->setEnabled(!noStrings);
        // These buttons carry the notes, so their visibility is the opposite of the controls'
        // enabled state.
        for (TipsToolButton* button : {ui->PreferTipsButton4, ui->PreferTipsButton5, ui->PreferTipsButton6})
            button->setVisible(noStrings);
        if (noStrings)
            ui->PreferTipsButton4->move(ui->VegaBrightSlider->x() + ui->VegaBrightSlider->GetTipsButtonX(),
                                        ui->PreferTipsButton4->y());
        // The slider's own tips button gives way to PreferTipsButton4, which was moved to the same
        // horizontal place, so just one of the two is seen.
        ui->VegaBrightSlider->SetTipsButtonVisible(!noStrings);
    }
}

// Brings Disable Buttons to the given state and lets the usual handler store it. With the page
// built the check box does this by its signal; without it, m_PreferencesShown.tabletKeysDisabled
// plays the part of the box.
void MainWindow::ShowTabletKeysDisabled(bool disabled)
{
    if (ui->isBuilt(Ui_MainWindow::Page::Preferences)) {
        // Signals flow: a changed state stores the value again and saves.
        ui->DisableTabletBtn->setChecked(disabled);
        return;
    }
    // A check box emits nothing when its state stays the same; this early return gives the unbuilt
    // page the same behaviour and spares a save.
    if (m_PreferencesShown.tabletKeysDisabled == disabled)
        return;
    m_PreferencesShown.tabletKeysDisabled = disabled;
    // Called directly, as there is no box to emit. Qt::Checked is 2, which the handler stores as
    // 1.
    on_DisableTabletBtn_stateChanged(disabled ? Qt::Checked : Qt::Unchecked);
}

// Asks in a modal dialog and returns true only when it is accepted. exec() keeps handling events,
// so the device can change or leave meanwhile: PenTabletChange, and with closeOnRemoval HideDialog
// as well, then rejects the dialog and the answer is false. Callers therefore read the current
// device after this returns, not before.
bool MainWindow::AskPreferenceReset(bool closeOnRemoval)
{
    ApplyToAllAPP box(this);
    box.SetTipsType(ApplyToAllAPP::ResetNamed, m_pPreferencesItem ? m_pPreferencesItem->text() : QString());
    connect(this, &MainWindow::PenTabletChange, &box, &QDialog::reject);
    if (closeOnRemoval)
        connect(this, &MainWindow::HideDialog, &box, &QDialog::reject);
    box.MoveToParentCenter();
    return box.exec() == QDialog::Accepted;
}

void MainWindow::on_PreferenceRestoreBtn_clicked()
{
    if (AskPreferenceReset(true))
        RestorePreferenceDefaults(m_pCurTablet);
}

// Stores the panel id under both locks and recalculates the work area after they are released; the
// id must be in the record before UpdateWorkArea runs. Without a record nothing is recalculated.
void MainWindow::SetPreferencePanel(CTablet* tablet, qint16 panelId)
{
    {
        PreferenceLock lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet->GetTabletXmlData();
        if (!data)
            return;
        QMutexLocker mapping(&g_MappingMutex);
        data->TabletPannelId = panelId;
    }
    tablet->UpdateWorkArea();
}

// The record is cleared for whichever device is passed, and the box is unticked with its signals
// blocked, since the value is already stored.
void MainWindow::ClearRotateDisableKey(CTablet* tablet)
{
    {
        PreferenceLock lock(g_TabletsMutex);
        if (TABLETXMLDATA* data = tablet->GetTabletXmlData())
            data->RotateDisableKey = 0;
    }
    // The box shows the device on the page only.
    if (tablet != m_pCurTablet)
        return;
    const QSignalBlocker blocker(ui->preferences()->DisplaySwitchControl);
    ui->preferences()->DisplaySwitchControl->setChecked(false);
}

void MainWindow::RestorePreferenceDefaults(CTablet* tablet)
{
    // Each step writes and sends to this device; the page's boxes and sliders follow only when
    // it is the device on the page (Reset All to Default restores every device in turn).
    QList<SUBDEVICE> subDevices;
    bool shown = false;
    {
        PreferenceLock lock(g_TabletsMutex);
        if (!TabletSlots::holds(tablet))
            return;
        // The loop runs on a copy of the list, because its steps take and release the lock several
        // times and the device's own list could change in between.
        subDevices = tablet->m_SubDevices;
        shown = tablet == HeldCurrentTablet();
    }
    for (const SUBDEVICE& sub : std::as_const(subDevices)) {
        if (DeviceType::isPenTablet(sub.Type)) {
            // The save lock is on while the mapping, Disable Buttons and the sleep time change,
            // and is released before the single SavePreferenceConfig at the end. An early exit
            // added in between would have to release it too.
            tablet->SetSaveLock(true);
            ResetMappingOf(*ui->preferences()->widget_mapping, tablet);
            SUBDEVICE target{};
            bool found = false;
            {
                PreferenceLock lock(g_TabletsMutex);
                if (TABLETXMLDATA* data = tablet->GetTabletXmlData()) {
                    data->DisableQuickKey = 0;
                    // FindSubDevice fills target with the sub-device that matches the record's
                    // key; its address is needed after the lock is gone. The sleep time is cleared
                    // only when there is such a sub-device to send it to, while Disable Buttons is
                    // cleared in any case.
                    found = tablet->FindSubDevice(&target, data->key) != 0;
                    if (found)
                        data->SleepTime = 0;
                }
            }
            if (shown) {
                // Without the blocker, unticking the box would run
                // on_DisableTabletBtn_stateChanged, which stores the value and saves again.
                const QSignalBlocker blocker(ui->preferences()->DisableTabletBtn);
                ui->preferences()->DisableTabletBtn->setChecked(false);
            }
            if (found) {
                // 0 minutes means "Never", the same value that slider position 5 stores.
                tablet->SetSleepTime(0, target.Address);
                if (shown) {
                    // Sent and stored above: the slider only shows it.
                    const QSignalBlocker blocker(ui->preferences()->SleepTimeSlider);
                    ui->preferences()->SleepTimeSlider->setValue(kPrefSleepNeverPosition);
                }
            }
            tablet->SetSaveLock(false);
            tablet->SavePreferenceConfig();
        } else if (DeviceType::isPenDisplay(sub.Type)) {
            {
                PreferenceLock lock(g_TabletsMutex);
                if (TABLETXMLDATA* data = tablet->GetTabletXmlData())
                    data->DisableQuickKey = 0;
            }
            // Contrast and brightness go to this device whatever the sliders stood at.
            SendPreferenceDisplayCommand(tablet, kPrefDisplayContrast, 0, qint8(kPrefDefaultContrast));
            SendPreferenceDisplayCommand(tablet, kPrefDisplayBrightness, 0, qint8(kPrefDefaultBrightness));
            if (shown) {
                const QSignalBlocker blocker(ui->preferences()->PreferDisBtnCheckBox);
                ui->preferences()->PreferDisBtnCheckBox->setChecked(false);
                // false here, where on_ResetDisplay_clicked passes true: both commands have
                // already gone to the device above, and the sliders just have to show the values.
                ui->preferences()->VegaContrastSlider->SetValue(kPrefDefaultContrast, false);
                ui->preferences()->VegaBrightSlider->SetValue(kPrefDefaultBrightness, false);
            }
            UpdateDisplaySwitchCheckBoxes();
            tablet->SendDisplayCommand(kPrefDisplayApply, kPrefDisplayReset, 0, 0, 0, 0);
            // Every monitor takes part in switching again, each change saved.
            if (m_pDisplaySwitchGroup)
                for (QAbstractButton* box : m_pDisplaySwitchGroup->buttons())
                    box->setChecked(true);
            // Type 50 gets panel id 2 (75 %), other pen displays 1 (50 %). The id is stored first,
            // so the two area updates after it run with the new value.
            SetPreferencePanel(tablet, sub.Type == DeviceType::Display16 ? kPrefPanelThreeQuarterArea : kPrefPanelHalfArea);
            UpdateVirtualControlArea();
            ShowVegaWorkAreaWidget(tablet);
            ClearRotateDisableKey(tablet);
            // Saved after the last change to the record, so the cleared RotateDisableKey and the
            // new panel id are included.
            tablet->SavePreferenceConfig();
            if (sub.Type == DeviceType::Display24)
                ApplyAppConfig(ui->widget_apps->GetCurItemName());
        }
    }
}

// Resets just the tab that is open, unlike RestorePreferenceDefaults, which covers them all for a
// given device. Each case looks the device up under the lock after the dialog has closed.
void MainWindow::on_ResetDisplay_clicked()
{
    if (!AskPreferenceReset(false))
        return;
    switch (ui->preferences()->PreferDisplayTabWidget->currentIndex()) {
    case kPrefQuickActionsTab: {
        CTablet* tablet = nullptr;
        {
            PreferenceLock lock(g_TabletsMutex);
            tablet = HeldCurrentTablet();
            // A device may be held without a record; then there is no value to clear, but the rest
            // of the tab is still reset.
            if (TABLETXMLDATA* data = HeldPreferenceRecord())
                data->DisableQuickKey = 0;
        }
        if (!tablet)
            return;
        {
            const QSignalBlocker blocker(ui->preferences()->PreferDisBtnCheckBox);
            ui->preferences()->PreferDisBtnCheckBox->setChecked(false);
        }
        // This case sends no brightness or contrast command of its own, so the sliders are set
        // with true, where RestorePreferenceDefaults sends the values itself and passes false.
        ui->preferences()->VegaContrastSlider->SetValue(kPrefDefaultContrast, true);
        ui->preferences()->VegaBrightSlider->SetValue(kPrefDefaultBrightness, true);
        // Signals are left on: a change from off to on reaches
        // on_PreferWakeWithPenCheckBox_stateChanged, which sends the command. A box already ticked
        // emits nothing.
        ui->preferences()->PreferWakeWithPenCheckBox->setChecked(true);
        UpdateDisplaySwitchCheckBoxes();
        tablet->SavePreferenceConfig();
        break;
    }
    case kPrefColorSettingsTab: {
        CTablet* tablet = nullptr;
        {
            PreferenceLock lock(g_TabletsMutex);
            tablet = HeldCurrentTablet();
        }
        // The reset command goes before the colour mode, so that mode 1 is the last setting the
        // device receives.
        if (tablet)
            tablet->SendDisplayCommand(kPrefDisplayApply, kPrefDisplayReset, 0, 0, 0, 0);
        ui->preferences()->PreferColorListView->setCurrentRow(0);
        ui->preferences()->PreferDisplayTabWidget2->setCurrentIndex(0);
        ApplyColorMode(tablet, kPrefAdobeRgbMode, true);
        break;
    }
    case kPrefDisplayControlsTab: {
        EnumDisplays(true);
        CTablet* tablet = nullptr;
        int type = 0;
        {
            PreferenceLock lock(g_TabletsMutex);
            tablet = HeldCurrentTablet();
            type = tablet ? tablet->m_DeviceAttributes.TabletType : 0;
        }
        if (!tablet)
            return;
        // The same choice as in RestorePreferenceDefaults, but by the device's own type and not by
        // that of a sub-device.
        SetPreferencePanel(tablet, type == DeviceType::Display16 ? kPrefPanelThreeQuarterArea : kPrefPanelHalfArea);
        UpdateVirtualControlArea();
        ShowScreenSelectArea(tablet);
        ui->preferences()->PreferDisBtnCuriffset->setChecked(false);
        // Also with signals on: if the toggle was off, its handler writes "0" as the menu
        // alignment.
        ui->preferences()->PreferDisBtnVirtualControl->setChecked(true);
        ClearRotateDisableKey(tablet);
        tablet->SavePreferenceConfig();
        break;
    }
    default:
        break;
    }
}

// Stores 1 for a partly or fully checked box and 0 otherwise. The pointer is taken while the
// record is known to be held, and saving waits until the lock is released. ShowTabletKeysDisabled
// calls this directly while the page is not built.
void MainWindow::on_DisableTabletBtn_stateChanged(int state)
{
    qDebug() << "on_DisableTabletBtn_stateChanged" << state;
    CTablet* tablet = nullptr;
    {
        PreferenceLock lock(g_TabletsMutex);
        TABLETXMLDATA* data = HeldPreferenceRecord();
        if (!data)
            return;
        data->DisableQuickKey = state >= 1 ? kPrefDisableKeysOn : 0;
        tablet = m_pCurTablet;
    }
    tablet->SavePreferenceConfig();
}

void MainWindow::on_PreferDisBtnCheckBox_stateChanged(int state)
{
    CTablet* tablet = nullptr;
    {
        PreferenceLock lock(g_TabletsMutex);
        TABLETXMLDATA* data = HeldPreferenceRecord();
        if (!data)
            return;
        // The raw check state is kept, so a ticked box stores 2 where a pen tablet stores 1.
        // Readers must test for non-zero, as ShowPreferencePage does, and not compare with 1.
        data->DisableQuickKey = qint16(state);
        tablet = m_pCurTablet;
    }
    tablet->SavePreferenceConfig();
}

// Turns the position into minutes, then stores and sends them: position 3 gives 90, position 5
// gives 0. The largest value, 4 * 30 = 120, fits the quint8 that SetSleepTime is given.
void MainWindow::on_SleepTimeSlider_valueChanged(int value)
{
    CTablet* tablet = nullptr;
    SUBDEVICE sub{};
    const int minutes = value == kPrefSleepNeverPosition ? 0 : value * kPrefSleepStepMinutes;
    {
        PreferenceLock lock(g_TabletsMutex);
        TABLETXMLDATA* data = HeldPreferenceRecord();
        // The order of the tests matters: a record that was found proves m_pCurTablet is still in
        // its slot, and only then is it dereferenced. If no sub-device matches the key, the time
        // is neither stored nor sent.
        if (!data || !m_pCurTablet->FindSubDevice(&sub, data->key))
            return;
        qDebug() << "on_SleepTimeSlider_valueChanged：" << minutes;
        qDebug() << "last sleep time:" << data->SleepTime;
        data->SleepTime = qint16(minutes);
        tablet = m_pCurTablet;
    }
    tablet->SetSleepTime(quint8(minutes), sub.Address);
}

// Shows a sleep time without changing the record or the device. When the current device is neither
// a pen tablet nor a receiver the call is ignored, as the slider belongs to the tablet page.
void MainWindow::UpdatePentabletSleepTimeForUI(int minutes)
{
    {
        PreferenceLock lock(g_TabletsMutex);
        CTablet* tablet = HeldCurrentTablet();
        const int type = tablet ? tablet->m_DeviceAttributes.TabletType : 0;
        if (!DeviceType::isPenTablet(type) && type != DeviceType::Receiver)
            return;
    }
    const int position = SleepSliderPosition(minutes);
    qDebug() << "UpdatePentabletSleepTimeForUI SleepTime：" << position;
    // Unbuilt, the page takes the record's sleep time when it is built.
    if (!ui->isBuilt(Ui_MainWindow::Page::Preferences)) {
        m_PreferencesShown.refreshPending = true;
        return;
    }
    // The blocker also protects the value: 45 minutes is shown at position 1, and the slider's
    // signal would send that back as 30.
    const QSignalBlocker blocker(ui->SleepTimeSlider);
    ui->SleepTimeSlider->setValue(position);
}

// The toggle is the reverse of the stored value: ticked writes "0", unticked "1". When the write
// fails the box goes back to its former state, with signals blocked so that this does not start a
// second write.
void MainWindow::on_PreferDisBtnVirtualControl_stateChanged(int state)
{
    const bool checked = state == Qt::Checked;
    if (!SetMenuDropAlignment(checked ? QStringLiteral("0") : QStringLiteral("1"))) {
        // The system's alignment did not change: neither does the toggle.
        const QSignalBlocker blocker(ui->preferences()->PreferDisBtnVirtualControl);
        ui->preferences()->PreferDisBtnVirtualControl->setChecked(!checked);
    }
}

bool MainWindow::SetMenuDropAlignment(QString value)
{
    const platform::RegStatus status = platform::Registry::writeString(
        platform::RegHive::CurrentUser, kPrefMenuAlignmentKey, kPrefMenuAlignmentValue, value.toStdString(),
        platform::RegView::Force64);
    if (status != platform::RegStatus::Ok) {
        qDebug() << "SetMenuDropAlignment: writing" << kPrefMenuAlignmentValue << "failed, error" << int(status);
        return false;
    }
    // Updated only after a successful write, so after a failure the member keeps its previous
    // value.
    m_bMenuDropAlignment = value == QLatin1String("1");
    return true;
}

// Sends one display setting to the given device; the fourth and sixth arguments stay 0. The device
// is checked under the lock, but the command goes out after its release, so a send does not hold
// up other users of the tablets.
void MainWindow::SendPreferenceDisplayCommand(CTablet* tablet, quint8 p2, quint8 p3, qint8 p5)
{
    {
        PreferenceLock lock(g_TabletsMutex);
        // holds compares the slot before the pointer is followed, because the device may already
        // have been removed. Swapping the two tests would dereference it first.
        if (!TabletSlots::holds(tablet) || !tablet->GetTabletXmlData())
            return;
    }
    tablet->SendDisplayCommand(kPrefDisplayApply, p2, p3, 0, p5, 0);
}

// Brightness 75 goes out as SendDisplayCommand(1, 3, 0, 0, 75, 0). Values outside 0 to 100 are
// clamped first.
void MainWindow::on_VegaBrightQSliderValueChanged(int value)
{
    SendPreferenceDisplayCommand(m_pCurTablet, kPrefDisplayBrightness, 0, qint8(PreferenceLevel(value)));
}

// The same path with second byte 4: contrast 50 becomes SendDisplayCommand(1, 4, 0, 0, 50, 0).
void MainWindow::on_VegaContrastQSliderValueChanged(int value)
{
    SendPreferenceDisplayCommand(m_pCurTablet, kPrefDisplayContrast, 0, qint8(PreferenceLevel(value)));
}

// Ticked sends 1, 5, 2, 0, 1, 0 and unticked 1, 5, 2, 0, 2, 0. The setting goes to the device
// alone; no field of the record is written here.
void MainWindow::on_PreferWakeWithPenCheckBox_stateChanged(int state)
{
    SendPreferenceDisplayCommand(m_pCurTablet, kPrefDisplayWakeWithPen, kPrefWakeWithPenKind,
                                 state != 0 ? kPrefWakeWithPenOnValue : kPrefWakeWithPenOffValue);
}
