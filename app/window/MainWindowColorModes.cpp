// The pen display's colour modes on the display page's "Color Settings" tab: applying a mode
// (sent to the display, or only shown when the display reported it), the APPLIED markers and
// m_curColorTab, the colour list and its sub-tabs, the Pantone row's texts per model, and the
// user mode edited live in ModePreference.
//
// The device's record is read and written under g_TabletsMutex and only while the device is
// still in its slot; across the dialogs' modal runs the page keeps the device, never a record,
// and finds both again afterwards.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/SubDevice.h"
#include "records/TabletRecords.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/language/LanguageText.h"
#include "ui/mapping/ColorModeCommands.h"
#include "ui/mapping/ModePreference.h"

#include <QDate>
#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

#include <iterator>
#include <mutex>

namespace {

using ColourLock = std::lock_guard<std::recursive_mutex>;
namespace Colour = ColorModeCommands;

// The notice after a mode was sent: the first quoted marker becomes the mode's name.
const QString kColourApplyTips = QStringLiteral("The color setting is now \"#1\" .");
// The quotes belong to the marker, so they go when the name is put in: with the mode name "sRGB"
// the default text reads: The color setting is now sRGB .
const QString kColourApplyMarker = QStringLiteral("\"#1\"");
// The Pantone row: its name on the larger model, the colour space it stands for on type 50.
const QString kColourP3D65 = QStringLiteral("P3-D65");
const QString kColourPantone = QStringLiteral("Pantone");
const QString kColourPantoneRowPadding = QStringLiteral("    ");
// Markup, so it is added only to the label, which renders it; a list item draws plain text and
// would show the tags.
const QString kColourRegisteredMark = QStringLiteral("<font>&reg;</font>");
const QString kColourPantoneDescription = QStringLiteral(
    "A proprietary color space used across creative industries to manage color from design to production. The "
    "Stylora Pen Display accurately simulates the full range of Pantone Colors.");

// Call with g_TabletsMutex held.
Colour::UserMode StoredUserMode(const TABLETXMLDATA& data)
{
    // A copy by value, so a caller can release the lock before it sends commands or runs a dialog
    // and needs no pointer into the record.
    Colour::UserMode mode;
    mode.red = data.RgbR;
    mode.green = data.RgbG;
    mode.blue = data.RgbB;
    mode.brightness = data.BcgB;
    mode.contrast = data.BcgC;
    mode.gamma = data.BcgG;
    mode.temperature = data.Temperature;
    mode.kind = data.ColorSetMode;
    return mode;
}

void SendColourCommand(CTablet* tablet, const Colour::Params& p)
{
    // The fourth and fifth values are narrowed to signed 8 bits: 200 goes out as -56, the same bit
    // pattern.
    tablet->SendDisplayCommand(p[0], p[1], p[2], qint8(p[3]), qint8(p[4]), p[5]);
}

} // namespace

// With sendToDevice false there is neither a command nor a notice; only the marker, m_curColorTab
// and possibly the list row follow the mode.
void MainWindow::ApplyColorMode(CTablet* tablet, int colorModeId, bool sendToDevice)
{
    if (tablet && sendToDevice) {
        bool held = false;
        bool hasRecord = false;
        Colour::UserMode stored;
        {
            // The lock covers only the slot check and the copy of the stored values; the commands
            // go out after it is released.
            ColourLock lock(g_TabletsMutex);
            held = TabletSlots::holds(tablet);
            if (const TABLETXMLDATA* data = held ? tablet->GetTabletXmlData() : nullptr) {
                hasRecord = true;
                stored = StoredUserMode(*data);
            }
        }
        if (held) {
            // Ids from kFirstUserModeId on expand into a list of commands built from the stored
            // values, or from null when the device has no record. A lower id is a single command
            // that carries the id itself.
            const QList<Colour::Params> commands = colorModeId >= Colour::kFirstUserModeId
                                                       ? Colour::ApplyUserMode(hasRecord ? &stored : nullptr)
                                                       : QList<Colour::Params>{Colour::Command(
                                                             Colour::Action::ApplyColorMode, colorModeId)};
            for (const Colour::Params& command : commands)
                SendColourCommand(tablet, command);
        }
    }
    // The notice is modal, so the marker below moves only once the user has closed it. The device
    // may change meanwhile, which is why tablet is not used again and the current device is looked
    // up afresh.
    if (sendToDevice)
        ShowColorModeNotice(colorModeId);
    ShowAppliedColorMode(colorModeId);

    // Without its descriptor strings the device is not asked for its mode: the list follows
    // what was applied.
    bool noStrings = false;
    {
        ColourLock lock(g_TabletsMutex);
        CTablet* current = HeldCurrentTablet();
        noStrings = current && current->m_bNoDescriptor != 0;
    }
    // m_curColorTab counts from 1, so 3 selects row 2. The range check is needed because
    // ShowAppliedColorMode leaves the earlier value in place for an id without a row.
    if (!noStrings || m_curColorTab < 1 || m_curColorTab > Colour::kListRowCount)
        return;
    if (ui->isBuilt(Ui_MainWindow::Page::Preferences))
        ui->PreferColorListView->setCurrentRow(m_curColorTab - 1);
    else
        m_PreferencesShown.colorListRow = m_curColorTab - 1;
}

