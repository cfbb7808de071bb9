// MainWindow: the import of a settings file (settings menu, entry 2).

#include "app/window/MainWindow.h"

#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/DifferentKeyboard.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/dialogs/ImportUserSettings.h"
#include "ui/dialogs/MissAppDialog.h"
#include "ui/dialogs/SettingsFileDialog.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/language/LanguageText.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "records/SubDevice.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "settings/StartupConfig.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <algorithm>
#include <mutex>

namespace {

using TabletsLock = std::lock_guard<std::recursive_mutex>;

const QString kAllSettingsSuffix = QStringLiteral("pcfg");
const QString kOtherApp = QStringLiteral("Other.app");
const QString kWin = QStringLiteral("Win");
// The application bar's catch-all entry: a device's own current set.
constexpr int kOwnConfigIndex = 1;
// A remote's left-list name is made unique with at most this many "#".
constexpr int kUniqueNameTries = 6;

// A function and not a constant, so the text is looked up at the moment of use and follows the
// language then in force.
QString ImportFailedText()
{
    return LanguageText(QStringLiteral("Import.Failed"), QStringLiteral("Import failed."));
}

} // namespace

// Blocks in exec until the notice is closed. The two connections close it from outside, so that a
// device change or a request to hide dialogs does not leave it waiting; they end with the local
// object.
void MainWindow::ShowNotice(const QString& text)
{
    ApplyToAllAPP notice(nullptr);
    notice.SetTipsType(ApplyToAllAPP::Notice, QString());
    notice.SetTipsText(text);
    connect(this, &MainWindow::PenTabletChange, &notice, &QWidget::close);
    connect(this, &MainWindow::HideDialog, &notice, &QWidget::close);
    notice.exec();
}

