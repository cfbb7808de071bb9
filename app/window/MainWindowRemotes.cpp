// The settings window's requests of the Key Pod pages that reach beyond one page: copy and
// paste of a key set through the window's buffer, renaming a remote, copying all settings of
// one remote into another, and the dispatch of the pages' requests.
//
// A request acts on the page that made it, found by its remote record among the pages whose
// record a device in the slots still holds; which page the left list shows does not matter
// (a device that goes while a page's dialog is open sends the list back to Home).
//
// The device thread reads the remotes' records while keys are pressed and the dial turns:
// every change of a set or a whole configuration is made holding g_TabletsMutex, and
// configurations that are replaced are freed only after the page, the device and every
// CAction point at the new ones.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/language/LanguageText.h"
#include "ui/remote/RemoteWidget.h"
#include "ui/remote/RenameControllerDialog.h"

#include <QDebug>
#include <QListWidget>
#include <QPointer>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

bool g_bRemoteKeysCopied = false;

namespace {

using RemotesLock = std::lock_guard<std::recursive_mutex>;

constexpr int kRemotesKeyBufferSize = 20;
constexpr int kRemotesRenameCode = 100;
constexpr int kRemotesCopyCode = 200;
constexpr int kRemotesCodeSpan = 100;
constexpr int kRemotesAppNameCode = 999;
constexpr int kRemotesUniqueNameTries = 10;

// The device whose remote list holds the record, or null. Call with g_TabletsMutex held.
CTablet* RemotesOwnerOf(const REMOTEXMLDATA* remote)
{
    for (int slot = 0; remote && slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = TabletSlots::at(slot);
        if (tablet && tablet->m_pXmlData && tablet->m_pXmlData->RemoteList.contains(remote))
            return tablet;
    }
    return nullptr;
}

} // namespace

RemoteWidget* MainWindow::RemotePageOfRecord(const REMOTEXMLDATA* remote) const
{
    RemotesLock lock(g_TabletsMutex);
    if (!remote || !RemotesOwnerOf(remote))
        return nullptr;
    for (RemoteWidget* page : m_RemoteWidgetList) {
        if (page->GetRemoteXmlData() == remote)
            return page;
    }
    return nullptr;
}

void MainWindow::onRemoteCopyAndPasteFun(bool isCopy, int curTab, tagRemote_XMLData* remote)
{
    RemoteWidget* page = RemotePageOfRecord(remote);
    if (!page) {
        qInfo("onRemoteCopyAndPasteFun: the Key Pod that asked to %s set %d is gone", isCopy ? "copy" : "paste",
              curTab);
        return;
    }
    RemotesLock lock(g_TabletsMutex);
    REMOTEAPPCONFIG* config = page->CurrentAppConfig();
    if (!config || curTab < 0 || curTab >= RemoteSetCount)
        return;
    REMOTESETDATA& set = config->Set[curTab];
    if (isCopy) {
        std::copy(set.Key, set.Key + kRemotesKeyBufferSize, m_CopyKeyBuffer);
        g_bRemoteKeysCopied = true;
    } else if (g_bRemoteKeysCopied) {
        // No CAction keeps a key of the set from before the paste.
        CAction::ForgetSettingsRecords();
        for (int k = 0; k < kRemotesKeyBufferSize && m_CopyKeyBuffer[k].Actid != 0; ++k)
            set.Key[k] = m_CopyKeyBuffer[k];
        page->SetCurrentSet(curTab);
        if (config->curID == curTab)
            page->RefreshRemoteDisplay();
    }
    if (CTablet* owner = RemotesOwnerOf(remote))
        owner->SaveRemoteConfig(remote, config);
}

