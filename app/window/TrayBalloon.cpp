/*
 * Balloons pass through one static function, which copies each into the recorder list if one is
 * set.
 */
#include "app/window/TrayBalloon.h"

namespace {
QList<TrayBalloon::Shown>* g_pRecorder = nullptr;
}

void TrayBalloon::Show(QSystemTrayIcon* tray, const QString& title, const QString& text,
                       QSystemTrayIcon::MessageIcon icon, int milliseconds)
{
    // Recorded before the tray check, so a null tray still records.
    if (g_pRecorder)
        g_pRecorder->append({title, text, icon, milliseconds});
    if (tray)
        tray->showMessage(title, text, icon, milliseconds);
}

void TrayBalloon::SetRecorderForTesting(QList<Shown>* recorder)
{
    g_pRecorder = recorder;
}
