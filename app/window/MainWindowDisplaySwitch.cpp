// Display switching on a pen display: the frame around the monitor that receives the pen, the
// overlay on the pen display with its buttons, and the desktop handed to the UI companion.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/ActionCode.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/TabletSlots.h"
#include "platform/ScreenAreaData.h"
#include "ui/mapping/VegaScreenSelectArea.h"
#include "ui/mapping/VegaWorkAreaWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMutexLocker>
#include <QPushButton>

#include <cstddef>
#include <cstring>
#include <mutex>

namespace {

// The UI companion's memory (platform::SCREENAREADATA): the desktop in native pixels while the
// pen is switched to all displays.
using platform::SCREENAREADATA;

// The lock covers the lookup alone and is released before the caller uses the pointer. The caller
// has to test for null.
CTablet* TabletOfSlot(int slot)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    return TabletSlots::at(slot);
}

// The overlay's place on the pen display: the device's work area fitted to the target
// monitor's aspect, as margins for the device and as an area in the toolkit's coordinates.
struct WorkAreaFit {
    // Share of the work area's width left free on each side: 0.05 means 5 percent on the left and
    // 5 percent on the right.
    float marginX = 0;
    float marginY = 0;
    QRectF area; // in tablet units
};

// Keeps the work area's centre and shrinks one side until its aspect equals the target's. sx and
// sy are target pixels per tablet unit; the smaller one shows which side of the work area is too
// long.
WorkAreaFit FitWorkArea(const QRect& work, const QRect& target)
{
    const float tx = float(work.x()), ty = float(work.y()), tw = float(work.width()), th = float(work.height());
    const float sx = tw > 0 ? float(target.width()) / tw : 1.0f;
    const float sy = th > 0 ? float(target.height()) / th : 1.0f;
    float x = tx, y = ty, w = tw, h = th;
    if (sx < sy) {
        // The target is relatively narrower, so the full height stays and the width is cut, half
        // of the difference on each side.
        w = float(target.width()) / sy;
        x = tx - (w - tw) / 2;
    } else if (sx > sy) {
        // Example: a work area of 16000 x 10000 at (100, 100) and a target of 1920 x 1080 give sx
        // 0.12 and sy 0.108. The height becomes 1080 / 0.12 = 9000, y moves to 600, and marginY is
        // 1000 / 20000 = 0.05.
        h = float(target.height()) / sx;
        y = ty - (h - th) / 2;
    }
    WorkAreaFit fit;
    if (tx > 0 && ty > 0) {
        fit.marginX = (tw - w) / (2 * tw);
        fit.marginY = (th - h) / (2 * th);
    }
    fit.area = QRectF(x, y, w, h);
    return fit;
}

} // namespace

VegaScreenSelectArea* MainWindow::screenSelectArea() const
{
    return m_pScreenSelectArea;
}

VegaWorkAreaWidget* MainWindow::workAreaWidget() const
{
    return m_pWorkAreaWidget;
}

// The member is cleared before the frame is closed, so code that runs during the close already
// finds no frame.
void MainWindow::DropScreenSelectArea()
{
    VegaScreenSelectArea* frame = m_pScreenSelectArea;
    m_pScreenSelectArea = nullptr;
    if (!frame)
        return;
    // A later VegaDisConnect must not reach a frame that is already on its way out.
    disconnect(this, &MainWindow::VegaDisConnect, frame, nullptr);
    // It deletes itself once closed.
    frame->CloseWidget();
}

void MainWindow::DropWorkAreaWidget()
{
    VegaWorkAreaWidget* overlay = m_pWorkAreaWidget;
    m_pWorkAreaWidget = nullptr;
    if (!overlay)
        return;
    disconnect(this, &MainWindow::VegaDisConnect, overlay, nullptr);
    // Also cuts the overlay's button signal, so a dropped overlay can no longer trigger
    // onVegaWorkAreaWidgetButtonAction.
    disconnect(overlay, nullptr, this, nullptr);
    overlay->CloseWidget();
}

// The common way out when switching ends or cannot go on. Recalibration, which is off while
// switched, comes back only if a pen display is known.
void MainWindow::CloseVegaWidgets()
{
    DropScreenSelectArea();
    DropWorkAreaWidget();
    bool penDisplayKnown = false;
    {
        QMutexLocker lock(&g_MappingMutex);
        penDisplayKnown = g_DisplayTable[0].PenDisplayIndex != 0;
    }
    SetRecalibrateEnabled(penDisplayKnown);
}

