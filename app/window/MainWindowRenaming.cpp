// The settings window's renaming: the home cells' rename requests, the rename dialog of pen
// tablets and pen displays with where the new name goes, and the current application's
// display name and notes.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/AppListNames.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "ui/dialogs/EditDeviceName.h"
#include "ui/functions/EditAppDialog.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>

#include <algorithm>
#include <mutex>

namespace {

using RenameLock = std::lock_guard<std::recursive_mutex>;

// Where the pen pages' edit buttons stand behind the application name.
constexpr int kEditAppButtonGap = 35;
constexpr int kEditAppButtonY = 26;

// The file name of an application path without its extension, upper-cased: the label of the
// application rename dialog.
QString RenameAppLabel(const QString& path)
{
    QString name = path.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.toUpper();
}

} // namespace

void MainWindow::onHomeItemClickedRenameButton(QListWidgetItem* item)
{
    // The pens have no name of their own. A cell's item is looked up by its address only: the
    // map holds every item that still has a page.
    if (!item || item == m_pLargePenItem || item == m_pThinPenItem)
        return;
    QWidget* page = m_ListItemPageMap.value(item);
    if (!page)
        return;
    for (RemoteWidget* remote : std::as_const(m_RemoteWidgetList)) {
        if (remote == page) {
            RenameRemoteDevice(item->text(), remote->GetTabletIndex(), remote->GetRemoteXmlData());
            return;
        }
    }
    for (PentabletWidget* device : std::as_const(m_PentabletWidgetList)) {
        if (device == page) {
            onPushButtonEditDisplayNameClicked(device->GetTabletIndex());
            return;
        }
    }
}

void MainWindow::onPushButtonEditDisplayNameClicked(int slot)
{
    // The device is remembered by its object and its key: after the dialog it is written only
    // when the slot still holds that same device.
    CTablet* tablet = nullptr;
    QString key;
    QString name;
    QString notes;
    {
        RenameLock lock(g_TabletsMutex);
        tablet = TabletSlots::at(slot);
        if (const TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr) {
            key = RecordText(data->key);
            name = RecordText(data->name);
            notes = RecordText(data->notes);
        }
    }
    EditDeviceName dialog(this);
    // A device removed or another one shown closes the dialog as not accepted.
    connect(this, &MainWindow::PenTabletChange, &dialog, &QWidget::close);
    dialog.SetNameNotes(name, notes);
    dialog.MoveToParentCenter();
    if (dialog.exec() != QDialog::Accepted)
        return;
    name = dialog.GetDisplayName();
    notes = dialog.GetNotes();

    bool written = false;
    PentabletWidget* shown = nullptr;
    {
        RenameLock lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet && TabletSlots::at(slot) == tablet ? tablet->GetTabletXmlData() : nullptr;
        if (data && RecordText(data->key) == key) {
            SetRecordText(data->name, name, EditDeviceName::kDisplayNameLength);
            SetRecordText(data->notes, notes, EditDeviceName::kNotesLength);
            written = true;
            for (PentabletWidget* page : std::as_const(m_PentabletWidgetList)) {
                if (page->GetTablet() == tablet)
                    shown = page;
            }
        }
    }
    if (!written) {
        qInfo("EditDeviceName: the device of slot %d went while it was renamed; nothing stored", slot);
        return;
    }
    if (shown) {
        shown->SetDeviceDisplayName(name);
        if (QListWidgetItem* item = m_ListItemPageMap.key(shown)) {
            item->setText(name);
            item->setToolTip(name);
            UpdateHomeCellName(item, name);
        }
    }
    if (!tablet->SaveTabletKeyConfig())
        qWarning("EditDeviceName: the new name of the device in slot %d was not saved to config.xml", slot);
    // The pen-display page's name label shows the current device.
    if (tablet == m_pCurTablet)
        ui->preferences()->DisplayNameLabel->setText(name);
    UpdatePenTabletTabs();
}

void MainWindow::onEditApplicationButtonClicked()
{
    if (m_curAppIndex == 1)
        return; // the catch-all entry has no name of its own
    if (!m_pEditAppDialog) {
        m_pEditAppDialog = new EditAppDialog(this);
        // A window of its own: it goes with the settings window.
        connect(this, &QObject::destroyed, m_pEditAppDialog, [dialog = m_pEditAppDialog] { delete dialog; });
        connect(m_pEditAppDialog, &EditAppDialog::EditApplicationNameNotes, this,
                &MainWindow::onEditApplicationNameNotes);
    }
    m_pEditAppDialog->MoveToParentCenter();
    const auto note = g_mapAppListNotes.constFind(m_curAppPath);
    if (note != g_mapAppListNotes.constEnd())
        m_pEditAppDialog->SetAppInfo(RenameAppLabel(m_curAppPath), note->name, note->notes);
    else
        m_pEditAppDialog->SetAppInfo(m_curAppDisplayName, m_curAppDisplayName, QString());
    m_pEditAppDialog->exec();
}

void MainWindow::onEditApplicationNameNotes(QString name, QString notes)
{
    qDebug().noquote() << "name:" << name << " notes:" << notes;
    SetCurAppDisplayName(name);
    const auto note = g_mapAppListNotes.find(m_curAppPath);
    if (note != g_mapAppListNotes.end()) {
        note->name = name;
        note->notes = notes;
        note->flag = 1;
    } else {
        AppListNote added;
        added.name = name;
        added.notes = notes;
        g_mapAppListNotes.insert(m_curAppPath, added);
    }
    // The remote's display shows the names: the engine reads its own copy.
    AppListNames::Publish();
    if (g_pXmlConfig && !g_pXmlConfig->SaveAppListNotes())
        qWarning().noquote() << "The name and notes of" << m_curAppPath << "were not saved to config.xml";
}

void MainWindow::SetCurAppDisplayName(QString name)
{
    for (RemoteWidget* remote : std::as_const(m_RemoteWidgetList))
        remote->SetAppNameLabel(name);
    for (PentabletWidget* page : std::as_const(m_PentabletWidgetList))
        page->SetAppDisplayName(name);
    ShowCurrentAppName(name);
}

void MainWindow::MoveEditAppButton()
{
    const QLabel* label = ui->pens()->LargePenAPPNameLabel;
    const int textWidth = QFontMetrics(label->font()).boundingRect(label->text()).width();
    const QPoint place(std::min(textWidth, label->width()) + kEditAppButtonGap, kEditAppButtonY);
    ui->pens()->pushButton_editApp_ThinPen->move(place);
    ui->pens()->pushButton_editApp_LargePen->move(place);
}
