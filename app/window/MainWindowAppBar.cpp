// MainWindow: the application bar's side of the window: filling the bar from the registered
// applications, adding an application with its first records on every connected device, and
// deleting the selected application with its records on every connected device.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/AppListNames.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "records/RecordText.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/DialogEnumProcess.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>
#include <QDir>
#include <QList>
#include <QListWidget>
#include <QPushButton>

#include <mutex>

namespace {

using AppBarLock = std::lock_guard<std::recursive_mutex>;

// Where the add-application dialog opens, from the window's frame position.
const QPoint kAddAppDialogOffset(216, 140);
constexpr int kPenDisplayType = 48;
constexpr int kPenDisplayRzType = 50;

// The first set of a newly listed application on a pen device: its ready-made profile
// (source 1; the device's default set when there is none), the device's current set
// (source 2), or the device's set of copyFrom (source 3; the current set when it has none).
// Call with g_TabletsMutex held.
std::unique_ptr<TABLETAPPCONFIG> NewAppSet(const TABLETXMLDATA& data, int tabletType, const QString& path,
                                           int source, const QString& copyFrom)
{
    auto set = std::make_unique<TABLETAPPCONFIG>();
    InitTabletAppConfig(*set);
    if (source == DialogEnumProcess::ApplicationDefault) {
        const bool display = tabletType == kPenDisplayType || tabletType == kPenDisplayRzType;
        const QString name = DialogEnumProcess::ProfileName(path);
        if (!g_pXmlConfig || name.isEmpty()
            || !g_pXmlConfig->LoadTabletAppProfile(name, DialogEnumProcess::ProfileFolder(), set.get(), display))
            *set = data.DefaultConfig;
    } else if (const TABLETAPPCONFIG* from = source == DialogEnumProcess::CopyFrom ? FindAppConfig(data, copyFrom)
                                                                                    : nullptr) {
        *set = *from;
    } else {
        *set = data.CurrentConfig;
    }
    SetRecordText(set->path, path.toUtf8());
    set->next = nullptr;
    return set;
}

// The devices in the slots that hold pen settings (pen tablets, pen displays, receivers with
// a pen tablet), in slot order. Call with g_TabletsMutex held.
QList<CTablet*> PenSettingsDevices()
{
    QList<CTablet*> devices;
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = TabletSlots::at(slot);
        if (tablet && tablet->m_pXmlData && tablet->m_pXmlData->TabletData)
            devices.append(tablet);
    }
    return devices;
}

// The Remote part of the application's ready-made profile, read from its file; null when
// there is no settings store, no profile or no Remote part.
std::unique_ptr<REMOTEAPPCONFIG> ReadRemoteProfile(const QString& path)
{
    const QString name = DialogEnumProcess::ProfileName(path);
    if (!g_pXmlConfig || name.isEmpty())
        return nullptr;
    auto profile = std::make_unique<REMOTEAPPCONFIG>();
    if (!g_pXmlConfig->LoadRemoteAppProfile(name, DialogEnumProcess::ProfileFolder(), profile.get()))
        return nullptr;
    return profile;
}

} // namespace

void MainWindow::UpdateAppListUI()
{
    QAppItemWidget* bar = ui->widget_apps;
    bar->ClearAppItems();
    QStringList applications;
    {
        AppBarLock lock(g_TabletsMutex);
        applications = CGlobalData::g_Applist;
    }
    for (const QString& path : std::as_const(applications)) {
        if (!bar->AddAppItem(path) && bar->GetItemCount() < QAppItemWidget::kMaxItems)
            qWarning().noquote() << "Application bar: not shown:" << path;
    }
    ui->btn_addapp->setEnabled(bar->GetItemCount() < QAppItemWidget::kMaxItems);
    onSelectAppItem(QAppItemWidget::OtherAppName, 1);
    if (m_pCurTablet)
        UpdatePreferencePage();
}

