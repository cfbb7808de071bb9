// The settings menu's "restore every default": after the user's confirmation, the remote
// pages, the pen pages (with their pens and preferences) and the current device's radial menu
// take their defaults, each saving its own part.

#include "app/window/MainWindow.h"

#include "ui/dialogs/ApplyToAllAPP.h"
#include "engine/devices/CTablet.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDialog>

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
    RestoreRadialDefaults();
}
