/*
 * Builds the fixed-size main window and starts the configuration from its constructor, so the
 * settings store, language texts and on-screen label exist before the constructor returns. Action
 * texts travel from the engine through the ActionLabel sink to g_pLrc, whose signal brings them to
 * OnShowLabel. The close button only hides the window; the tray menu and later starts bring it
 * back through OnShowDriver. The destructor takes down what InitConfig put into the globals, so
 * the window must outlive their users.
 */
#include "app/MainWindow.h"

#include "app/MyLrc.h"
#include "app/form/Ui_MainWindow.h"
#include "app/language/LanguageText.h"
#include "app/startup/SystemLanguageName.h"
#include "engine/action/ActionLabel.h"
#include "engine/devices/IniSettingsFiles.h"
#include "settings/CXmlConfig.h"
#include "settings/StartupConfig.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTabBar>

namespace {

const QString kWindowTitle = QStringLiteral("Stylora");
const QString kTrayToolTip = QStringLiteral("Stylora");
const QString kTrayIconPath = QStringLiteral(":/image/Res/tray.png");
// The form's fixed size.
constexpr int kWindowWidth = 1016;
constexpr int kWindowHeight = 755;

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    // This must come first, because the lines below reach into widgets that setupUi creates.
    ui->setupUi(this);
    // The style sheet sizes this bar's tabs to nothing: the left list chooses the page.
    ui->tabWidget->tabBar()->setObjectName(QStringLiteral("MidtabWidgetTabBar"));
    setWindowTitle(kWindowTitle);
    setFixedSize(kWindowWidth, kWindowHeight);

    InitConfig();
}

MainWindow::~MainWindow()
{
    // Null when CreateTrayIcon has not run. The icon is a child of the window, so it is only
    // hidden here and deleted with the window's other children.
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    // The sink's lambda holds the label's raw pointer, so a text sent after the delete would reach
    // a dead object.
    ActionLabel::SetSink(nullptr); // before the label goes
    delete g_pLrc;
    g_pLrc = nullptr;
    delete g_pXmlConfig;
    g_pXmlConfig = nullptr;
    delete ui;
}

void MainWindow::InitConfig()
{
    m_strLanguageName = QString::fromLatin1(GetSystemLanguageName());
    m_strAppsPath = StartupConfig::UserAppsFolder();
    // The copies come before any file is opened, so that each reads the refreshed files.
    StartupConfig::RefreshUserFolder(m_strConfigVersion);
    const QString languageFile = StartupConfig::LanguageFile(m_strLanguageName);

    // Made without a parent, so no widget deletes it; the destructor does.
    g_pLrc = new MyLrc(nullptr);
    IniSettingsFiles::InstallNameConfig(StartupConfig::OpenNameConfig());
    IniSettingsFiles::InstallLanguageSettings(StartupConfig::OpenLanguageSettings(languageFile));
    InstallLanguageLookup();
    g_pXmlConfig = StartupConfig::CreateXmlConfig();

    // Automatic connection: a text sent from an engine thread is shown on the GUI thread.
    connect(g_pLrc, &MyLrc::EmitAction, this, &MainWindow::OnShowLabel);
    // The engine's texts for the label (the work area tapped with the pen).
    ActionLabel::SetSink([label = g_pLrc](const QString& text) { label->SendAction(text); });
}

QString MainWindow::GetXMLFileVersion(QString fileName)
{
    return StartupConfig::GetXMLFileVersion(fileName);
}

bool MainWindow::GetConfigXMLFileVersion(QString fileName)
{
    return StartupConfig::GetConfigXMLFileVersion(fileName, m_strConfigVersion);
}

bool MainWindow::CopyDirectory(QString fromFolder, QString toFolder, bool overwrite)
{
    return StartupConfig::CopyDirectory(fromFolder, toFolder, overwrite);
}

void MainWindow::CreateTrayIcon()
{
    if (m_bTrayCreated)
        return;
    m_pTrayIcon = new QSystemTrayIcon(this);
    QIcon icon(kTrayIconPath);
    // The path alone does not show whether the picture could be found, so the sizes it offers are
    // asked for.
    if (icon.availableSizes().isEmpty()) {
        qInfo("Tray icon %s missing, the standard computer icon stands in", qPrintable(kTrayIconPath));
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    }
    m_pTrayIcon->setIcon(icon);
    m_pTrayIcon->setToolTip(kTrayToolTip);

    // setContextMenu does not take ownership, so the window is the menu's parent and deletes it.
    auto* menu = new QMenu(this);
    // The lambda drops the signal's checked flag, which would otherwise arrive as
    // bFirstOpenDriver.
    connect(menu->addAction(QStringLiteral("Show")), &QAction::triggered, this, [this] { OnShowDriver(); });
    connect(menu->addAction(QStringLiteral("Exit")), &QAction::triggered, qApp, &QApplication::quit);
    m_pTrayIcon->setContextMenu(menu);

    connect(m_pTrayIcon, &QSystemTrayIcon::activated, this, &MainWindow::onActivated);
    m_pTrayIcon->show();
    m_bTrayCreated = true;
}

void MainWindow::OnShowDriver(bool bFirstOpenDriver)
{
    QScreen* screen = bFirstOpenDriver ? nullptr : QGuiApplication::screenAt(QCursor::pos());
    // screenAt gives null when the cursor lies on no screen, so the primary screen serves that
    // case as well as the first show.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        // On a 1920 x 1080 screen at 0,0 the centre is 959,539, so the 1016 x 755 window goes to
        // 451,162.
        move(area.center().x() - width() / 2, area.center().y() - height() / 2);
    }
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::OnShowLabel(QString smg)
{
    // The pointer is null once the destructor has deleted the label.
    if (g_pLrc)
        g_pLrc->ShowText(smg, true);
}

void MainWindow::openImage(QString)
{
    OnShowDriver(false);
}

void MainWindow::on_MinipushButton_clicked()
{
    showMinimized();
}

void MainWindow::on_ClosedpushButton_clicked()
{
    // Does nothing when the icon exists; otherwise the hidden window would have no Show entry to
    // bring it back.
    CreateTrayIcon();
    hide();
}

void MainWindow::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click shows the window; other reasons, such as the request for the context
    // menu, are ignored.
    if (reason == QSystemTrayIcon::Trigger)
        OnShowDriver(false);
}
