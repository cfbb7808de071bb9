// The pen pages' pressure dialog (one opening per click of a pen's pressure button, run
// modally) and the two level sliders that write a preset tip curve and save at once.

#include "app/window/MainWindow.h"

#include "app/window/PenDataRoute.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/SettingsRecords.h"
#include "ui/language/LanguageText.h"
#include "ui/pen/CPenDrawWidget.h"
#include "ui/pen/PenPressureDialog.h"

#include <QSlider>

#include <mutex>

namespace {

using PressureLock = std::lock_guard<std::recursive_mutex>;

// PressurePen, SetPenPageLevel and the save calls compare a pen id with this value alone and treat
// any other id as the thin pen.
constexpr int kPressureLargePen = PenPressureDialog::kLargePen;
// The catch-all application entry of the application bar.
constexpr int kPressureCatchAllApp = 1;
// Mask for the status byte of pen data: a status of 0x21 counts as tip down in ShowPressureData,
// 0x20 does not.
constexpr quint8 kPressureTipBit = 0x01;

// The reference points into the record itself, not a copy, so callers hold g_TabletsMutex from
// finding the config until their last use of the result.
PENXMLDATA& PressurePen(TABLETAPPCONFIG& config, int penId)
{
    return penId == kPressureLargePen ? config.LargePen : config.ThinPen;
}

} // namespace

// Looks up the set the dialog was opened on, not the one now on view, so an edit cannot land in
// another application's set. Outside a dialog run both members are null. Callers hold
// g_TabletsMutex and treat null as nothing to write to.
TABLETAPPCONFIG* MainWindow::HeldPressureConfig() const
{
    return HeldAppConfig(m_pPressureTablet, m_pPressureConfig);
}