void MainWindow::ShowColorModeNotice(int colorModeId)
{
    QListWidget* list = ui->preferences()->PreferColorListView;
    QString name;
    // The selected row's text wins over colorModeId. Without a selection the name comes from the
    // language text for the id, with the text of the id's own row as the fallback, or an empty
    // name if it has no row.
    if (const QListWidgetItem* current = list->currentItem()) {
        name = current->text();
    } else {
        const QListWidgetItem* own = list->item(Colour::ListRow(colorModeId));
        name = LanguageText(QStringLiteral("Preference.ColorListView") + QString::number(colorModeId),
                            own ? own->text() : QString());
    }
    QString text = LanguageText(QStringLiteral("Preference.ColorApplyTips"), kColourApplyTips);
    const qsizetype marker = text.indexOf(kColourApplyMarker);
    // A translation without the quoted marker is shown unchanged, as indexOf then gives -1.
    if (marker >= 0)
        text.replace(marker, kColourApplyMarker.size(), name);
    ExportSuccessMessageBox box(this);
    // The box closes itself when the device changes or dialogs are to be hidden; otherwise exec()
    // would keep waiting for the user.
    connect(this, &MainWindow::PenTabletChange, &box, &QDialog::reject);
    connect(this, &MainWindow::HideDialog, &box, &QDialog::reject);
    box.SetMessageText(text);
    box.MoveToParentCenter();
    box.exec();
}

QPushButton* MainWindow::AppliedColorMarker(int row) const
{
    // By list row; the gap (row 7) has none.
    QPushButton* const markers[] = {ui->preferences()->RgbAppliedBtnDis1, ui->preferences()->RgbAppliedBtnDis2, ui->preferences()->RgbAppliedBtnDis3,
                                    ui->preferences()->RgbAppliedBtnDis4, ui->preferences()->RgbAppliedBtnDis5, ui->preferences()->RgbAppliedBtnDis6,
                                    ui->preferences()->RgbAppliedBtnDis7, nullptr,           ui->preferences()->RgbAppliedBtnDis9,
                                    ui->preferences()->RgbAppliedBtnDis10, ui->preferences()->RgbAppliedBtnDis11};
    // Ties the table to the list length: a row added to the list without an entry here stops the
    // build instead of shifting the markers. Row 6 is button 7, row 7 null and row 8 button 9.
    static_assert(std::size(markers) == Colour::kListRowCount);
    return row >= 0 && row < int(std::size(markers)) ? markers[row] : nullptr;
}

