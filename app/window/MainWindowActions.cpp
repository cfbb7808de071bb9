// The settings window's side of the engine's window-level messages (PostActionMsg of
// DataAction and of each CTablet, queued to the GUI thread): precision mode, next screen,
// showing the window or the pressure page, the radial menu, Disable Ink, the pen-display
// toggle, the display-switch entry, battery and sleep time, and the pen display's replies.
// Also the next screen of a device, the pen display's turn and the precision area.

#include "app/window/MainWindow.h"

#include "app/window/JingXiMode.h"
#include "app/window/PenDataRoute.h"
#include "app/window/WindowPlacement.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/widgets/BatteryWidget.h"
#include "ui/widgets/MenuCombox.h"
#include "ui/widgets/VegaSettingQSlider.h"
#include "engine/action/ActionCode.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DisplayState.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "engine/devices/WorkAreaPreset.h"
#include "platform/Clock.h"
#include "platform/DisplayDevices.h"
#include "records/RecordText.h"
#include "ui/mapping/MappingModel.h"
#include "ui/pen/PentabletWidget.h"

#include <QCheckBox>
#include <QDebug>
#include <QGuiApplication>
#include <QListWidget>
#include <QMutexLocker>
#include <QSignalBlocker>

#include <mutex>

namespace {

using ActionTabletsLock = std::lock_guard<std::recursive_mutex>;

constexpr int kAllDevices = 1;          // data of message 402: every device, not the slot's
constexpr int kDisplaySwitchEntries = 4; // entries message 412 steps through
constexpr int kDisableInkPages = 5;     // device pages message 408 reaches
constexpr int kLastSwitchRecord = 10;   // the highest screen a pen display is switched to
constexpr int kOrientations = 4;
constexpr int kHalfTurn = 2;            // 180 degrees in orientation steps
constexpr int kMinMonitorIdLength = 4;  // a shorter pen-display id matches no monitor
constexpr std::uint32_t kDisplayChangeSettleMs = 50;
constexpr int kLowLagOn = 1;
constexpr int kWakeWithPenOn = 1;

CTablet* TabletInSlot(int slot)
{
    ActionTabletsLock lock(g_TabletsMutex);
    return TabletSlots::at(slot);
}

bool SlotHasTabletRecord(int slot)
{
    ActionTabletsLock lock(g_TabletsMutex);
    const CTablet* tablet = TabletSlots::at(slot);
    return tablet && tablet->GetTabletXmlData();
}

// The pen display's next screen after current among the screens 0..g_ScreenCount (at most
// kLastSwitchRecord) that take part in display switching, skipping its own monitor; current
// itself when none does. The search starts after current (at the first monitor for an id above
// kLastSwitchRecord, at the desktop past the last screen) and visits each screen once.
// Call with g_MappingMutex held.
int NextPenDisplayScreen(int current, int penDisplay)
{
    const int last = qMin(g_ScreenCount, kLastSwitchRecord);
    int candidate = current > kLastSwitchRecord ? 1 : current + 1;
    if (candidate < 0 || candidate > last)
        candidate = 0;
    for (int step = 0; step <= last && candidate != current; ++step) {
        if (DisplayRecordSwitches(candidate) && candidate != penDisplay)
            return candidate;
        candidate = candidate + 1 > last ? 0 : candidate + 1;
    }
    return current;
}

// Visits the tablet settings of every occupied slot. Call with g_TabletsMutex and
// g_MappingMutex held.
template <class Visit>
void ForEachTabletRecordLocked(Visit visit)
{
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = TabletSlots::at(slot);
        if (TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr)
            visit(*data);
    }
}

} // namespace

void MainWindow::WatchTabletActions(CTablet* tablet)
{
    connect(tablet, &CTablet::PostActionMsg, this, &MainWindow::ReceivActionMsg, Qt::QueuedConnection);
}

