#pragma once

// Tray balloons of the settings window. Every balloon goes through Show, so that tests can
// read what was shown (SetRecorderForTesting) on platforms without a tray.

#include <QList>
#include <QString>
#include <QSystemTrayIcon>

class TrayBalloon {
public:
    struct Shown {
        QString title;
        QString text;
        QSystemTrayIcon::MessageIcon icon;
        int milliseconds;
    };

    static void Show(QSystemTrayIcon* tray, const QString& title, const QString& text,
                     QSystemTrayIcon::MessageIcon icon, int milliseconds);
    // While set, balloons are appended to the list as well as shown; null stops recording.
    static void SetRecorderForTesting(QList<Shown>* recorder);
};
