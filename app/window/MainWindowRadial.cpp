// The radial menu: the pop-up that action 406 opens at the cursor, and the "Radial Menu" tab
// whose eight choosers edit the current device's first set of sectors.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/ActionCode.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/RadialDialog.h"
#include "ui/remote/NumberCombox.h"

#include <QDebug>
#include <QListWidget>

#include <mutex>

namespace {

// The function menus' entry that puts back a control's default function.
constexpr short kRadialRestoreDefaultAction = 10;

} // namespace

// The pop-up is created on first use and kept, so its signals are connected once and repeated
// openings do not call the slots twice.
void MainWindow::ShowRadialDialog()
{
    if (!m_pCurTablet)
        return;
    if (!m_pRadialDialog) {
        m_pRadialDialog = new RadialDialog(nullptr);
        connect(m_pRadialDialog, &RadialDialog::ShowRadialPage, this, &MainWindow::onShowRadialPage);
        connect(m_pRadialDialog, &RadialDialog::PostActionMsg, this, &MainWindow::ReceivActionMsg);
    }
    // Handed over at each opening, because the current device may have changed since the last one.
    // The pop-up refers to the device's own records, which is why ForgetRadialRecords exists.
    m_pRadialDialog->SetRadialData(m_pCurTablet->m_pXmlData);
    m_pRadialDialog->show();
}

// Detaches the pop-up from a device's records, but only if it shows that device; one showing
// another device is left alone. The null test keeps a device without records from matching a
// pop-up that has none either.
void MainWindow::ForgetRadialRecords(CTablet* tablet)
{
    if (m_pRadialDialog && tablet->m_pXmlData && m_pRadialDialog->RadialData() == tablet->m_pXmlData)
        m_pRadialDialog->ForgetRadialData();
}

void MainWindow::onShowRadialPage() {}

// Works in two steps: the functions are copied under the lock, and the choosers are set after it
// is released, so no widget code runs with the records locked. Without a held device the choosers
// keep what they show.
void MainWindow::ShowRadialSectors()
{
    // Copied under the lock from the current device, and only while it is still in its slot:
    // a device that went may have left m_pCurTablet behind until the window hears of it.
    int actions[kRadialComboCount] = {};
    QString texts[kRadialComboCount];
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        CTablet* tablet = HeldCurrentTablet();
        if (!tablet || !tablet->m_pXmlData)
            return;
        const RADIALSETDATA& set = tablet->m_pXmlData->RadialCurrent.Set[0];
        for (int k = 0; k < kRadialComboCount; ++k) {
            actions[k] = set.Item[k].func.Actid;
            texts[k] = RecordText(set.Item[k].func.text);
        }
    }
    for (int k = 0; k < kRadialComboCount; ++k) {
        if (m_RadialCombos[k])
            m_RadialCombos[k]->SetAction(actions[k], texts[k]);
    }
}