// The button can be used only once the preferences page is built. Until then the state is kept in
// m_PreferencesShown.
void MainWindow::SetRecalibrateEnabled(bool enabled)
{
    if (ui->isBuilt(Ui_MainWindow::Page::Preferences))
        ui->RecalibrateBtn->setEnabled(enabled);
    else
        m_PreferencesShown.recalibrateEnabled = enabled;
}

// Entry 0 of the native table is the whole desktop. It is copied under the lock and written
// afterwards as one block, so the view must hold at least sizeof(SCREENAREADATA) bytes. Without a
// view nothing is written.
void MainWindow::WriteScreenAreaData()
{
    if (!m_pScreenAreaView)
        return;
    QRect desktop;
    {
        QMutexLocker lock(&g_MappingMutex);
        desktop = g_NativeScreenRects[0];
    }
    const SCREENAREADATA data{desktop.x(), desktop.y(), desktop.width(), desktop.height()};
    std::memcpy(m_pScreenAreaView, &data, sizeof data);
}

// Decides whether the tablet's switch still has a target. If so, it puts a new frame on that
// monitor and goes on to the overlay; if not, it closes both widgets.
void MainWindow::ShowScreenSelectArea(CTablet* tablet)
{
    TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
    int screen = 0;
    bool back = false;
    QRect logical;
    {
        QMutexLocker lock(&g_MappingMutex);
        if (!data || !data->bDisplaySwitched) {
            // From here a null data stands for all three cases: no tablet, no settings, or not
            // switched.
            data = nullptr;
        } else {
            screen = data->ScreenMappingId;
            const int penDisplay = g_DisplayTable[0].PenDisplayIndex;
            // There is nothing to switch to when the target is the pen display itself, when there
            // is only one screen, or when no pen display is known. The flag is then cleared under
            // the same lock, so other readers see the switch as ended.
            back = screen == penDisplay || g_ScreenCount == 1 || penDisplay == 0;
            if (back)
                data->bDisplaySwitched = 0;
            else if (ScreenTables::isScreenIndex(screen))
                logical = g_LogicalScreenRects[screen];
        }
    }
    if (!data || back) {
        CloseVegaWidgets();
        return;
    }
    // The old frame goes first, so there is at most one at a time.
    DropScreenSelectArea();
    auto* frame = new VegaScreenSelectArea(nullptr);
    m_pScreenSelectArea = frame;
    connect(this, &MainWindow::VegaDisConnect, frame, &VegaScreenSelectArea::CloseWidget);
    // Button ids are screen numbers, with 0 for all displays. The result is null if no box has
    // this id.
    const QAbstractButton* box = m_pDisplaySwitchGroup->button(screen);
    if (screen == 0) {
        // The companion's memory is refreshed only for the all-displays target.
        WriteScreenAreaData();
        frame->ShowArea(logical, box ? box->text() : QString(), true);
    } else if (m_pDisplaySwitchGroup->buttons().size() > screen && box) {
        // The group has one box more than there are monitors: two monitors give three boxes with
        // ids 0 to 2, so screen 2 still passes the size test.
        frame->ShowArea(logical, box->text(), false);
    }
    SetRecalibrateEnabled(false);
    ShowVegaWorkAreaWidget(tablet);
}

