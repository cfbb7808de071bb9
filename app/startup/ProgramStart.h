#pragma once

// The steps of the program's start-up that main runs in the one instance of "Stylora":
//   PrepareProcess        the heap the start grows into, made ready at once (PrepareHeap),
//                         the user folder (UserFolderSetup: moved from a former place, made,
//                         or a temporary one when it cannot be written), the log handler
//                         (echoing to standard error when the settings are not kept) with
//                         the user folder's lines, the end on request (EndOnRequest), the
//                         style sheet, the fonts, organisation and application name;
//   ShowMainWindow        run on without windows (the tray), a later start's message shows
//                         the window, the tray icon, then the window shown or, with "/mini"
//                         as the first argument, left hidden; a few seconds later (or when
//                         the event loop ends before) the memory the start freed goes back
//                         to the system;
//   ShowUserFolderNotice  when the settings are not kept: one notice box, not modal, naming
//                         the folder; the program runs on beside it.
// A missing style sheet or font is skipped with one log line.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

class QApplication;
class QCoreApplication;
class QDialog;
class MainWindow;
class SingleApplication;
class UserFolderSetup;

class ProgramStart {
public:
    static const QString InstanceId;         // "Stylora"
    static const QString ShowMessage;        // "Please show Stylora"
    static constexpr int ShowMessageTimeoutMs = 5000;
    static const QString StartHiddenArgument; // "/mini"
    static const QString StyleSheetPath;
    static const QString BoldFontPath;
    static const QString RegularFontPath;

    static void PrepareProcess(QApplication& app, UserFolderSetup& userFolder);
    static void ShowMainWindow(SingleApplication& app, MainWindow& window, const QStringList& arguments);
    // The notice that the settings cannot be kept (language text "Common.UserFolderNotKept",
    // "#1" replaced by the folder), shown centred on the window; null when they are kept.
    // The caller keeps it while the program runs.
    static std::unique_ptr<QDialog> ShowUserFolderNotice(MainWindow& window, const UserFolderSetup& userFolder);
    static QString UserFolderNoticeText(const QString& folder);

    // A request from outside to end the program (platform::EndRequest: on Linux SIGTERM,
    // SIGINT or SIGHUP) ends the event loop as Exit in the tray menu does, with a log line, so
    // that the window and the devices close as at any end and a pen button held on the display
    // is let go. Where the system has no such requests, nothing.
    static void EndOnRequest(QCoreApplication& app);
    // Catches the end requests from here on and holds them until EndOnRequest acts on them:
    // main calls it first, before the instance's socket tells other processes that the program
    // runs, so that a request sent from then on is never the signal's default end (the program
    // killed at once, a held pen button left pressed).
    static void HoldEndRequests();

    // The style sheet's bytes as Latin-1 text become the application's style sheet.
    static bool LoadStyleSheet(QApplication& app, const QString& path);
    // Registers the bold and the regular font; the bold font's first family becomes the
    // application font.
    static void LoadFonts(QApplication& app, const QString& boldPath, const QString& regularPath);

    // Gives the memory that the allocator keeps freed back to the system (glibc; elsewhere
    // nothing), and the pages of the settings records kept for reuse (RecordMemory); the heap
    // made ready by PrepareHeap goes with it.
    static void ReleaseFreedMemory();
    // Grows the allocator's heap by bytes at once and makes its pages present in one call, for
    // the small allocations of the start that follows (glibc on Linux 5.14 and later; elsewhere
    // nothing). A start writes several megabytes of fresh heap, one page fault for each page
    // otherwise. A third of it stays taken, in pieces between the room, until
    // ReleaseFreedMemory; PrepareProcess makes StartHeapBytes ready.
    static void PrepareHeap(std::size_t bytes);
    static constexpr std::size_t StartHeapBytes = std::size_t(8) << 20;

    // The first argument after the program is exactly "/mini".
    static bool StartsHidden(const QStringList& arguments);
};