// Stores the function picked in one chooser, then updates the chooser, saves, and refreshes the
// pop-up's captions. Sectors are numbered from 1: number 1 edits Item[0] and number 8 edits
// Item[7].
void MainWindow::OnRadialNumberComboxChange(int number, short functionId, short actionId, QString functionText)
{
    if (!m_pCurTablet || !m_pCurTablet->m_pXmlData)
        return;
    DEVICEXMLDATA* root = m_pCurTablet->m_pXmlData;
    KEYFUNDATA* item = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        RADIALITEMDATA* sector = RecordAt(root->RadialCurrent.Set[0].Item, number - 1);
        const RADIALITEMDATA* fallback = RecordAt(root->RadialDefault.Item, number - 1);
        // A number without a sector ends here, before number - 1 is used as an index into
        // m_RadialCombos.
        if (!sector || !fallback) {
            qWarning() << "OnRadialNumberComboxChange: no sector" << number;
            return;
        }
        item = &sector->func;
        // The restore entry is not stored as an action. The sector's default id, action and text
        // are copied instead, and functionId and functionText are ignored.
        if (actionId == kRadialRestoreDefaultAction) {
            item->id = fallback->func.id;
            item->Actid = fallback->func.Actid;
            std::memcpy(item->text, fallback->func.text, sizeof item->text);
        } else {
            // A longer string would be cut, maybe inside a key pair: the old function stays.
            const QByteArray text = functionText.toUtf8();
            // Counts UTF-8 bytes, not characters, and keeps one byte for the terminating zero: a
            // field of 8 bytes would take 7 and refuse 8.
            if (text.size() >= qsizetype(sizeof item->text)) {
                qWarning() << "OnRadialNumberComboxChange: the function of sector" << number << "has"
                           << text.size() << "bytes, more than" << sizeof item->text - 1 << "; not changed";
                // Puts the chooser back on the function that is still stored, so it does not show
                // the refused one.
                if (m_RadialCombos[number - 1])
                    m_RadialCombos[number - 1]->SetAction(item->Actid, RecordText(item->text));
                return;
            }
            item->id = functionId;
            item->Actid = actionId;
            SetRecordText(item->text, text);
        }
    }
    // Shows the record's values rather than the arguments, so after a restore the chooser displays
    // the default function and not the restore entry.
    if (m_RadialCombos[number - 1])
        m_RadialCombos[number - 1]->SetAction(item->Actid, RecordText(item->text));
    m_pCurTablet->SaveRadialConfig();
    // The pop-up may be showing another device, whose captions have not changed.
    if (m_pRadialDialog && m_pRadialDialog->RadialData() == root)
        m_pRadialDialog->RefreshCaptions();
}

void MainWindow::on_RadialPicRestoreBtn_clicked()
{
    // With no entry selected in the left list, the question is asked with an empty name.
    QListWidgetItem* item = ui->listWidget_left->currentItem();
    {
        ApplyToAllAPP box(this);
        box.SetTipsType(ApplyToAllAPP::ResetNamed, item ? item->text() : QString());
        box.MoveToParentCenter();
        // A change of device rejects the question, so a yes meant for one device is not carried
        // out on the next, as RestoreRadialDefaults acts on whichever device is current.
        connect(this, &MainWindow::PenTabletChange, &box, &QDialog::reject);
        connect(this, &MainWindow::HideDialog, &box, &QDialog::reject);
        if (box.exec() != QDialog::Accepted)
            return;
    }
    RestoreRadialDefaults();
}

void MainWindow::RestoreRadialDefaults()
{
    if (!m_pCurTablet || !m_pCurTablet->m_pXmlData)
        return;
    DEVICEXMLDATA* root = m_pCurTablet->m_pXmlData;
    // Set around the copying and the chooser update, and lifted before SaveRadialConfig, so the
    // restore ends in one save of the finished set. Keep that order.
    m_pCurTablet->SetSaveLock(true);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        // The loop indexes both arrays by the chooser count. If the number of default sectors
        // changes, the build fails instead of the loop missing some or reading past the end.
        static_assert(sizeof root->RadialDefault.Item / sizeof root->RadialDefault.Item[0] == kRadialComboCount);
        for (int k = 0; k < kRadialComboCount; ++k)
            root->RadialCurrent.Set[0].Item[k].func = root->RadialDefault.Item[k].func;
    }
    // Called after the lock scope has closed; it takes the lock itself and reads the sectors just
    // restored.
    ShowRadialSectors();
    m_pCurTablet->SetSaveLock(false);
    m_pCurTablet->SaveRadialConfig();
    if (m_pRadialDialog && m_pRadialDialog->RadialData() == root)
        m_pRadialDialog->RefreshCaptions();
}

// Takes nothing from the choosers: each change is already in the record through
// OnRadialNumberComboxChange, so this only saves the records again.
void MainWindow::on_RadialPicSaveBtn_clicked()
{
    if (m_pCurTablet)
        m_pCurTablet->SaveRadialConfig();
}
