#pragma once

// The settings window of the main program: one instance for the whole run, made by main.
//
// For now it is the frame that start-up needs: the window with its form (Ui::MainWindow), the
// tray icon with a Show and an Exit entry, showing on request (a later start's message, the
// tray), the title bar's minimise and close-to-tray buttons and the on-screen action label
// with its connection from the engine's threads. The pages' behaviour and the engine's set-up
// come with the window's own parts.

#include <QMainWindow>
#include <QString>
#include <QSystemTrayIcon>

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Makes the tray icon once per run and shows it; later calls do nothing.
    void CreateTrayIcon();

public slots:
    // Places the window on its screen (the primary one for the first show, else the one
    // under the cursor), shows it normal, raises and activates it.
    void OnShowDriver(bool bFirstOpenDriver = false);
    // Shows a text in the on-screen action label, hidden again after 1200 ms.
    void OnShowLabel(QString smg);
    // A later start's message: show the window (the text is not looked at).
    void openImage(QString);
    void onActivated(QSystemTrayIcon::ActivationReason reason);

private slots:
    // The title bar's buttons (connected by name): minimise; close to the tray.
    void on_MinipushButton_clicked();
    void on_ClosedpushButton_clicked();

private:
    Ui::MainWindow* ui;
    QSystemTrayIcon* m_pTrayIcon = nullptr;
    bool m_bTrayCreated = false;
};