void MainWindow::ShowAppliedColorMode(int colorModeId)
{
    const int row = Colour::ListRow(colorModeId);
    const bool built = ui->isBuilt(Ui_MainWindow::Page::Preferences);
    if (built) {
        // Every marker is hidden before one is shown, so at most one mode reads as applied. The
        // gap's null entry is skipped.
        for (int r = 0; r < Colour::kListRowCount; ++r) {
            if (QPushButton* marker = AppliedColorMarker(r))
                marker->hide();
        }
    } else {
        // Kept for the page: its mark, and the date of a calibration applied.
        m_PreferencesShown.appliedColorRow = row;
    }
    // An id without a row leaves no marker showing, but m_curColorTab keeps its last value.
    if (row < 0)
        return;
    if (QPushButton* marker = built ? AppliedColorMarker(row) : nullptr)
        marker->show();
    // One above the list row: row 8 gives 9. ApplyColorMode takes the 1 off again.
    m_curColorTab = row + 1;
    const QString note = Colour::DateNote(QDate::currentDate());
    if (colorModeId == Colour::kCalibration1Id)
        ShowCalibrationNote(m_PreferencesShown.calibration1Note, &Ui_MainWindow::RgbLabelCustomtextEdit9, note);
    else if (colorModeId == Colour::kCalibration2Id)
        ShowCalibrationNote(m_PreferencesShown.calibration2Note, &Ui_MainWindow::RgbLabelCustomtextEdit10, note);
}

// The edit is passed as a pointer to member, so the widget is looked up only in the branch where
// the page is built. Before that, the note waits in kept.
void MainWindow::ShowCalibrationNote(std::optional<QString>& kept, QTextEdit* Ui_MainWindow::*edit, const QString& note)
{
    if (ui->isBuilt(Ui_MainWindow::Page::Preferences))
        (ui->*edit)->setPlainText(note);
    else
        kept = note;
}

void MainWindow::RgbAppliedBtnMessage(int id)
{
    ApplyColorMode(m_pCurTablet, id, true);
}

void MainWindow::onShowCustomRGBChange(int item, int value)
{
    // Items without a preview action are ignored. The value goes to the display only; nothing is
    // written to the record here.
    const std::optional<Colour::Action> action = Colour::PreviewOfItem(item);
    if (!action)
        return;
    CTablet* tablet = nullptr;
    {
        ColourLock lock(g_TabletsMutex);
        tablet = HeldCurrentTablet();
    }
    if (tablet)
        SendColourCommand(tablet, Colour::Command(*action, value));
}

void MainWindow::on_PreferColorListView_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous)
{
    QListWidget* list = ui->preferences()->PreferColorListView;
    if (!current)
        return;
    int row = list->row(current);
    // The gap before the calibrations is no mode: the previous row stays.
    if (row == Colour::kSeparatorRow)
        row = previous ? list->row(previous) : -1;
    if (row < 0)
        return;
    {
        // setCurrentRow would emit currentItemChanged and enter this handler again, hence the
        // blocker.
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
    }
    // The row is used directly as the tab index, so the sub-tabs must keep the list's order and
    // count the gap as well.
    ui->preferences()->PreferDisplayTabWidget2->setCurrentIndex(row);
}

void MainWindow::on_RgbLabelCustomtextEdit11_textChanged()
{
    // Runs for text set by code as well as for typing, so whatever the edit shows lands in the
    // current device's record. It is not saved to disk here.
    ColourLock lock(g_TabletsMutex);
    if (TABLETXMLDATA* data = HeldPreferenceRecord())
        data->ColorSetNotes = ui->preferences()->RgbLabelCustomtextEdit11->toPlainText();
}

