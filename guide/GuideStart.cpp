/*
 * Runs the guide's start-up as static steps that share only constants. PrepareProcess sets up
 * logging, look and warnings for the whole process, so it belongs before any code that logs or
 * warns. Run then picks one of three ways out, first by the arguments and then by the window's
 * skip flag, and only the wizard's way enters the event loop.
 */
#include "guide/GuideStart.h"

#include "app/startup/ApplicationStyle.h"
#include "app/startup/LogMessageHandler.h"
#include "guide/GuideText.h"
#include "guide/MainWindow.h"
#include "guide/OpenWarning.h"
#include "platform/PlatformLog.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

namespace guide {

const QString GuideStart::StartArgument = QStringLiteral("/mini");
const QString GuideStart::WindowIconPath = QStringLiteral(":/pic/Rigel.ico");
const QString GuideStart::StyleSheetPath = QStringLiteral(":/Qss/stylesheet.qss");
const QString GuideStart::RegularFontPath = QStringLiteral(":/Font/Font/NotoSans-Regular-2.ttf");
const QString GuideStart::BoldFontPath = QStringLiteral(":/Font/Font/NotoSans-Bold-5.ttf");

void GuideStart::PrepareProcess(QApplication& app)
{
    // The files are chosen before the handler goes in, so no message reaches the handler ahead of
    // that choice. Platform lines are passed on through qInfo and so take the same route as Qt's
    // own.
    SetLogFiles(LogFiles::SetupGuide());
    qInstallMessageHandler(LogMessageHandler);
    platform::PlatformLog::setSink(
        [](std::string_view line) { qInfo("%.*s", static_cast<int>(line.size()), line.data()); });

    if (QFile::exists(WindowIconPath))
        app.setWindowIcon(QIcon(WindowIconPath));
    else
        qInfo("Window icon %s missing", qPrintable(WindowIconPath));
    ApplicationStyle::LoadStyleSheet(app, StyleSheetPath);

    // GuideText already falls back to the English table, so the caller's fallback is used just for
    // a key that has no text there either.
    OpenWarning::SetTextLookup([](const QString& key, const QString& fallback) {
        const QString text = GuideText(key.toUtf8().constData());
        return text.isEmpty() ? fallback : text;
    });
    OpenWarning::SetHandler([](const QString& title, const QString& text) {
        QMessageBox::warning(nullptr, title, text);
    });
}

void GuideStart::LoadFonts(QApplication& app, const QString& regularPath, const QString& boldPath)
{
    ApplicationStyle::UseFonts(app, regularPath, boldPath);
}

bool GuideStart::ShowsWizard(const QStringList& arguments)
{
    // The size test comes first because at(1) must not be called on a shorter list.
    return arguments.size() > 1 && arguments.at(1) == StartArgument;
}

QPoint GuideStart::WizardPosition(const QRect& area, QSize window)
{
    // A 870 x 600 window in a 1920 x 1040 area at (0, 0) opens at (525, 220). In an area 800 wide
    // the centred x would be -35, and qMax lifts it to 0.
    return QPoint(qMax(area.left(), area.left() + (area.width() - window.width()) / 2),
                  qMax(area.top(), area.top() + (area.height() - window.height()) / 2));
}

int GuideStart::Run(QApplication& app, MainWindow& window, const QStringList& arguments)
{
    if (!ShowsWizard(arguments)) {
        window.close();
        return 0;
    }
    if (window.SkipFlag()) {
        window.LaunchMainProgram();
        return 0;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(WizardPosition(screen->availableGeometry(), window.size()));
    window.show();
    window.activateWindow();
    window.setFocus();
    return app.exec();
}

} // namespace guide
