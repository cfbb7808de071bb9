#include "app/startup/ProgramStart.h"

#include "app/window/MainWindow.h"
#include "app/startup/LogMessageHandler.h"
#include "app/startup/SingleApplication.h"
#include "platform/UserProfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

const QString ProgramStart::InstanceId = QStringLiteral("Stylora");
const QString ProgramStart::ShowMessage = QStringLiteral("Please show Stylora");
const QString ProgramStart::StartHiddenArgument = QStringLiteral("/mini");
const QString ProgramStart::StyleSheetPath = QStringLiteral(":/qss/qss/stylesheet.qss");
const QString ProgramStart::BoldFontPath = QStringLiteral(":/Font/Font/NotoSans-Bold.ttf");
const QString ProgramStart::RegularFontPath = QStringLiteral(":/Font/Font/NotoSans-Regular.ttf");

namespace {

const QString kOrganizationName = QStringLiteral("Stylora");
const QString kApplicationName = QStringLiteral("Driver");

} // namespace

void ProgramStart::PrepareProcess(QApplication& app)
{
    platform::UserProfile::ensureRoamingFolder(QDir::homePath().toStdString());
    qInstallMessageHandler(LogMessageHandler);
    LoadStyleSheet(app, StyleSheetPath);
    LoadFonts(app, BoldFontPath, RegularFontPath);
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(kApplicationName);
}

bool ProgramStart::LoadStyleSheet(QApplication& app, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo("Style sheet %s missing, the program runs without it", qPrintable(path));
        return false;
    }
    app.setStyleSheet(QString::fromLatin1(file.readAll()));
    file.close();
    return true;
}

void ProgramStart::LoadFonts(QApplication& app, const QString& boldPath, const QString& regularPath)
{
    QStringList boldFamilies;
    if (!QFile::exists(boldPath))
        qInfo("Font %s missing", qPrintable(boldPath));
    else
        boldFamilies = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(boldPath));
    if (!QFile::exists(regularPath))
        qInfo("Font %s missing", qPrintable(regularPath));
    else
        QFontDatabase::addApplicationFont(regularPath);
    if (!boldFamilies.isEmpty())
        app.setFont(QFont(boldFamilies.first()));
}

bool ProgramStart::StartsHidden(const QStringList& arguments)
{
    return arguments.size() > 1 && arguments.at(1) == StartHiddenArgument;
}

void ProgramStart::ShowMainWindow(SingleApplication& app, MainWindow& window, const QStringList& arguments)
{
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &SingleApplication::messageReceived, &window, &MainWindow::openImage);
    window.CreateTrayIcon();
    if (StartsHidden(arguments))
        window.hide();
    else
        window.OnShowDriver(true);
}
