#pragma once

// The settings window of the main program: one instance for the whole run, made by main.
//
// For now it is the frame that start-up needs: the window with its form (Ui::MainWindow), the
// tray icon with a Show and an Exit entry, showing on request (a later start's message, the
// tray), the title bar's minimise and close-to-tray buttons, the configuration start-up
// (InitConfig) with the on-screen action label and its connection from the engine's threads.
// The pages' behaviour and the engine's set-up come with the window's own parts.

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

    // The configuration start-up, run once by the constructor before any page is filled and
    // before any device is opened: the language name, the user folder brought up to date
    // with the shipped settings files (StartupConfig::RefreshUserFolder), the on-screen
    // action label (g_pLrc), name_config.ini (g_pNameConfigSettings), the language file
    // (g_pLanguageSettings and the language texts), the settings store (g_pXmlConfig), and
    // the label's connection to OnShowLabel. It loads no device.
    void InitConfig();
    // The configuration version of a settings file (StartupConfig::GetXMLFileVersion).
    QString GetXMLFileVersion(QString fileName);
    // Whether fileName has the shipped config.xml's configuration version; m_strConfigVersion
    // gets the shipped one (StartupConfig::GetConfigXMLFileVersion).
    bool GetConfigXMLFileVersion(QString fileName);
    // Copies a folder's content into another (StartupConfig::CopyDirectory).
    bool CopyDirectory(QString fromFolder, QString toFolder, bool overwrite);

    const QString& LanguageName() const { return m_strLanguageName; }
    const QString& AppsPath() const { return m_strAppsPath; }
    const QString& ConfigVersion() const { return m_strConfigVersion; }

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

    QString m_strLanguageName;    // user-interface language file base name ("English")
    QString m_strAppsPath;        // the user's profile folder, ending in "/apps/"
    QString m_strConfigVersion;   // the shipped config.xml's configuration version
};