// Edits are live: while exec() runs, the dialog's signals write into the record through
// WritePressure, so the new curve is in force before the user confirms. Accepting reads the final
// tip curve and saves the pen; any other result puts the copy taken at the start back.
void MainWindow::RunPressureDialog(int penId)
{
    const bool large = penId == kPressureLargePen;
    if (m_pPenPressureDialog)
        m_pPenPressureDialog->close();

    // Copied by value before any signal can change the record. It supplies the dialog's starting
    // values and is what a cancelled dialog restores.
    PENXMLDATA saved{};
    CTablet* tablet = nullptr;
    TABLETAPPCONFIG* config = nullptr;
    {
        // The lock covers only the lookup and the copy. Held across exec(), it would block every
        // other thread that needs the records for as long as the dialog is open.
        PressureLock lock(g_TabletsMutex);
        config = HeldPenConfig();
        if (!config)
            return;   // no set on view: nothing to edit
        tablet = m_pCurTablet;
        saved = PressurePen(*config, penId);
    }
    // Set before the signals are connected, because the change slots find their target through
    // these two members and drop the edit while they are null.
    m_pPressureTablet = tablet;
    m_pPressureConfig = config;

    PenPressureDialog dialog(ui->tabWidget);
    m_pPenPressureDialog = &dialog;
    // Applying overwrites the tip curve of every application's set, so the button is offered only
    // when the catch-all entry is selected.
    dialog.SetApplyButtonVisible(m_curAppIndex == kPressureCatchAllApp);
    // The dialog's signals carry no pen id, so the pen is fixed here by choosing the slots that
    // belong to it.
    const auto changed = large ? &MainWindow::on_LargePenPressureChange : &MainWindow::on_ThinPenPressureChange;
    const auto eraser = large ? &MainWindow::on_LargePEraserPressureChange : &MainWindow::on_ThinPEraserPressureChange;
    const auto applied = large ? &MainWindow::on_LargePenPressureApply : &MainWindow::on_ThinPenPressureApply;
    const auto tilted = large ? &MainWindow::on_LargePenTiltChange : &MainWindow::on_ThinPenTiltChange;
    // The direct connections write the record within the emitting call. PenTabletChange closes the
    // dialog, which ends exec() when the device changes.
    const QMetaObject::Connection connections[] = {
        connect(&dialog, &PenPressureDialog::PenPressureChange, this, changed, Qt::DirectConnection),
        connect(&dialog, &PenPressureDialog::EraserPressureChange, this, eraser, Qt::DirectConnection),
        connect(&dialog, &PenPressureDialog::PenPressureApply, this, applied, Qt::DirectConnection),
        connect(&dialog, &PenPressureDialog::PenTiltChange, this, tilted, Qt::DirectConnection),
        connect(this, &MainWindow::PenTabletChange, &dialog, &PenPressureDialog::onCloseDialog),
    };

    QSlider* levelSlider = large ? ui->pens()->horizontalSlider_large : ui->pens()->horizontalSlider_thin;
    // The level is taken from the page's slider, while the curve points come from the saved copy.
    dialog.SetPenCurve(levelSlider->value(), saved.Pen.p0, saved.Pen.px, saved.Pen.py, saved.Pen.p2);
    dialog.SetEraserCurve(saved.Erase.p0, saved.Erase.px, saved.Erase.py, saved.Erase.p2);
    dialog.SetTilt(saved.Tilt);
    const QString title = large
        ? LanguageText(QStringLiteral("PenPresDialog.TitleLargePen"), QStringLiteral("3-Button Pen Pressures"))
        : LanguageText(QStringLiteral("PenPresDialog.TitleThinPen"), QStringLiteral("Thin Pen Pressures"));
    dialog.SetTitle(title, penId);
    dialog.MoveToParentCenter();

    // The dialog is a window of its own: while it is active the settings window is not, and
    // the pen data would stop on its way to the test area.
    if (!m_pPenDataRoute)
        m_pPenDataRoute = new PenDataRoute(this);
    m_pPenDataRoute->SetPressureDialogOpen(true);
    // Runs a nested event loop in which devices can go and records can be replaced, so config must
    // not be used after it. The set is looked up again below.
    const int result = dialog.exec();
    m_pPenDataRoute->SetPressureDialogOpen(false);

    bool save = false;
    int level = 0;
    {
        PressureLock lock(g_TabletsMutex);
        // The device may have gone, or its records been replaced, while the dialog ran.
        if (TABLETAPPCONFIG* held = HeldPressureConfig()) {
            PENXMLDATA& pen = PressurePen(*held, penId);
            if (result == QDialog::Accepted) {
                // Only the tip is read back, together with the level for the page. Eraser and tilt
                // already stand in the record, written by their change slots.
                level = dialog.GetPenCurve(&pen.Pen);
                save = true;
            } else {
                // All three parts go back, since each may have been changed live. Nothing is saved
                // on this path because save stays false.
                pen.Pen = saved.Pen;
                pen.Erase = saved.Erase;
                pen.Tilt = saved.Tilt;
            }
        } else {
            qInfo("Pressure dialog: the device went while it ran; nothing written");
        }
    }
    // The dialog lives on this stack frame, so the pointer is cleared before it is destroyed; from
    // here ShowPressureData draws nothing and late change signals find no set.
    m_pPenPressureDialog = nullptr;
    m_pPressureTablet = nullptr;
    m_pPressureConfig = nullptr;
    for (const QMetaObject::Connection& c : connections)
        disconnect(c);
    if (save) {
        SetPenPageLevel(penId, level);
        large ? tablet->SaveLargePenConfig() : tablet->SaveThinPenConfig();
    }
}

// The part decides which argument is read: Tip and Eraser ignore tilt, Tilt ignores curve, so
// callers pass 0.0f or an empty curve for the other. This changes memory only; saving waits until
// the dialog is accepted.
void MainWindow::WritePressure(int penId, PressurePart part, const PRESSBEZIER& curve, float tilt)
{
    PressureLock lock(g_TabletsMutex);
    TABLETAPPCONFIG* config = HeldPressureConfig();
    if (!config)
        return;
    PENXMLDATA& pen = PressurePen(*config, penId);
    switch (part) {
    case PressurePart::Tip:
        pen.Pen = curve;
        break;
    case PressurePart::Eraser:
        pen.Erase = curve;
        break;
    case PressurePart::Tilt:
        pen.Tilt = tilt;
        break;
    }
}