void MainWindow::RenameRemoteDevice(QString name, int slot, tagRemote_XMLData* remote)
{
    QString newName;
    {
        RenameControllerDialog dialog(this, false);
        connect(this, &MainWindow::HideDialog, &dialog, &QWidget::close);
        dialog.SetName(name);
        dialog.MoveToParentCenter();
        dialog.setModal(true);
        if (dialog.exec() != QDialog::Accepted)
            return;
        newName = dialog.GetName();
    }

    // The record is written only while it is still a device's: a remote that went while the
    // dialog was open keeps nothing of the rename.
    RemoteWidget* shown = nullptr;
    CTablet* owner = nullptr;
    {
        RemotesLock lock(g_TabletsMutex);
        owner = RemotesOwnerOf(remote);
        if (!owner) {
            qInfo("RenameRemoteDevice: the remote of slot %d went while it was renamed; nothing stored", slot);
            return;
        }
        // The record's field holds 55 bytes of UTF-8: each candidate is compared as stored.
        const auto stored = [](const QString& text) {
            char field[RemoteNameSize];
            SetRecordText(field, text);
            return RecordText(field);
        };
        newName = stored(newName);
        int tries = 0;
        for (;;) {
            bool clash = false;
            for (RemoteWidget* page : std::as_const(m_RemoteWidgetList)) {
                const REMOTEXMLDATA* other = page->GetRemoteXmlData();
                if (other && other != remote && RecordText(other->name) == newName)
                    clash = true;
            }
            if (!clash)
                break;
            if (tries == kRemotesUniqueNameTries) {
                qWarning().noquote() << "RenameRemoteDevice: no free name for" << newName << "within"
                                     << kRemotesUniqueNameTries << "\"#\"; the remote keeps its name";
                return;
            }
            newName = stored(newName + QLatin1Char('#'));
            ++tries;
        }
        SetRecordText(remote->name, newName);
        for (RemoteWidget* page : std::as_const(m_RemoteWidgetList)) {
            if (page->GetRemoteXmlData() == remote)
                shown = page;
        }
    }
    if (shown) {
        if (QListWidgetItem* item = m_ListItemPageMap.key(shown)) {
            item->setText(newName);
            item->setToolTip(newName);
            UpdateHomeCellName(item, newName);
        }
        shown->SetDeviceDisplayName(newName);
        shown->UpdateRemoteName();
        const int tab = ui->tabWidget->indexOf(shown);
        if (tab >= 0)
            ui->tabWidget->setTabText(tab, newName);
    }
    RemotesLock lock(g_TabletsMutex);
    if (!owner->SaveRemoteConfig(remote, nullptr))
        qWarning("RenameRemoteDevice: the new name of the remote of slot %d was not saved to config.xml", slot);
}