void MainWindow::ReceivActionMsg(int tabletId, int msgId, int msgData)
{
    qInfo() << "Function ReceivActionMsg:" << tabletId << "-" << msgId << "--" << msgData;
    switch (msgId) {
    case ActionCode::PrecisionMode:
        ToggleJingXiMode();
        break;
    case ActionCode::DisplaySwitch:
        if (msgData == kAllDevices) {
            for (int slot = 0; slot < kTabletSlotCount; ++slot) {
                if (CTablet* tablet = TabletInSlot(slot))
                    ChangeMappingScreen(tablet);
            }
        } else {
            ChangeMappingScreen(TabletInSlot(tabletId));
        }
        break;
    case ActionCode::ShowSettings:
        ShowOrHideForItem(m_pHomeItem, m_pCurTablet != nullptr);
        break;
    case ActionCode::PressurePage:
        ShowOrHideForItem(m_pLargePenItem, TabletInSlot(tabletId) != nullptr);
        break;
    case ActionCode::RadialMenu:
        if (m_pCurTablet)
            ShowRadialDialog();
        break;
    case ActionCode::TabletPcToggle:
        for (int i = 0; i < m_PentabletWidgetList.size() && i < kDisableInkPages; ++i) {
            if (m_PentabletWidgetList[i]->GetTablet())
                m_PentabletWidgetList[i]->UpdateDisableInkCheckBox();
        }
        break;
    case ActionCode::PenDisplayToggle: {
        CTablet* tablet = TabletInSlot(tabletId);
        TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
        if (!data)
            break;
        bool next = false;
        {
            QMutexLocker lock(&g_MappingMutex);
            const int id = data->ScreenMappingId;
            // An id that names no screen stands for the whole desktop.
            const int record = ScreenTables::isScreenIndex(id) ? id : 0;
            next = data->bDisplaySwitched && !DisplayRecordSwitches(record);
        }
        if (next)
            ChangeMappingScreen(tablet);
        else
            ShowScreenSelectArea(tablet);
        break;
    }
    case ActionCode::NextDisplaySwitch: {
        MenuCombox* box = ui->preferences()->comboBox_DisplaySwitch;
        const int index = (box->currentIndex() + 1) % kDisplaySwitchEntries;
        if (index < box->count())
            box->SetCurrentIndex(index);
        break;
    }
    case ActionCode::BatteryLevel:
        UpdateTabletBatteryDisplay(msgData, 0, tabletId);
        break;
    case ActionCode::BatteryCharging:
        UpdateTabletBatteryDisplay(msgData, BatteryWidget::kCharging, tabletId);
        break;
    case ActionCode::SleepTime: {
        CTablet* tablet = TabletInSlot(tabletId);
        TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
        if (!data)
            break;
        data->SleepTime = qint16(msgData);
        if (tablet == m_pCurTablet)
            UpdatePentabletSleepTimeForUI(msgData);
        break;
    }
    case DisplayReplyMessage::ColorMode:
        // Only a display with its settings shows what it reports.
        if (SlotHasTabletRecord(tabletId))
            ApplyColorMode(TabletInSlot(tabletId), msgData, false);
        break;
    case DisplayReplyMessage::Brightness:
        ShowDisplayLevel(m_PreferencesShown.brightness, &Ui_MainWindow::VegaBrightSlider, msgData);
        break;
    case DisplayReplyMessage::Contrast:
        ShowDisplayLevel(m_PreferencesShown.contrast, &Ui_MainWindow::VegaContrastSlider, msgData);
        break;
    case DisplayReplyMessage::WakeWithPen:
        if (ui->isBuilt(Ui_MainWindow::Page::Preferences)) {
            const QSignalBlocker blocker(ui->PreferWakeWithPenCheckBox);
            ui->PreferWakeWithPenCheckBox->setChecked(msgData == kWakeWithPenOn);
        } else {
            m_PreferencesShown.wakeWithPen = msgData == kWakeWithPenOn;
        }
        break;
    case DisplayReplyMessage::LowLag:
        OnLowLagReply(tabletId, msgData);
        break;
    default:
        break; // 403, 407 and unknown ids: nothing
    }
}

void MainWindow::ShowDisplayLevel(std::optional<int>& kept, VegaSettingQSlider* Ui_MainWindow::*slider, int level)
{
    if (!ui->isBuilt(Ui_MainWindow::Page::Preferences)) {
        kept = level;
        return;
    }
    VegaSettingQSlider* shown = ui->*slider;
    const QSignalBlocker blocker(shown);
    shown->SetValue(level, false);
}