void MainWindow::onImportConfiguration()
{
    // Settled before the first dialog, and it decides what may be chosen: without a selected
    // remote page the file dialog offers only pcfg files.
    RemoteWidget* remotePage = SelectedRemotePage();
    const QString fileName = SettingsFileDialog::GetOpenFileName(
        this, LanguageText(QStringLiteral("Setting.item2"), QStringLiteral("Please choose config file")),
        SettingsFileDialog::StartFolder(),
        remotePage ? QStringLiteral("Files(*.pcfg *.rmcfg)") : QStringLiteral("Files(*.pcfg)"));
    if (fileName.isEmpty())
        return;

    // Splits the import in two: a pcfg file replaces the whole configuration, any other file goes
    // into the selected remote page for one application.
    const bool allSettings = QFileInfo(fileName).suffix() == kAllSettingsSuffix;
    int position = -1;
    QString displayName;
    if (allSettings) {
        // Tested before the import dialog is shown, so a file without an accepted version ends
        // here with a notice and nothing changed.
        if (!GetConfigXMLFileVersion(fileName)) {
            qInfo() << "GetConfigXMLFileVersion Error";
            DifferentKeyboard notice(nullptr);
            notice.SetTipType(DifferentKeyboard::DriverVersion);
            notice.exec();
            return;
        }
        position = 1;
    } else {
        const QString appNames = CXmlConfig::GetFileNotesAppNames(fileName);
        // The stored text holds two names: the first is shown in the import dialog, the second is
        // used in the question about a missing application.
        displayName = ImportUserSettings::SplitAppNames(appNames).first;
        position = ImportUserSettings::ImportAppPosition(appNames);
        if (position == ImportUserSettings::kImportAppMissing) {
            MissAppDialog question(nullptr);
            question.SetAppName(ImportUserSettings::SplitAppNames(appNames).second);
            connect(this, &MainWindow::PenTabletChange, &question, &QWidget::close);
            connect(this, &MainWindow::HideDialog, &question, &QWidget::close);
            if (question.exec() != QDialog::Accepted)
                return;
            // The user goes on without the application: the missing mark is replaced by -1, so the
            // import dialog is not given the special value.
            position = -1;
        }
    }

    ImportUserSettings dialog(nullptr);
    dialog.SetAllSettingsMode(allSettings);
    dialog.SetCurrentInfo(m_strDriverVersion, m_strLanguageName);
    dialog.SetImportApp(position, displayName);
    dialog.ShowFile(fileName);
    connect(this, &MainWindow::PenTabletChange, &dialog, &QWidget::close);
    connect(this, &MainWindow::HideDialog, &dialog, &QWidget::close);

    // A single application's settings need a remote to go into, so the import ends here without
    // one. The whole configuration needs none, and the dialog then works with a null record.
    if (!remotePage) {
        dialog.SetRemoteXmlData(nullptr);
        if (!allSettings) {
            ShowNotice(LanguageText(QStringLiteral("Common.error"),
                                                QStringLiteral("Import Error,Please connect remote device and select it!")));
            return;
        }
    } else {
        dialog.SetRemoteXmlData(remotePage->GetRemoteXmlData());
    }

    const QString os = dialog.GetFileOS();
    // A file that names no system is let through; only one that names a system other than Win is
    // refused.
    if (!os.isEmpty() && os != kWin) {
        DifferentKeyboard notice(nullptr);
        notice.SetTipType(DifferentKeyboard::OperatingSystem);
        notice.exec();
        return;
    }

    if (dialog.exec() != QDialog::Accepted) {
        // Starts over from the file choice, with the selected page determined anew. The return
        // below then ends this round, so nothing is imported twice.
        if (dialog.IsChooseAgain())
            onImportConfiguration();
        return;
    }

    const int n = dialog.GetImportAppIndex();
    // Entries 0 and 1 both mean the catch-all. Above that the list is offset by two: 2 gives
    // g_Applist[0], 3 gives g_Applist[1]. An index past the end also falls back to the catch-all
    // and does not fail.
    const QString application = n <= 1 ? kOtherApp : CGlobalData::g_Applist.value(n - 2, kOtherApp);
    const bool foreground = isActiveWindow();
    // Done before the import, so that the remote page already stands on the chosen application
    // when ImportRemoteAppConfig is called.
    for (RemoteWidget* page : std::as_const(m_RemoteWidgetList))
        page->SetCurrentApp(application, n, foreground);
    m_curAppIndex = n;

    // Into the Key Pod the dialog backed up and was shown for.
    if (!allSettings) {
        // The dialogs above ran an event loop, in which the remote may have been unplugged and its
        // page deleted. The list is searched by pointer value alone, and the page is used only if
        // it is still there.
        const bool imported = m_RemoteWidgetList.contains(remotePage) && remotePage->ImportRemoteAppConfig(fileName);
        // The bar counts from 0 where n counts from 1, so n = 3 selects item 2. It is set even if
        // the import failed, as the pages were already switched.
        ui->widget_apps->SetCurrentItem(n - 1);
        if (!imported) {
            qWarning().noquote() << "Import: the settings of" << fileName << "were not imported";
            ShowNotice(ImportFailedText());
        }
        return;
    }

    // config.xml is replaced whole, or stays as it was.
    QFile chosen(fileName);
    const QString userConfig = StartupConfig::ConfigFileInUse();
    if (!chosen.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Import: cannot read" << fileName << chosen.errorString();
        ShowNotice(ImportFailedText());
        return;
    }
    // The whole file is in memory before the configuration is touched. readAll returns what it got
    // even after an error, so the error state must be asked separately; otherwise a half-read file
    // could be written.
    const QByteArray bytes = chosen.readAll();
    const bool read = chosen.error() == QFileDevice::NoError;
    chosen.close();
    if (!read || !CXmlConfig::WriteFileBytes(userConfig, bytes)) {
        qWarning().noquote() << "Import: cannot copy" << fileName << "over" << userConfig;
        ShowNotice(ImportFailedText());
        return;
    }

    ExportSuccessMessageBox success(nullptr);
    success.SetMessageText(LanguageText(QStringLiteral("Common.ImportSuccess"), QStringLiteral("Import successful.")));
    success.exec();

    // The records are rebuilt from the new file first; the application bar is then filled from the
    // list loaded there.
    ReloadAllDeviceSettings();
    UpdateAppListUI();

    // Asked only after the bar has been rebuilt, so the name belongs to the new list.
    const QString current = ui->widget_apps->GetCurItemName();
    const bool front = isActiveWindow();
    for (PentabletWidget* page : std::as_const(m_PentabletWidgetList)) {
        page->SetCurrentApp(current, m_curAppIndex, front);
        CTablet* tablet = page->GetTablet();
        if (!tablet)
            continue;
        QString name;
        {
            // The name is copied inside the lock and used outside it, so no record is read while
            // the widgets are updated. If the tablet has no data, the name stays empty.
            TabletsLock lock(g_TabletsMutex);
            if (const TABLETXMLDATA* data = tablet->GetTabletXmlData())
                name = RecordText(data->name);
        }
        page->SetDeviceDisplayName(name);
        if (QListWidgetItem* item = m_ListItemPageMap.key(page)) {
            item->setText(name);
            item->setToolTip(name);
            UpdateHomeCellName(item, name);
        }
        break;
    }
}

