// The Key Pod page's request to take another Key Pod's settings: the copy dialog, run from
// the Customize menu; the main window copies.

#include "ui/remote/RemoteWidget.h"

#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/remote/CopyDeviceSettings.h"

#include <QPointer>

#include <mutex>

void RemoteWidget::RunCopyDeviceSettings()
{
    // The page may go while the dialog runs (its remote removed): DeleteWidget closes the
    // dialog first, and nothing of the page is touched after.
    const QPointer<RemoteWidget> self(this);
    QPointer<CopyDeviceSettings> dialog = new CopyDeviceSettings(this);
    connect(this, &RemoteWidget::DeleteWidget, dialog, &QWidget::close);
    QString own = DeviceDisplayName();
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        if (m_pRemoteXmlData)
            own = RecordText(m_pRemoteXmlData->name);
    }
    dialog->SetCurrentDevice(own);
    dialog->MoveToParentCenter();
    dialog->setModal(true);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QString chosen = dialog ? dialog->GetChosenName() : QString();
    delete dialog;
    if (!self || !accepted || chosen.isEmpty())
        return;
    REMOTEXMLDATA* remote = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        remote = m_pRemoteXmlData;
    }
    emit QStringAndIntSignals(chosen, kCopySettingsCode + m_iTabletIndex, remote);
}