void MainWindow::ShowOrHideForItem(QListWidgetItem* item, bool hasDevice)
{
    if (!item)
        return;
    QListWidget* list = ui->listWidget_left;
    const bool active = isVisible() && !isMinimized()
                        && QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (active) {
        if (list->currentItem() == item) {
            CreateTrayIcon();
            hide();
        } else if (hasDevice) {
            onTurnHomeClickedWidget(item);
        }
        return;
    }
    OnShowDriver(false);
    if (list->currentItem() != item && hasDevice)
        onTurnHomeClickedWidget(item);
}

void MainWindow::OnLowLagReply(int slot, int value)
{
    if (m_pPenDataRoute && m_pPenDataRoute->IsDiagnosticsOpen())
        SetLogLagModeChecked(value == kLowLagOn, slot);
    CTablet* tablet = TabletInSlot(slot);
    TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
    if (!data)
        return;
    int rotation = 0;
    {
        QMutexLocker lock(&g_MappingMutex);
        rotation = g_DisplayTable[0].DisplayOrientation;
    }
    const int wanted = MappingModel::PenDisplayOrientation(rotation, tablet->DisplayState().LowLag == kLowLagOn);
    if (data->Orientation != wanted)
        RotatePenDisplay();
}

void MainWindow::ChangeMappingScreen(CTablet* tablet)
{
    TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
    if (!data)
        return;
    // Pen tablets: the desktop (0), then the monitors 1..g_ScreenCount.
    if (!DeviceType::isPenDisplay(tablet->m_DeviceAttributes.TabletType)) {
        int id = 0;
        {
            QMutexLocker lock(&g_MappingMutex);
            id = data->ScreenMappingId + 1;
            if (id > g_ScreenCount || id < 0)
                id = 0;
            data->ScreenMappingId = qint16(id);
        }
        if (tablet == m_pCurTablet)
            SetMappingScreenIndex(id);
        return;
    }
    // Pen displays: the monitors that take part in display switching.
    int result = 0;
    int penDisplay = 0;
    bool switched = false;
    {
        QMutexLocker lock(&g_MappingMutex);
        if (g_ScreenCount <= 1) {
            data->bDisplaySwitched = 0;
            return;
        }
        penDisplay = g_DisplayTable[0].PenDisplayIndex;
        result = NextPenDisplayScreen(data->ScreenMappingId, penDisplay);
        data->ScreenMappingId = qint16(result);
        switched = result != penDisplay && ScreenTables::isScreenIndex(result) && DisplayRecordSwitches(result);
        data->bDisplaySwitched = switched ? 1 : 0;
    }
    qInfo().nospace() << "Change Screen " << result << " " << penDisplay;
    if (switched && data->TabletPannelId < WorkAreaPreset::kFirstCustom)
        tablet->UpdateWorkArea();
    ShowScreenSelectArea(tablet);
}

MainWindow::PenDisplayMode MainWindow::FindPenDisplayAdapter()
{
    PenDisplayMode mode;
    QString monitorId;
    {
        QMutexLocker lock(&g_MappingMutex);
        const DISPLAYDATA& pen = g_DisplayTable[0];
        monitorId = RecordText(pen.MonitorName).toUpper();
        mode.orientation = pen.DisplayOrientation % kOrientations;
        // The record holds the current mode: its sides are swapped while the display is turned.
        mode.longSide = qMax(pen.ScreenWidth, pen.ScreenHeight);
        mode.shortSide = qMin(pen.ScreenWidth, pen.ScreenHeight);
    }
    // An empty name (a monitor chosen in the picker, which names none) is in every id.
    if (monitorId.size() < kMinMonitorIdLength)
        return mode;
    for (const platform::DisplayAdapter& adapter : platform::DisplayDevices::list()) {
        if (QString::fromStdString(adapter.monitorId).toUpper().contains(monitorId)) {
            mode.adapterName = adapter.adapterName;
            break;
        }
    }
    return mode;
}