void MainWindow::on_RgbAppliedCustBtn11_clicked()
{
    QPointer<CTablet> tablet;
    Colour::UserMode stored;
    QString notes;
    {
        ColourLock lock(g_TabletsMutex);
        CTablet* current = HeldCurrentTablet();
        const TABLETXMLDATA* data = current ? current->GetTabletXmlData() : nullptr;
        if (!data)
            return;
        // A QPointer turns null if the device is deleted while the dialog runs; a plain pointer
        // would dangle.
        tablet = current;
        stored = StoredUserMode(*data);
        notes = data->ColorSetNotes;
    }
    ModePreference dialog(this);
    dialog.MoveToParentCenter();
    dialog.SetValues(qint16(stored.red), qint16(stored.green), qint16(stored.blue), qint16(stored.brightness),
                     qint16(stored.contrast), stored.gamma);
    dialog.SetNotes(notes, qint16(stored.temperature));
    dialog.SetKind(stored.kind);
    connect(this, &MainWindow::VegaDisConnect, &dialog, &QDialog::reject);
    // Each change in the dialog reaches the display at once, while exec() below is still running.
    connect(&dialog, &ModePreference::SetCustomRgb, this, &MainWindow::onShowCustomRGBChange, Qt::DirectConnection);
    const bool accepted = dialog.exec() == QDialog::Accepted;

    // The device may have gone, or its settings been loaded again, while the dialog ran.
    CTablet* device = nullptr;
    Colour::UserMode chosen;
    QString chosenNotes;
    {
        ColourLock lock(g_TabletsMutex);
        // Both the slot and the record are checked again, since the pointers from before the
        // dialog may no longer hold. Past the two early returns below, device is not null.
        device = TabletSlots::holds(tablet) ? tablet.data() : nullptr;
        TABLETXMLDATA* data = device ? device->GetTabletXmlData() : nullptr;
        if (accepted && data) {
            data->ColorSetMode = qint16(
                dialog.GetValues(data->RgbR, data->RgbG, data->RgbB, data->BcgB, data->BcgC, data->BcgG));
            dialog.GetNotes(chosenNotes, data->Temperature);
            data->ColorSetNotes = chosenNotes;
            // Copied after both dialog calls, so that it carries the new colour values as well as
            // the new temperature.
            chosen = StoredUserMode(*data);
        } else if (accepted) {
            qWarning() << "user mode: the pen display went while its dialog was open, nothing is stored";
            return;
        }
    }
    if (!accepted) {
        // Cancelling undoes the live preview on the display. The record was not touched, so there
        // is nothing to restore in it.
        if (device)
            SendColourCommand(device, Colour::Command(Colour::Action::CancelPreview));
        return;
    }
    // The kind was not chosen in this run: the display previews the stored one once more.
    if (!dialog.IsModeChosen()) {
        // An RGB mode takes three previews, one per channel; otherwise a single temperature
        // preview is enough.
        if (chosen.kind == Colour::kStoredKindRgb) {
            SendColourCommand(device, Colour::Command(Colour::Action::PreviewRed, chosen.red));
            SendColourCommand(device, Colour::Command(Colour::Action::PreviewGreen, chosen.green));
            SendColourCommand(device, Colour::Command(Colour::Action::PreviewBlue, chosen.blue));
        } else {
            SendColourCommand(device, Colour::Command(Colour::Action::PreviewTemperature, chosen.temperature));
        }
    }
    // The page's notes edit stores what it shows in the current device's record.
    if (device == m_pCurTablet)
        ui->preferences()->RgbLabelCustomtextEdit11->setPlainText(chosenNotes);
    // Passing false moves the marker without sending the mode or showing the notice, because the
    // display already has the values from the previews. CommitPreview then makes it keep them.
    ApplyColorMode(m_pCurTablet, Colour::kUserModeId, false);
    SendColourCommand(device, Colour::Command(Colour::Action::CommitPreview));
    // Saved last, with g_TabletsMutex already released by this function.
    device->SavePreferenceConfig();
}

// Only these two models change the texts; for another type the row and labels stay as they were.
// Each branch sets the visibility of the same widgets, so switching between the models leaves
// nothing over from the other.
void MainWindow::UpdateColorModeTexts(int deviceType)
{
    QListWidgetItem* row = ui->preferences()->PreferColorListView->item(Colour::kPantoneRow);
    if (deviceType == DeviceType::Display16) {
        ui->preferences()->PantoneLogo->hide();
        if (row)
            row->setText(kColourP3D65);
        ui->preferences()->RgbLabel7->setText(kColourP3D65);
        // The two models have separate language keys but share one built-in description as the
        // fallback.
        ui->preferences()->RgbLabelContext7->setText(
            LanguageText(QStringLiteral("Preference.RgbLabelContext7RZ"), kColourPantoneDescription));
        ui->preferences()->RgbLabel7_2->hide();
    } else if (deviceType == DeviceType::Display24) {
        ui->preferences()->PantoneLogo->show();
        const QString name = LanguageText(QStringLiteral("Preference.ColorListView9"), kColourPantone);
        // The padding goes to the list row only; the label below gets the bare name with the mark.
        if (row)
            row->setText(name + kColourPantoneRowPadding);
        ui->preferences()->RgbLabel7->setText(name + kColourRegisteredMark);
        ui->preferences()->RgbLabelContext7->setText(
            LanguageText(QStringLiteral("Preference.RgbLabelContext7"), kColourPantoneDescription));
        ui->preferences()->RgbLabel7_2->show();
    }
}
