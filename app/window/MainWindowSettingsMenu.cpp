// MainWindow: the settings button's menu, its dispatch and the export of settings.

#include "app/window/MainWindow.h"

#include "ui/dialogs/ExportUserSettings.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/widgets/SettingMenuList.h"
#include "ui/remote/PairDevice.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>
#include <QListWidget>
#include <QMenu>

namespace {

// Where the menu opens, from the window's top-left corner.
const QPoint kSettingMenuOffset(765, 102);

} // namespace

void MainWindow::on_btn_setting_clicked()
{
    SettingMenuList menu;
    // The catch-all application cannot be deleted; on the Home and Preferences pages no
    // application is shown.
    menu.DisableDeleteApp(m_curAppIndex == 1);
    QListWidgetItem* current = ui->listWidget_left->currentItem();
    menu.RemoveDeleteApp(current && (current == m_pHomeItem || current == m_pPreferencesItem));
    connect(&menu, &SettingMenuList::MenuSelected, this, &MainWindow::SettingMenuSelectedAction,
            Qt::DirectConnection);
    menu.GetMenu()->exec(mapToGlobal(QPoint(0, 0)) + kSettingMenuOffset);
}

void MainWindow::SettingMenuSelectedAction(QString text, int id)
{
    qDebug().noquote() << "SettingMenuList:" << text << "--" << id;
    switch (id) {
    case SettingMenuList::DeleteApp:
        OnDeleteApp();
        break;
    case SettingMenuList::ExportSettings:
        onExportConfiguration();
        break;
    case SettingMenuList::ImportSettings:
        onImportConfiguration();
        break;
    case SettingMenuList::ResetAll:
        ResetAllToDefault();
        break;
    case SettingMenuList::PairDevice: {
        PairDevice dialog(this);
        dialog.MoveToParentCenter();
        connect(this, &MainWindow::DongleConnect, &dialog, &PairDevice::onDongleConnect);
        dialog.exec();
        break;
    }
    case SettingMenuList::Diagnostics:
        ShowDiagnosis();
        break;
    default:
        break;
    }
}

RemoteWidget* MainWindow::SelectedRemotePage() const
{
    QListWidgetItem* item = ui->listWidget_left->currentItem();
    if (!item)
        return nullptr;
    QWidget* page = m_ListItemPageMap.value(item);
    for (RemoteWidget* remote : m_RemoteWidgetList) {
        if (remote == page)
            return remote;
    }
    return nullptr;
}

void MainWindow::onExportConfiguration()
{
    ExportUserSettings dialog(nullptr);
    dialog.SetDriverVersion(m_strDriverVersion);
    dialog.SetLanguage(m_strLanguageName);
    if (RemoteWidget* remote = SelectedRemotePage()) {
        dialog.SetRemoteData(true, remote->GetRemoteXmlData());
        // The application bar counts from 1, its catch-all entry being the dialog's "Other";
        // an index the dialog's list does not hold chooses nothing.
        const int choice = m_curAppIndex - 1;
        dialog.MenuSelectedAction(QString(), choice >= 0 && choice < dialog.AppNames().size() ? choice : -1);
    } else {
        dialog.SetRemoteData(false, nullptr);
    }
    connect(this, &MainWindow::HideDialog, &dialog, &QWidget::close);
    dialog.exec();
}