void MainWindow::OnAddApplication()
{
    QAppItemWidget* bar = ui->widget_apps;
    int source = DialogEnumProcess::ApplicationDefault;
    QString copyFrom;
    QString path;
    {
        DialogEnumProcess dialog(nullptr);
        QListWidgetItem* item = ui->listWidget_left->currentItem();
        const bool remoteShown = item && m_RemoteWidgetList.contains(m_ListItemPageMap.value(item));
        if (!remoteShown)
            connect(this, &MainWindow::PenTabletChange, &dialog, &QWidget::close);
        dialog.SetAppList(bar->GetAppList());
        dialog.move(frameGeometry().topLeft() + kAddAppDialogOffset);
        if (dialog.exec() != QDialog::Accepted)
            return;
        source = dialog.GetProfileSource(&copyFrom);
        path = dialog.GetAppPath();
    }
    if (path.isEmpty())
        return;
    path = QDir::toNativeSeparators(path);
    // A record's path field holds 2559 bytes: a longer path could not be told apart from
    // another with the same beginning.
    if (path.toUtf8().size() >= qsizetype(sizeof(TABLETAPPCONFIG::path))) {
        qWarning().noquote() << "Application not added, its path is too long:" << path.left(80) << "...";
        return;
    }
    if (!bar->AddAppItem(path)) {
        qInfo().noquote() << "Application not added (already in the bar, or the bar is full):" << path;
        return;
    }
    bar->repaint();
    {
        AppBarLock lock(g_TabletsMutex);
        CGlobalData::g_Applist.append(path);
    }
    qDebug() << "CGlobalData::g_Applist:" << CGlobalData::g_Applist.size();
    AppListNames::Publish();
    if (g_pXmlConfig && !g_pXmlConfig->SaveAppList())
        qWarning().noquote() << "Adding" << path << ": the application list was not saved to config.xml";

    // Every connected pen device gets its record, each from its own sets by the same choice:
    // a device without one would show and edit another application's record for this one.
    QList<CTablet*> withNewRecord;
    {
        AppBarLock lock(g_TabletsMutex);
        withNewRecord = PenSettingsDevices();
        if (!withNewRecord.isEmpty())
            CAction::ForgetSettingsRecords();
        for (CTablet* tablet : std::as_const(withNewRecord)) {
            TABLETXMLDATA& data = *tablet->m_pXmlData->TabletData;
            AddAppConfig(data, NewAppSet(data, tablet->m_DeviceAttributes.TabletType, path, source, copyFrom));
        }
    }
    // The devices leave their slots on this thread only: each stays while it saves.
    for (CTablet* tablet : std::as_const(withNewRecord)) {
        if (!tablet->SaveTabletConfig())
            qWarning().noquote() << "Adding" << path << ": the settings of the device in slot" << tablet->m_TabletIndex
                                 << "were not saved to config.xml";
    }
    if (bar->GetItemCount() >= QAppItemWidget::kMaxItems)
        ui->btn_addapp->setEnabled(false);

    RemoteWidget::NewAppSource from;
    from.ownConfig = source == DialogEnumProcess::AllOtherSoftware;
    if (source == DialogEnumProcess::CopyFrom)
        from.copyFrom = copyFrom;
    std::unique_ptr<REMOTEAPPCONFIG> profile;
    if (source == DialogEnumProcess::ApplicationDefault && !m_RemoteWidgetList.isEmpty())
        profile = ReadRemoteProfile(path);
    from.profile = profile.get();
    const QByteArray pathBytes = path.toUtf8();
    for (RemoteWidget* page : std::as_const(m_RemoteWidgetList))
        page->AddRemoteApp(pathBytes.constData(), from);
}

void MainWindow::OnDeleteApp()
{
    QAppItemWidget* bar = ui->widget_apps;
    if (bar->GetItemCount() < 2 || bar->m_curItem <= 1)
        return;
    const QString path = bar->GetCurItemName();
    const qsizetype index = CGlobalData::g_Applist.indexOf(path);
    if (index < 0) {
        qDebug().noquote() << "CGlobalData::g_Applist:not find return id\n" << index;
        return;
    }
    {
        ApplyToAllAPP box(this);
        box.SetTipsType(ApplyToAllAPP::RemoveApplication, QString());
        connect(this, &MainWindow::PenTabletChange, &box, &QWidget::close);
        connect(this, &MainWindow::HideDialog, &box, &QWidget::close);
        box.MoveToParentCenter();
        if (box.exec() != QDialog::Accepted)
            return;
    }

    bar->DeleteCurItem();
    bar->repaint();
    ui->btn_addapp->setEnabled(bar->GetItemCount() < QAppItemWidget::kMaxItems);

    {
        // The action thread chooses an event's settings by this list.
        AppBarLock lock(g_TabletsMutex);
        CGlobalData::g_Applist.removeAll(path);
        g_mapAppListNotes.remove(path);
    }
    AppListNames::Publish();
    if (g_pXmlConfig) {
        if (!g_pXmlConfig->SaveAppList())
            qWarning().noquote() << "Deleting" << path << ": the application list was not saved to config.xml";
        if (!g_pXmlConfig->SaveAppListNotes())
            qWarning().noquote() << "Deleting" << path << ": the application notes were not saved to config.xml";
    }

    // Each connected pen device's record goes: one left behind would come back as the
    // application's record when it is added again.
    QList<CTablet*> withoutRecord;
    {
        // Freed in the same hold in which every pointer to them is dropped.
        AppBarLock lock(g_TabletsMutex);
        for (CTablet* tablet : PenSettingsDevices()) {
            TABLETXMLDATA& data = *tablet->m_pXmlData->TabletData;
            const TABLETAPPCONFIG* record = FindAppConfig(data, path);
            if (!record)
                continue;
            if (withoutRecord.isEmpty())
                CAction::ForgetSettingsRecords();
            if (m_pCurAppConfig == record)
                m_pCurAppConfig = &data.CurrentConfig;
            TakeAppConfig(data, path);
            withoutRecord.append(tablet);
        }
    }
    for (CTablet* tablet : std::as_const(withoutRecord)) {
        if (!tablet->SaveTabletConfig())
            qWarning().noquote() << "Deleting" << path << ": the settings of the device in slot" << tablet->m_TabletIndex
                                 << "were not saved to config.xml";
    }
    const QByteArray pathBytes = path.toUtf8();
    for (RemoteWidget* page : std::as_const(m_RemoteWidgetList))
        page->DeleteRemoteApp(pathBytes.constData());
}
