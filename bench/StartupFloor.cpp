// The floor of the program's start and memory: a minimal Qt Widgets program of our own with
// what every start of the program does at least (the application's style sheet and fonts
// loaded, one frameless window of the settings window's size shown), and nothing of the
// program itself. bench_startup starts it beside the program and gives the program's figures
// as ratios to it.
//
//   bench_startup_floor               prints "shown <monotonic ns>" once the window is exposed
//   bench_startup_floor --stay N      then stays N seconds and prints "rss <kB>"

#include "ProcessMemory.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char** argv)
{
    int stay = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--stay") == 0)
            stay = std::atoi(argv[i + 1]);
    }
    QApplication app(argc, argv);
    QFile sheet(QStringLiteral(":/qss/qss/stylesheet.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(sheet.readAll()));
    const QStringList bold = QFontDatabase::applicationFontFamilies(
        QFontDatabase::addApplicationFont(QStringLiteral(":/Font/Font/NotoSans-Bold.ttf")));
    QFontDatabase::addApplicationFont(QStringLiteral(":/Font/Font/NotoSans-Regular.ttf"));
    if (!bold.isEmpty())
        app.setFont(QFont(bold.first()));

    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::Window);
    window.setObjectName(QStringLiteral("MainWindow"));
    window.resize(1016, 755);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("shown %lld\n", monotonicNs());
    std::fflush(stdout);
    if (stay > 0) {
        QTimer::singleShot(stay * 1000, &app, &QApplication::quit);
        app.exec();
        std::printf("rss %lld\n", ResidentKilobytes());
    }
    return 0;
}