void MainWindow::CopyRemoteSettings(QString sourceName, int slot, tagRemote_XMLData* remote)
{
    // The page that asked, and the page of the remote named sourceName, both still with a
    // device; a Key Pod that went while the dialog was open is told.
    RemoteWidget* target = RemotePageOfRecord(remote);
    if (!target) {
        qInfo().noquote() << "CopyRemoteSettings: the Key Pod that asked for the settings of" << sourceName
                          << "is gone; nothing copied";
        return;
    }
    RemoteWidget* source = nullptr;
    {
        RemotesLock lock(g_TabletsMutex);
        for (RemoteWidget* page : std::as_const(m_RemoteWidgetList)) {
            const REMOTEXMLDATA* record = page->GetRemoteXmlData();
            if (record && RemotesOwnerOf(record) && RecordText(record->name) == sourceName) {
                source = page;
                break;
            }
        }
    }
    if (!source) {
        qInfo().noquote() << "CopyRemoteSettings: the Key Pod" << sourceName << "is gone; nothing copied";
        ShowNotice(LanguageText(QStringLiteral("CopyDeviceSet.Gone"),
                                QStringLiteral("### is no longer connected: no settings were copied."))
                       .replace(QStringLiteral("###"), sourceName));
        return;
    }
    // A remote copied onto itself would free what it copies.
    if (source == target) {
        qInfo().noquote() << "CopyRemoteSettings:" << sourceName << "is the Key Pod itself; nothing to copy";
        return;
    }
    CTablet* device = nullptr;
    std::vector<std::unique_ptr<REMOTEAPPCONFIG>> former;
    {
        RemotesLock lock(g_TabletsMutex);
        REMOTEXMLDATA* to = target->GetRemoteXmlData();
        const REMOTEXMLDATA* from = source->GetRemoteXmlData();
        device = RemotesOwnerOf(to);
        if (!device || !from)
            return;
        if (TabletSlots::at(slot) != device)
            qInfo("CopyRemoteSettings: the remote is no longer in slot %d; its device gets the settings", slot);

        // The remote's own configuration, keeping its place.
        REMOTEAPPCONFIG* const ownNext = to->CurrentConfig.next;
        QByteArray ownPath(to->CurrentConfig.path, sizeof to->CurrentConfig.path);
        to->CurrentConfig = from->CurrentConfig;
        std::copy(ownPath.cbegin(), ownPath.cend(), to->CurrentConfig.path);
        to->CurrentConfig.next = ownNext;

        // The per-application configurations: the former ones leave the record, copies of the
        // source's take their places; the remote follows the one in force by its path (and the
        // device's pointer with it when it was this remote's, not the other of a receiver's).
        REMOTEAPPCONFIG* const wasInForce = CTablet::RemoteConfigInForce(device, *to);
        const bool deviceFollows = device->m_pCurRemoteAppConfig.load() == wasInForce;
        const bool appInForce = wasInForce != &to->CurrentConfig;
        const QString inForcePath = appInForce ? RecordText(wasInForce->path) : QString();
        for (REMOTEAPPCONFIG* config = to->appHead; config;) {
            REMOTEAPPCONFIG* next = config->next;
            former.push_back(TakeAppConfig(*to, RecordText(config->path)));
            config = next;
        }
        for (const REMOTEAPPCONFIG* config = from->appHead; config; config = config->next) {
            auto copy = std::make_unique<REMOTEAPPCONFIG>();
            *copy = *config;
            copy->next = nullptr;
            AddAppConfig(*to, std::move(copy));
        }
        if (appInForce) {
            REMOTEAPPCONFIG* now = FindAppConfig(*to, inForcePath);
            if (!now)
                now = &to->CurrentConfig;
            if (deviceFollows)
                device->PutRemoteConfigInForce(*to, now);
            else
                to->configInForce = now;
        }
        // The page drops the configuration on view and finds it again among the new ones.
        target->SetRemoteXmlData(to);
        target->SetCurrentApp(target->CurrentAppPath(), target->CurrentAppIndex(), false);
        CAction::ForgetSettingsRecords();
    }
    former.clear();

    target->RefreshRemoteDisplay();
    {
        RemotesLock lock(g_TabletsMutex);
        REMOTEXMLDATA* to = target->GetRemoteXmlData();
        const REMOTEXMLDATA* from = source->GetRemoteXmlData();
        if (!to || !from)
            return;
        device = RemotesOwnerOf(to);
        if (!device)
            return;
        if (target->SleepTime() != source->SleepTime()) {
            target->SetSleepTime(source->SleepTime());
            device->SetSleepTime(quint8(source->SleepTime()), to->address);
        }
        if (to->rotation != from->rotation) {
            to->rotation = from->rotation;
            device->SetRemoteOrientation(quint8(to->rotation + 1), to->address);
        }
    }
    if (source->GetOLEDBrightnessCode() != target->GetOLEDBrightnessCode())
        target->ApplyOLEDBrightness(source->GetOLEDBrightnessCode());
    {
        RemotesLock lock(g_TabletsMutex);
        REMOTEXMLDATA* to = target->GetRemoteXmlData();
        CTablet* owner = RemotesOwnerOf(to);
        if (owner && !owner->SaveRemoteConfig(to, nullptr))
            qWarning("CopyRemoteSettings: the copied settings of the remote of slot %d were not saved", slot);
    }
    UpdateUIForCurrentApp(true);
    target->UpdateOrientation();
}
