// The window's side of the mapping page: the preference page's set-up, the refresh of the
// mapping after the displays changed, the display-switch check boxes, the pen display's
// monitor picker and the display-switch function's step on the page.

#include "app/window/MainWindow.h"

#include "app/window/MyLrc.h"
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
    QPushButton* const appliedMarks[] = {ui->preferences()->RgbAppliedBtnDis1, ui->preferences()->RgbAppliedBtnDis2, ui->preferences()->RgbAppliedBtnDis3,
                                         ui->preferences()->RgbAppliedBtnDis4, ui->preferences()->RgbAppliedBtnDis5, ui->preferences()->RgbAppliedBtnDis6,
                                         ui->preferences()->RgbAppliedBtnDis7, ui->preferences()->RgbAppliedBtnDis9, ui->preferences()->RgbAppliedBtnDis10,
                                         ui->preferences()->RgbAppliedBtnDis11};
    for (QPushButton* mark : appliedMarks) {
        mark->hide();
        mark->setEnabled(true);
    }
    ui->preferences()->DisplaySwitchLabelText->hide();
    ui->preferences()->DisplaySwitchLabelwidget->hide();
    ui->preferences()->comboBox_mapping_display->SetMenuOffset(kMappingMenuOffsetX, 0);
    connect(ui->preferences()->comboBox_mapping_display, &MenuCombox::MenuComboxActiveItem, this,
            &MainWindow::on_mapping_display_IndexChanged);
    // The mapping page's area dialogs close when the device or page changes, the pen display
    // goes away or a device is removed.
    PreferencesMapping* page = ui->preferences()->widget_mapping;
    connect(this, &MainWindow::PenTabletChange, page, &PreferencesMapping::OnHideDialog);
    connect(this, &MainWindow::VegaDisConnect, page, &PreferencesMapping::OnHideDialog);
    connect(this, &MainWindow::HideDialog, page, &PreferencesMapping::OnHideDialog);
    // The pen capture's help text stays on the label until the capture ends.
    if (g_pLrc) {
        connect(page, &PreferencesMapping::ShowHelpText, g_pLrc, [](const QString& text) {
            if (g_pLrc)
                g_pLrc->ShowText(text, false);
        });
        connect(page, &PreferencesMapping::HideHelpText, g_pLrc, &MyLrc::handleTimeout);
    }
}

void MainWindow::onDeskScreenChanged(int n)
{
    qInfo() << "desk screen change:" << n;
    EnumDisplays(false);
    if (!m_pCurTablet)
        return;
    PreferencesMapping* page = ui->preferences()->widget_mapping;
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
    PreferencesMapping* page = ui->preferences()->widget_mapping;
    if (page->GetTablet() == m_pCurTablet && page->GetTabletXmlData())
        page->SetScreenIndex(screenIndex);
}