bool MainWindow::ChangePenDisplayOrientation(const PenDisplayMode& mode, int orientation)
{
    const bool landscape = orientation % 2 == 0;
    if (!platform::DisplayDevices::changeOrientation(mode.adapterName, orientation,
                                                     landscape ? mode.longSide : mode.shortSide,
                                                     landscape ? mode.shortSide : mode.longSide)) {
        qWarning().noquote() << "the display mode of" << QString::fromStdString(mode.adapterName) << "at orientation"
                             << orientation << "was refused: the pen display is not turned";
        return false;
    }
    platform::Clock::sleepMs(kDisplayChangeSettleMs);
    return true;
}

void MainWindow::RotatePenDisplay()
{
    const PenDisplayMode mode = FindPenDisplayAdapter();
    if (mode.adapterName.empty())
        return;
    ChangePenDisplayOrientation(mode, (mode.orientation + kOrientations - kHalfTurn) % kOrientations);
}

// --- precision mode ---------------------------------------------------------------------------

void MainWindow::ToggleJingXiMode()
{
    if (m_pJingXiMode) {
        CloseJingxiMode();
        return;
    }
    const QPoint cursor = JingXiMode::CursorPos();
    QRect screen;
    {
        ActionTabletsLock tablets(g_TabletsMutex);
        QMutexLocker lock(&g_MappingMutex);
        // The monitor under the cursor among all but the last, which is taken otherwise.
        int monitor = WindowPlacement::ScreenAt(g_LogicalScreenRects, qMin(g_ScreenCount, kScreenTableSize) - 1, cursor);
        if (monitor == 0)
            monitor = g_ScreenCount;
        if (monitor < 1 || monitor >= kScreenTableSize)
            monitor = 1;
        screen = g_LogicalScreenRects[monitor];
        ForEachTabletRecordLocked([](TABLETXMLDATA& data) { data.bJingXiMode = 1; });
    }
    // A window of its own (no parent): the settings window's destructor deletes it.
    auto* overlay = new JingXiMode(screen, nullptr);
    m_pJingXiMode = overlay;
    connect(overlay, &JingXiMode::GetModeRect, this, &MainWindow::GetBERect);
    connect(overlay, &JingXiMode::CloseJingxiMode, this, &MainWindow::CloseJingxiMode);
}

void MainWindow::JoinJingXiMode(CTablet* tablet)
{
    if (!m_pJingXiMode)
        return;
    {
        ActionTabletsLock tablets(g_TabletsMutex);
        QMutexLocker lock(&g_MappingMutex);
        if (TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr)
            data->bJingXiMode = 1;
    }
    m_pJingXiMode->update();
}

void MainWindow::GetBERect(QRect rect)
{
    const auto store = [&rect](TABLETXMLDATA* data) {
        data->JingXiRect[0] = qint16(rect.x());
        data->JingXiRect[1] = qint16(rect.y());
        data->JingXiRect[2] = qint16(rect.width());
        data->JingXiRect[3] = qint16(rect.height());
    };
    ActionTabletsLock tablets(g_TabletsMutex);
    // The action thread reads the area under the mapping mutex while it maps.
    QMutexLocker lock(&g_MappingMutex);
    TABLETXMLDATA* current = m_pCurTablet ? m_pCurTablet->GetTabletXmlData() : nullptr;
    if (current && current->bJingXiMode) {
        store(current);
        return;
    }
    ForEachTabletRecordLocked([&store](TABLETXMLDATA& data) {
        if (data.bJingXiMode)
            store(&data);
    });
}

void MainWindow::CloseJingxiMode()
{
    if (!m_pJingXiMode)
        return;
    JingXiMode* overlay = m_pJingXiMode;
    m_pJingXiMode = nullptr;
    overlay->close();
    // The overlay may be inside its own key handler: it goes once that has returned.
    overlay->deleteLater();
    ActionTabletsLock tablets(g_TabletsMutex);
    QMutexLocker lock(&g_MappingMutex);
    ForEachTabletRecordLocked([](TABLETXMLDATA& data) { data.bJingXiMode = 0; });
}
