// The pen display's pointer corrections and display controls on the preference page:
// Recalibrate with its overlay, the cursor-offset switch and dialog, the display orientation,
// the control buttons while turned, and the virtual-control area with its dialog and preview.
//
// Every write goes into the record of the device the action was started for, found again under
// g_TabletsMutex after the overlay or a dialog ran (TabletSlots::holds); the calibration and
// offset fields and the panel id under g_MappingMutex too. Saves follow after the locks.

#include "app/window/MainWindow.h"

#include "app/window/PenDataRoute.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/TabletRecords.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/mapping/CursorOffset.h"
#include "ui/mapping/EditVirtualControl.h"
#include "ui/mapping/MappingModel.h"
#include "ui/mapping/ScreenCalibrate.h"
#include "ui/mapping/VegaUISelectAreaWidget.h"
#include "ui/mapping/VirtualControlArea.h"
#include "ui/widgets/MenuCombox.h"

#include <QCheckBox>
#include <QDebug>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalBlocker>

#include <mutex>

namespace {

using CalibrationLock = std::lock_guard<std::recursive_mutex>;

constexpr int kCalibrationOrientations = 4;

// Call with g_TabletsMutex held: the device's record while a slot still holds it.
TABLETXMLDATA* HeldRecordOf(CTablet* tablet)
{
    return TabletSlots::holds(tablet) ? tablet->GetTabletXmlData() : nullptr;
}

// Runs visit on the device's record under g_TabletsMutex and g_MappingMutex while a slot still
// holds the device; the device, or null when it has no record any more (visit not run).
template <class Visit>
CTablet* VisitRecordOf(CTablet* tablet, Visit visit)
{
    CalibrationLock lock(g_TabletsMutex);
    TABLETXMLDATA* data = HeldRecordOf(tablet);
    if (!data)
        return nullptr;
    QMutexLocker mapping(&g_MappingMutex);
    visit(*data);
    return tablet;
}

} // namespace

// --- calibration --------------------------------------------------------------------------

void MainWindow::on_RecalibrateBtn_clicked()
{
    QRect screen;
    {
        QMutexLocker lock(&g_MappingMutex);
        const int monitor = g_DisplayTable[0].PenDisplayIndex;
        if (!ScreenTables::isScreenIndex(monitor) || monitor == 0)
            return;
        screen = g_LogicalScreenRects[monitor];
    }
    if (!m_pScreenCalibrate) {
        m_pScreenCalibrate = new ScreenCalibrate(nullptr);
        connect(m_pScreenCalibrate, &ScreenCalibrate::sign_ScreenCalibrate, this, &MainWindow::GetScreenCalibrate);
        // The pen display went away: the overlay closes, as cancelled, once the removal is over.
        connect(this, &MainWindow::VegaDisConnect, m_pScreenCalibrate, &QWidget::close, Qt::QueuedConnection);
    }
    if (m_pScreenCalibrate->isVisible()) {
        // Already running: its restore values are the device's, not the reset it stored.
        m_pScreenCalibrate->raise();
        return;
    }
    CalibrationGeometry::Values values;
    CTablet* tablet = VisitRecordOf(m_pCurTablet, [&values](const TABLETXMLDATA& data) {
        values = {data.fKX, data.fKY, data.fXLC, data.fYLC};
    });
    m_pCalibrationTablet = tablet;
    if (tablet)
        m_pScreenCalibrate->SetCalibration(values.fKX, values.fKY, values.fXLC, values.fYLC);
    m_pScreenCalibrate->Start(screen);
}

void MainWindow::GetScreenCalibrate(float fkx, float fky, float fxlc, float fylc)
{
    CTablet* tablet = VisitRecordOf(m_pCalibrationTablet.data(), [&](TABLETXMLDATA& data) {
        data.fKX = fkx;
        data.fKY = fky;
        data.fXLC = fxlc;
        data.fYLC = fylc;
    });
    if (tablet)
        tablet->SavePreferenceConfig();
}

// --- cursor offset ------------------------------------------------------------------------

void MainWindow::on_PreferDisBtnCuriffset_stateChanged(int state)
{
    CTablet* tablet =
        VisitRecordOf(m_pCurTablet, [state](TABLETXMLDATA& data) { data.PenOffSet = state >= 1 ? 1 : 0; });
    if (!tablet)
        return;
    ui->preferences()->PreferDisBtnCuriffset->update();
    tablet->SavePreferenceConfig();
}