// Copies only the tip curve; each application keeps its own eraser curve and tilt. One lock spans
// the loop, so another holder of the mutex never sees half of the sets changed.
void MainWindow::ApplyPressureToAllApps(int penId, const PRESSBEZIER& curve)
{
    PressureLock lock(g_TabletsMutex);
    // Also guards the use of m_pPressureTablet below, which is null when no dialog runs.
    if (!HeldPressureConfig())
        return;
    TABLETXMLDATA* data = m_pPressureTablet->GetTabletXmlData();
    for (TABLETAPPCONFIG* config : std::as_const(data->appConfigs))
        PressurePen(*config, penId).Pen = curve;
}

void MainWindow::on_LargePenPressureChange(PRESSBEZIER pts)
{
    WritePressure(PenPressureDialog::kLargePen, PressurePart::Tip, pts, 0.0f);
}

void MainWindow::on_LargePEraserPressureChange(PRESSBEZIER pts)
{
    WritePressure(PenPressureDialog::kLargePen, PressurePart::Eraser, pts, 0.0f);
}

void MainWindow::on_LargePenPressureApply(PRESSBEZIER pts)
{
    ApplyPressureToAllApps(PenPressureDialog::kLargePen, pts);
}

void MainWindow::on_LargePenTiltChange(float tilt)
{
    WritePressure(PenPressureDialog::kLargePen, PressurePart::Tilt, {}, tilt);
}

void MainWindow::on_ThinPenPressureChange(PRESSBEZIER pts)
{
    WritePressure(PenPressureDialog::kThinPen, PressurePart::Tip, pts, 0.0f);
}

void MainWindow::on_ThinPEraserPressureChange(PRESSBEZIER pts)
{
    WritePressure(PenPressureDialog::kThinPen, PressurePart::Eraser, pts, 0.0f);
}

void MainWindow::on_ThinPenPressureApply(PRESSBEZIER pts)
{
    ApplyPressureToAllApps(PenPressureDialog::kThinPen, pts);
}

void MainWindow::on_ThinPenTiltChange(float tilt)
{
    WritePressure(PenPressureDialog::kThinPen, PressurePart::Tilt, {}, tilt);
}

void MainWindow::on_LargePenPresspushButton_clicked()
{
    RunPressureDialog(PenPressureDialog::kLargePen);
}

void MainWindow::on_ThinPenPresspushButton_clicked()
{
    RunPressureDialog(PenPressureDialog::kThinPen);
}

void MainWindow::SetPenPageLevel(int penId, int level)
{
    penId == kPressureLargePen ? SetLargePenBrushLevel(level) : SetThinPenBrushLevel(level);
}

// A pen page's level slider: the preset tip curve of the level into the set on view, the
// level's brush picture, and the pen saved.
void MainWindow::on_horizontalSlider_large_valueChanged(int level)
{
    ApplyPenPageLevel(PenPressureDialog::kLargePen, level);
}

void MainWindow::on_horizontalSlider_thin_valueChanged(int level)
{
    ApplyPenPageLevel(PenPressureDialog::kThinPen, level);
}

// Works on the set on view and needs no dialog. The curve is written under the lock first, then
// the page is updated and the pen saved, so the save already contains the new curve.
void MainWindow::ApplyPenPageLevel(int penId, int level)
{
    CTablet* tablet = nullptr;
    {
        PressureLock lock(g_TabletsMutex);
        TABLETAPPCONFIG* config = HeldPenConfig();
        if (!config)
            return;   // no set on view
        tablet = m_pCurTablet;
        // A level without a preset leaves the curve as it was, but the picture is still updated
        // and the pen still saved.
        if (const PRESSBEZIER* preset = PressurePreset(level))
            PressurePen(*config, penId).Pen = *preset;
    }
    SetPenPageLevel(penId, level);
    penId == kPressureLargePen ? tablet->SaveLargePenConfig() : tablet->SaveThinPenConfig();
}

// Feeds the dialog's test area, and only with data that matches what it shows: eraser data is
// dropped while the tip tab is open, and thin pen data is dropped while the large pen's dialog is
// open.
void MainWindow::ShowPressureData(const MULTIDRDATA& data, bool isEraserData, int curPenID)
{
    PenPressureDialog* dialog = m_pPenPressureDialog;
    if (!dialog || isEraserData != dialog->isEraserTab() || curPenID != dialog->penId())
        return;
    if (CPenDrawWidget* area = dialog->currentDrawWidget())
        area->DrawPenData((data.status & kPressureTipBit) != 0, data.pressure, data.screenX, data.screenY);
}
