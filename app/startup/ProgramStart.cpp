#include "app/startup/ProgramStart.h"

#include "app/window/MainWindow.h"
#include "app/startup/ApplicationStyle.h"
#include "app/startup/LogMessageHandler.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/language/LanguageText.h"
#include "app/startup/SingleApplication.h"
#include "app/startup/UserFolderSetup.h"
#include "platform/EndRequest.h"
#include "platform/HeapRoom.h"
#include "platform/PlatformLog.h"
#include "records/RecordMemory.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

const QString ProgramStart::InstanceId = QStringLiteral("Stylora");
const QString ProgramStart::ShowMessage = QStringLiteral("Please show Stylora");
const QString ProgramStart::StartHiddenArgument = QStringLiteral("/mini");
const QString ProgramStart::StyleSheetPath = QStringLiteral(":/qss/qss/stylesheet.qss");
const QString ProgramStart::BoldFontPath = QStringLiteral(":/Font/Font/NotoSans-Bold.ttf");
const QString ProgramStart::RegularFontPath = QStringLiteral(":/Font/Font/NotoSans-Regular.ttf");

namespace {

const QString kOrganizationName = QStringLiteral("Stylora");
const QString kApplicationName = QStringLiteral("Driver");
const QString kUserFolderNoticeText =
    QStringLiteral("The folder #1 cannot be written, so your settings cannot be kept. Stylora runs with its "
                   "shipped settings until it ends.");

// The start's transient memory (the parsed settings and profiles, the first paint's images)
// is given back this long after the window was shown.
constexpr int kReleaseStartMemoryMs = 3000;

// The blocks of the heap PrepareHeap grew that stay taken until ReleaseFreedMemory.
std::vector<void*>& HeapFences()
{
    static std::vector<void*> fences;
    return fences;
}

} // namespace

void ProgramStart::PrepareHeap(std::size_t bytes)
{
    std::vector<void*>& fences = HeapFences();
    if (!fences.empty())
        return;
    const std::vector<void*> blocks = platform::HeapRoom::Grow(bytes);
    // Every third block, and the last, stays taken: the last keeps the room from being trimmed
    // off the heap's top by the next free, and between two of them the room is pieces of two
    // blocks, where the start's small allocations go. An allocation of 128 KB or more finds no
    // piece to hold it and keeps its own mapping, as it would without the room; were it put in
    // the room, part of the room would stay in use after the release.
    fences.reserve(blocks.size() / 3 + 1);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i % 3 == 2 || i + 1 == blocks.size())
            fences.push_back(blocks[i]);
        else
            std::free(blocks[i]);
    }
}

void ProgramStart::ReleaseFreedMemory()
{
    // The settings records the start's loads freed (their parsing copies) wait for reuse in
    // pages of their own.
    RecordMemory::ReleaseFreeBlocks();
#if defined(__GLIBC__)
    std::vector<void*>& fences = HeapFences();
    for (void* fence : fences)
        std::free(fence);
    fences.clear();
    // The allocator keeps freed pages inside its heap; this returns them to the system.
    malloc_trim(0);
#endif
}

void ProgramStart::PrepareProcess(QApplication& app, UserFolderSetup& userFolder)
{
    PrepareHeap(StartHeapBytes);
    userFolder.Prepare(QDir::homePath());
    SetLogEchoToStandardError(!userFolder.SettingsKept());
    qInstallMessageHandler(LogMessageHandler);
    // The platform layer's lines (no X display, a key without a keysym, ...) go to the log.
    platform::PlatformLog::setSink(
        [](std::string_view line) { qInfo("%.*s", static_cast<int>(line.size()), line.data()); });
    userFolder.LogOutcome();
    EndOnRequest(app);
    LoadStyleSheet(app, StyleSheetPath);
    LoadFonts(app, BoldFontPath, RegularFontPath);
    QCoreApplication::setOrganizationName(kOrganizationName);
    QCoreApplication::setApplicationName(kApplicationName);
}

void ProgramStart::HoldEndRequests()
{
    platform::EndRequest::descriptor();
}

void ProgramStart::EndOnRequest(QCoreApplication& app)
{
    const int descriptor = platform::EndRequest::descriptor();
    if (descriptor < 0)
        return;
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(descriptor), QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        const int number = platform::EndRequest::take();
        if (number == 0)
            return;
        qInfo("Ending on signal %d, as Exit in the tray menu ends the program", number);
        QCoreApplication::exit(0);
    });
}

bool ProgramStart::LoadStyleSheet(QApplication& app, const QString& path)
{
    return ApplicationStyle::LoadStyleSheet(app, path);
}

void ProgramStart::LoadFonts(QApplication& app, const QString& boldPath, const QString& regularPath)
{
    ApplicationStyle::UseFonts(app, boldPath, regularPath);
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
    QTimer::singleShot(kReleaseStartMemoryMs, &app, &ProgramStart::ReleaseFreedMemory);
    // A program that ends sooner (Exit in the tray menu) gives the start's room back as it goes.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &ProgramStart::ReleaseFreedMemory);
}

QString ProgramStart::UserFolderNoticeText(const QString& folder)
{
    QString text = LanguageText(QStringLiteral("Common.UserFolderNotKept"), kUserFolderNoticeText);
    text.replace(QStringLiteral("#1"), folder);
    return text;
}

std::unique_ptr<QDialog> ProgramStart::ShowUserFolderNotice(MainWindow& window, const UserFolderSetup& userFolder)
{
    if (userFolder.SettingsKept())
        return nullptr;
    auto box = std::make_unique<ApplyToAllAPP>(&window);
    box->SetTipsType(ApplyToAllAPP::Notice, QString());
    box->SetTipsText(UserFolderNoticeText(userFolder.UnusableFolder()));
    box->MoveToParentCenter();
    box->show();
    return box;
}