void MainWindow::on_DisplayControlLabel3_clicked()
{
    qint16 flag = 0;
    qint16 x = 0;
    qint16 y = 0;
    CTablet* tablet = VisitRecordOf(m_pCurTablet, [&](const TABLETXMLDATA& data) {
        flag = data.PenOffSet;
        x = data.PenOffSetX;
        y = data.PenOffSetY;
    });
    if (!tablet)
        return;
    const QPointer<CTablet> device(tablet);
    CursorOffset dialog(this);
    dialog.MoveToParentCenter();
    dialog.SetOffset(x, y);
    const QMetaObject::Connection moves =
        connect(this, &MainWindow::PenMovePos, &dialog, &CursorOffset::OnShowCursorOffset);
    for (auto signal : {&MainWindow::PenTabletChange, &MainWindow::HideDialog, &MainWindow::VegaDisConnect})
        connect(this, signal, &dialog, &QDialog::reject);
    // The pointer follows the pen without the offset while the user chooses one.
    VisitRecordOf(tablet, [](TABLETXMLDATA& data) { data.PenOffSet = 0; });
    // The dialog is a window of its own: while it is active the settings window is not, and
    // the pen data would stop on its way to the preview.
    if (!m_pPenDataRoute)
        m_pPenDataRoute = new PenDataRoute(this);
    m_pPenDataRoute->SetCursorOffsetOpen(true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_pPenDataRoute->SetCursorOffsetOpen(false);
    disconnect(moves);
    int newX = x;
    int newY = y;
    if (accepted)
        dialog.GetOffset(&newX, &newY);
    const auto writeBack = [&](TABLETXMLDATA& data) {
        data.PenOffSet = flag;
        data.PenOffSetX = qint16(newX);
        data.PenOffSetY = qint16(newY);
    };
    if (!VisitRecordOf(device.data(), writeBack)) {
        qInfo() << "cursor offset: the device went away while the dialog was open; nothing stored";
        return;
    }
    if (accepted)
        tablet->SavePreferenceConfig();
}

// --- display controls ---------------------------------------------------------------------

void MainWindow::on_DisplaySwitchIndexChanged(int index)
{
    if (!m_pCurTablet)
        return;
    if (index >= 0 && index < kCalibrationOrientations) {
        const PenDisplayMode mode = FindPenDisplayAdapter();
        if (mode.adapterName.empty()) {
            qInfo() << "display orientation" << index << ": the pen display's monitor is not among the displays";
        } else if (!ChangePenDisplayOrientation(mode, index)) {
            // The combo shows the orientation the display kept.
            const QSignalBlocker blocker(ui->preferences()->comboBox_DisplaySwitch);
            if (mode.orientation < ui->preferences()->comboBox_DisplaySwitch->count())
                ui->preferences()->comboBox_DisplaySwitch->setCurrentIndex(mode.orientation);
        }
    }
    ApplyAppConfig(ui->widget_apps->GetCurItemName());
}

void MainWindow::on_DisplaySwitchControl_stateChanged(int state)
{
    CTablet* tablet =
        VisitRecordOf(m_pCurTablet, [state](TABLETXMLDATA& data) { data.RotateDisableKey = state != 0 ? 1 : 0; });
    if (!tablet)
        return;
    tablet->SavePreferenceConfig();
    ApplyAppConfig(ui->widget_apps->GetCurItemName());
}

void MainWindow::on_DisplaySwitchBtn_clicked()
{
    CTablet* tablet = nullptr;
    {
        CalibrationLock lock(g_TabletsMutex);
        tablet = HeldCurrentTablet();
    }
    const QPointer<CTablet> device(tablet);
    EditVirtualControl dialog(this);
    dialog.MoveToParentCenter();
    dialog.SetTablet(tablet);
    for (auto signal : {&MainWindow::PenTabletChange, &MainWindow::HideDialog, &MainWindow::VegaDisConnect})
        connect(this, signal, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted || !tablet)
        return;
    quint16 presetId = 0;
    dialog.GetResult(&presetId);
    {
        CalibrationLock lock(g_TabletsMutex);
        if (!HeldRecordOf(device.data())) {
            qInfo() << "virtual control: the device went away while the dialog was open; nothing stored";
            return;
        }
    }
    SetPreferencePanel(tablet, qint16(presetId));
    UpdateVirtualControlArea();
    ShowVegaWorkAreaWidget(tablet);
    tablet->SavePreferenceConfig();
}

void MainWindow::UpdateVirtualControlArea()
{
    CTablet* tablet = m_pCurTablet;
    QString model;
    int width = 0;
    int height = 0;
    int presetId = 0;
    QRect stored;
    QRect picture;
    const auto read = [&](const TABLETXMLDATA& data) {
        model = RecordText(tablet->m_DeviceAttributes.ModelName);
        width = tablet->m_DeviceAttributes.Width;
        height = tablet->m_DeviceAttributes.Height;
        presetId = data.TabletPannelId;
        stored = QRect(data.TX, data.TY, data.TW, data.TH);
        const PICTUREFILEDATA& p = data.PictureFiles[MappingModel::ValidOrientation(data.Orientation)];
        picture = QRect(p.X, p.Y, p.W, p.H);
    };
    if (!VisitRecordOf(tablet, read))
        return;
    const QRect area = VirtualControlArea::Rect(presetId, width, height, stored);
    ui->preferences()->DisplayUIWidget->SetPicture(model);
    // A device without a size (no descriptor strings) shows no area.
    ui->preferences()->DisplayUIWidget->SetAreaRect(VirtualControlArea::OnPicture(area, width, height, picture));
}