// Replaces the records of every open device with those of the new file, without a page ever
// pointing to a freed record. The old remote records are set aside, the new ones are loaded under
// the lock, the pages are moved over, and only at the end are the old ones released or kept.
void MainWindow::ReloadAllDeviceSettings()
{
    // Owns the old remote records until the function ends. It stands outside the slot loop because
    // pages still read their old record while the new one is being looked up.
    std::vector<std::unique_ptr<REMOTEXMLDATA>> dropped;
    QList<RemoteWidget*> renamed;
    // The new file's application list, also when no device is connected.
    LoadApplicationList();
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = nullptr;
        QList<SUBDEVICE> devices;
        {
            // The action thread handles one event under this lock: it sees this device's old
            // settings or its new ones, never an emptied remote list or a freed record.
            TabletsLock lock(g_TabletsMutex);
            tablet = TabletSlots::at(slot);
            if (!tablet || !tablet->m_pXmlData)
                continue;
            DEVICEXMLDATA& data = *tablet->m_pXmlData;
            data.bRadialLoaded = false;
            // No cache keeps a pointer into the records that leave.
            CAction::ForgetSettingsRecords();
            tablet->m_pCurRemoteAppConfig = nullptr;
            // Always takes the first entry until none is left, since TakeRemote shortens the list
            // and an index would skip entries.
            while (!data.RemoteList.isEmpty())
                dropped.push_back(TakeRemote(data, RecordText(data.RemoteList.first()->key)));
            // A copy, because the second loop below walks the devices after the lock has been
            // released.
            devices = tablet->m_SubDevices;
            for (const SUBDEVICE& device : std::as_const(devices)) {
                tablet->LoadDeviceConfig(device);
                if (DeviceType::isPenTablet(device.Type) || DeviceType::isPenDisplay(device.Type)) {
                    // The device's pages show its new current set until their application is
                    // made current again below: none keeps a record that was freed.
                    for (PentabletWidget* page : std::as_const(m_PentabletWidgetList)) {
                        if (page->GetTablet() == tablet)
                            page->SetCurrentApp(QString(), kOwnConfigIndex, false);
                    }
                    // What follows is for remotes; a pen device's pages have just been dealt with.
                    continue;
                }
                const QString key = RecordText(device.Mac);
                // Looked up after LoadDeviceConfig, as the list was emptied above. Null means the
                // load produced no record for this address, and the page then keeps its old one.
                REMOTEXMLDATA* record = FindRemote(data, key);
                for (RemoteWidget* page : std::as_const(m_RemoteWidgetList)) {
                    const REMOTEXMLDATA* shown = page->GetRemoteXmlData();
                    // Pages are matched by key text, since the pointers differ by now. The shown
                    // record can still be read because it lies in the dropped list.
                    if (record && shown && RecordText(shown->key) == key) {
                        page->SetRemoteXmlData(record);
                        renamed << page;
                    }
                }
            }
        }
        // The pages' names, the queries and the pages' applications.
        for (const SUBDEVICE& device : std::as_const(devices)) {
            if (DeviceType::isPenTablet(device.Type) || DeviceType::isPenDisplay(device.Type)) {
                UpdateUIForCurrentApp(false);
                UpdatePreferencePage();
            }
            // Sent outside this lock, so other threads that need the records are not held up by
            // the device queries.
            tablet->QuerySleepTime(device.Address);
            tablet->QueryOLEDBrightness(device.Address);
            if (!DeviceType::isPenTablet(device.Type) && !DeviceType::isPenDisplay(device.Type))
                UpdateUIForCurrentApp(true);
        }
    }
    // Each page's name unique among the new records of the other pages.
    for (RemoteWidget* page : std::as_const(renamed)) {
        QString name;
        {
            TabletsLock lock(g_TabletsMutex);
            name = RecordText(page->GetRemoteXmlData()->name);
        }
        // Example: two other pages have records named Pod and Pod#, and this one is Pod. The first
        // two rounds clash and append a sign each, the third finds Pod## free and stops. The
        // comparison reads the records, while the longer name goes only to the page and its list
        // entry, not into this page's record.
        for (int attempt = 0; attempt < kUniqueNameTries; ++attempt) {
            bool clash = false;
            TabletsLock lock(g_TabletsMutex);
            for (RemoteWidget* other : std::as_const(m_RemoteWidgetList)) {
                // A page without a record cannot clash and must not be read.
                if (other != page && other->GetRemoteXmlData()
                    && RecordText(other->GetRemoteXmlData()->name) == name)
                    clash = true;
            }
            if (!clash)
                break;
            name += QLatin1Char('#');
        }
        page->SetDeviceDisplayName(name);
        if (QListWidgetItem* item = m_ListItemPageMap.key(page)) {
            item->setText(name);
            item->setToolTip(name);
            UpdateHomeCellName(item, name);
        }
    }
    // A dropped record goes once no page shows it any more.
    for (std::unique_ptr<REMOTEXMLDATA>& record : dropped) {
        // Compared by address: it tells whether a page still stands on exactly this old record, as
        // when the new file had none for its key.
        const bool shown = std::any_of(m_RemoteWidgetList.cbegin(), m_RemoteWidgetList.cend(),
                                       [&](const RemoteWidget* page) { return page->GetRemoteXmlData() == record.get(); });
        // Moved to the window's own list, which keeps the record alive for its page. The others
        // are destroyed with the local vector on return.
        if (shown)
            m_RetiredRemoteRecords.push_back(std::move(record));
    }
}