// Fits the device's work area to the target monitor, scales it to the pen display's logical
// rectangle and replaces the overlay there. Shared values are copied under the mutex and the
// widgets are handled after it is released.
void MainWindow::ShowVegaWorkAreaWidget(CTablet* tablet)
{
    TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
    bool switched = false;
    {
        QMutexLocker lock(&g_MappingMutex);
        switched = data && data->bDisplaySwitched;
    }
    if (!switched) {
        CloseVegaWidgets();
        return;
    }
    const int boxes = int(m_pDisplaySwitchGroup->buttons().size());
    int screen = 0;
    int penDisplay = 0;
    int orientation = 0;
    QRect target;
    QRect work;
    {
        QMutexLocker lock(&g_MappingMutex);
        // A target that no longer exists, for example screen 3 after a monitor was removed, falls
        // back to 0, all displays. The correction is written into the tablet's own settings, not
        // just into a local copy.
        if (data->ScreenMappingId > g_ScreenCount || data->ScreenMappingId > boxes || data->ScreenMappingId < 0)
            data->ScreenMappingId = 0;
        screen = data->ScreenMappingId;
        target = g_NativeScreenRects[screen];
        work = QRect(data->TX, data->TY, data->TW, data->TH);
        orientation = data->Orientation;
        penDisplay = g_DisplayTable[0].PenDisplayIndex;
        if (penDisplay < 1 || penDisplay > g_ScreenCount)
            penDisplay = 0;
    }
    if (penDisplay == 0) {
        // The index is read again after this call, which runs with the mutex released. If it is
        // still out of range, logical stays empty and the size test below ends the method without
        // an overlay.
        onDeskScreenChanged(0);
        QMutexLocker lock(&g_MappingMutex);
        penDisplay = g_DisplayTable[0].PenDisplayIndex;
        if (penDisplay < 1 || penDisplay > g_ScreenCount)
            penDisplay = 0;
    }
    QRect logical;
    if (penDisplay != 0) {
        QMutexLocker lock(&g_MappingMutex);
        logical = g_LogicalScreenRects[penDisplay];
    }
    QSize frame(tablet->m_DeviceAttributes.Width, tablet->m_DeviceAttributes.Height);
    // For these two orientations the device's sides change places: 30000 x 20000 becomes 20000 x
    // 30000, to match the work area's axes.
    if (orientation == 1 || orientation == 3)
        frame.transpose();
    // Nothing to scale by: no overlay, and the device's margins stay as they are.
    if (target.width() <= 0 || target.height() <= 0 || logical.width() <= 0 || logical.height() <= 0
        || frame.width() <= 0 || frame.height() <= 0) {
        qInfo() << "No switch overlay: target" << target << "pen display" << logical << "tablet" << frame;
        DropWorkAreaWidget();
        return;
    }
    const WorkAreaFit fit = FitWorkArea(work, target);
    tablet->SetScreenRatioMargins(fit.marginX, fit.marginY);
    const QRect tabletArea(int(fit.area.x()), int(fit.area.y()), int(fit.area.width()), int(fit.area.height()));
    // Logical pixels per tablet unit. With a pen display 1920 wide at x 1920 and a device 38400
    // wide, fx is 0.05, and a left edge of 2000 units lands at 100 + 1920 = 2020.
    const double fx = double(logical.width()) / frame.width();
    const double fy = double(logical.height()) / frame.height();
    const QRect overlayArea(int(tabletArea.left() * fx + logical.left()), int(tabletArea.top() * fy + logical.top()),
                            int(tabletArea.width() * fx), int(tabletArea.height() * fy));

    // Any earlier overlay is replaced, not moved, so its connections have to go with it.
    DropWorkAreaWidget();
    auto* overlay = new VegaWorkAreaWidget(tablet->m_TabletIndex, nullptr);
    m_pWorkAreaWidget = overlay;
    connect(this, &MainWindow::VegaDisConnect, overlay, &VegaWorkAreaWidget::CloseWidget);
    connect(overlay, &VegaWorkAreaWidget::ButtonSignal, this, &MainWindow::onVegaWorkAreaWidgetButtonAction);
    overlay->SetAllDisplays(screen == 0);
    const QAbstractButton* box = m_pDisplaySwitchGroup->button(screen);
    overlay->SetArea(overlayArea, box ? box->text() : QString(), logical.x(), logical.y());
    overlay->show();
    overlay->update();
}

// Handles the overlay's two buttons and ignores other action values. If the tablet is gone by the
// time of a close, just the widgets are taken down.
void MainWindow::onVegaWorkAreaWidgetButtonAction(int TabletID, int action)
{
    if (action == VegaWorkAreaWidget::kSwitchDisplayAction) {
        ReceivActionMsg(TabletID, ActionCode::DisplaySwitch, 0);
        return;
    }
    if (action != VegaWorkAreaWidget::kCloseAction)
        return;
    CTablet* tablet = TabletOfSlot(TabletID);
    TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
    if (!data) {
        CloseVegaWidgets();
        return;
    }
    {
        QMutexLocker lock(&g_MappingMutex);
        // Cleared before the toggle message, so whatever the message sets off already finds the
        // switch ended. The mutex is released before the message goes out.
        data->bDisplaySwitched = 0;
    }
    ReceivActionMsg(TabletID, ActionCode::PenDisplayToggle, 0);
}
