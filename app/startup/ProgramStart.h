#pragma once

// The steps of the program's start-up that main runs in the one instance of "Stylora":
//   PrepareProcess   the profile's roaming folder (the host makes it as Windows would), the
//                    log handler, the style sheet, the fonts, organisation and application
//                    name;
//   ShowMainWindow   run on without windows (the tray), a later start's message shows the
//                    window, the tray icon, then the window shown or, with "/mini" as the
//                    first argument, left hidden.
// A missing style sheet or font is skipped with one log line.

#include <QString>
#include <QStringList>

class QApplication;
class MainWindow;
class SingleApplication;

class ProgramStart {
public:
    static const QString InstanceId;         // "Stylora"
    static const QString ShowMessage;        // "Please show Stylora"
    static constexpr int ShowMessageTimeoutMs = 5000;
    static const QString StartHiddenArgument; // "/mini"
    static const QString StyleSheetPath;
    static const QString BoldFontPath;
    static const QString RegularFontPath;

    static void PrepareProcess(QApplication& app);
    static void ShowMainWindow(SingleApplication& app, MainWindow& window, const QStringList& arguments);

    // The style sheet's bytes as Latin-1 text become the application's style sheet.
    static bool LoadStyleSheet(QApplication& app, const QString& path);
    // Registers the bold and the regular font; the bold font's first family becomes the
    // application font.
    static void LoadFonts(QApplication& app, const QString& boldPath, const QString& regularPath);

    // The first argument after the program is exactly "/mini".
    static bool StartsHidden(const QStringList& arguments);
};
