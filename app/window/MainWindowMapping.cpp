// The window's side of the mapping page: the preference page's set-up, the refresh of the
// mapping after the displays changed, the display-switch check boxes, the pen display's
// monitor picker and the display-switch function's step on the page.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DisplayState.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SubDevice.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/mapping/MappingModel.h"
#include "ui/mapping/PreferencesMapping.h"
#include "ui/widgets/MenuCombox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalBlocker>

#include <mutex>

namespace {

// The pen display's own display-switch box: it always takes part.
const QString kMappingPenDisplayBox = QStringLiteral("DisplaySwitchCheckBox2");
constexpr int kMappingMenuOffsetX = 20;
constexpr quint8 kMappingLowLagOn = 1;

} // namespace

void MainWindow::InitPreferenceUI()
{
    QPushButton* const appliedMarks[] = {ui->RgbAppliedBtnDis1, ui->RgbAppliedBtnDis2, ui->RgbAppliedBtnDis3,
                                         ui->RgbAppliedBtnDis4, ui->RgbAppliedBtnDis5, ui->RgbAppliedBtnDis6,
                                         ui->RgbAppliedBtnDis7, ui->RgbAppliedBtnDis9, ui->RgbAppliedBtnDis10,
                                         ui->RgbAppliedBtnDis11};
    for (QPushButton* mark : appliedMarks) {
        mark->hide();
        mark->setEnabled(true);
    }
    ui->DisplaySwitchLabelText->hide();
    ui->DisplaySwitchLabelwidget->hide();
    ui->comboBox_mapping_display->SetMenuOffset(kMappingMenuOffsetX, 0);
    connect(ui->comboBox_mapping_display, &MenuCombox::MenuComboxActiveItem, this,
            &MainWindow::on_mapping_display_IndexChanged);
}

void MainWindow::onDeskScreenChanged(int n)
{
    qInfo() << "desk screen change:" << n;
    EnumDisplays(false);
    if (!m_pCurTablet)
        return;
    PreferencesMapping* page = ui->widget_mapping;
    int type = 0;
    bool hasRoot = false;
    QString key;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        type = m_pCurTablet->m_DeviceAttributes.TabletType;
        hasRoot = m_pCurTablet->m_pXmlData != nullptr;
        // The key the device's mapping is remembered under: the device whose settings the
        // record holds (a tablet behind the receiver, not the receiver).
        if (const TABLETXMLDATA* data = m_pCurTablet->GetTabletXmlData())
            key = RecordText(data->key);
    }
    QRect desktop;
    {
        QMutexLocker lock(&g_MappingMutex);
        desktop = g_NativeScreenRects[0];
    }
    const bool desktopChanged = desktop != page->screenRect(0);
    if (desktopChanged && (DeviceType::isPenTablet(type) || type == DeviceType::Receiver)) {
        m_pCurTablet->LoadLastScreenMapping(key);
        page->SetTablet(m_pCurTablet, false);
    }
    if (DeviceType::isPenDisplay(type) && hasRoot) {
        TABLETXMLDATA* data = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            data = m_pCurTablet->GetTabletXmlData();
        }
        if (data) {
            const bool lowLag = m_pCurTablet->DisplayState().LowLag == kMappingLowLagOn;
            QMutexLocker lock(&g_MappingMutex);
            data->Orientation = qint16(MappingModel::PenDisplayOrientation(g_DisplayTable[0].DisplayOrientation, lowLag));
        }
    }
    ApplyAppConfig(ui->widget_apps->GetCurItemName());
}

void MainWindow::onDisplaySwitchCheckBoxLayoutslot(int id, bool checked)
{
    QAbstractButton* box = m_pDisplaySwitchGroup->button(id);
    if (box && box->objectName() == kMappingPenDisplayBox) {
        const QSignalBlocker groupBlocker(m_pDisplaySwitchGroup);
        const QSignalBlocker boxBlocker(box);
        box->setChecked(true);
        return;
    }
    if (id < 0 || id >= kScreenTableSize) {
        qWarning() << "display switch: no display record" << id;
        return;
    }
    {
        QMutexLocker lock(&g_MappingMutex);
        g_DisplayTable[id].SwitchEnabled = checked ? 1 : 0;
    }
    if (m_pCurTablet && DeviceType::isPenDisplay(m_pCurTablet->m_DeviceAttributes.TabletType))
        m_pCurTablet->SavePreferenceConfig();
}

void MainWindow::on_mapping_display_IndexChanged(int index)
{
    const int monitor = index + 1;
    QMutexLocker lock(&g_MappingMutex);
    if (monitor < 1 || monitor > g_ScreenCount || monitor >= kScreenTableSize) {
        qWarning() << "pen display monitor: entry" << index << "names no monitor of" << g_ScreenCount;
        return;
    }
    TakePenDisplayMonitor(g_DisplayTable[0], g_DisplayTable[monitor], monitor);
}

void MainWindow::SetMappingScreenIndex(int screenIndex)
{
    // The page writes into the record it is bound to: only when that is the current device's.
    PreferencesMapping* page = ui->widget_mapping;
    if (page->GetTablet() == m_pCurTablet && page->GetTabletXmlData())
        page->SetScreenIndex(screenIndex);
}
