// The settings menu's "restore every default": after the user's confirmation, the remote
// pages, the pen pages (with their pens and preferences) and the current device's radial menu
// take their defaults, each saving its own part.

#include "app/window/MainWindow.h"

#include "ui/dialogs/ApplyToAllAPP.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/RemoteWidget.h"

#include <QDialog>

#include <mutex>

void MainWindow::ResetAllToDefault()
{
    {
        ApplyToAllAPP box(this);
        box.SetTipsType(ApplyToAllAPP::ResetApplication, QString());
        box.MoveToParentCenter();
        connect(this, &MainWindow::PenTabletChange, &box, &QDialog::reject);
        connect(this, &MainWindow::HideDialog, &box, &QDialog::reject);
        if (box.exec() != QDialog::Accepted)
            return;
    }
    for (RemoteWidget* page : std::as_const(m_RemoteWidgetList))
        page->RestoreAppDefault();
    for (PentabletWidget* page : std::as_const(m_PentabletWidgetList)) {
        page->RestoreDefaults();
        CTablet* tablet = page->GetTablet();
        RestoreLargePenDefaults(tablet);
        RestoreThinPenDefaults(tablet);
        RestorePreferenceDefaults(tablet);
    }
    // The radial menu's first set takes the default sectors, saved once.
    if (!m_pCurTablet || !m_pCurTablet->m_pXmlData)
        return;
    DEVICEXMLDATA* root = m_pCurTablet->m_pXmlData;
    m_pCurTablet->SetSaveLock(true);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        static_assert(sizeof root->RadialDefault.Item / sizeof root->RadialDefault.Item[0] == kRadialComboCount);
        for (int k = 0; k < kRadialComboCount; ++k)
            root->RadialCurrent.Set[0].Item[k].func = root->RadialDefault.Item[k].func;
    }
    for (int k = 0; k < kRadialComboCount; ++k) {
        const KEYFUNDATA& func = root->RadialCurrent.Set[0].Item[k].func;
        if (m_RadialCombos[k])
            m_RadialCombos[k]->SetAction(func.Actid, RecordText(func.text));
    }
    m_pCurTablet->SetSaveLock(false);
    m_pCurTablet->SaveRadialConfig();
}
