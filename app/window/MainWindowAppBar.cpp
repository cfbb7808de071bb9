// MainWindow: the application bar's side of the window: filling the bar from the registered
// applications and deleting the selected application with its records.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/AppListNames.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>
#include <QPushButton>

#include <mutex>

namespace {

using AppBarLock = std::lock_guard<std::recursive_mutex>;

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

    {
        // Freed in the same hold in which every pointer to it is dropped.
        AppBarLock lock(g_TabletsMutex);
        CTablet* tablet = HeldCurrentTablet();
        TABLETXMLDATA* data = tablet && tablet->m_pXmlData ? tablet->m_pXmlData->TabletData : nullptr;
        if (data && FindAppConfig(*data, path)) {
            if (m_pCurAppConfig == FindAppConfig(*data, path))
                m_pCurAppConfig = &data->CurrentConfig;
            CAction::ForgetSettingsRecords();
            TakeAppConfig(*data, path);
            if (!tablet->SaveTabletConfig())
                qWarning().noquote() << "Deleting" << path << ": the device's settings were not saved to config.xml";
        }
    }
    const QByteArray pathBytes = path.toUtf8();
    for (RemoteWidget* page : std::as_const(m_RemoteWidgetList))
        page->DeleteRemoteApp(pathBytes.constData());
}
