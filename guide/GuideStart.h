#pragma once

// The steps of the setup guide's start-up that main runs around the window:
//   PrepareProcess  the guide's log ("StylorGuidelog.txt"), the window icon, the style sheet
//                   and the open warning as a message box;
//   LoadFonts       after the window: the regular and the bold font, the regular family as
//                   the application font;
//   Run             "/mini" as the first argument (exactly) shows the wizard (centred on the
//                   primary screen) and runs the event loop, or takes the skip path when a pen
//                   display was found; anything else closes the window and returns 0.
// A missing style sheet or font is skipped with one log line.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QApplication;

namespace guide {

class MainWindow;

class GuideStart {
public:
    static const QString StartArgument;   // "/mini"
    static const QString WindowIconPath;  // ":/pic/Rigel.ico"
    static const QString StyleSheetPath;  // ":/Qss/stylesheet.qss"
    static const QString RegularFontPath; // ":/Font/Font/NotoSans-Regular-2.ttf"
    static const QString BoldFontPath;    // ":/Font/Font/NotoSans-Bold-5.ttf"

    static void PrepareProcess(QApplication& app);
    static void LoadFonts(QApplication& app, const QString& regularPath, const QString& boldPath);
    static int Run(QApplication& app, MainWindow& window, const QStringList& arguments);

    // The first argument after the program is exactly "/mini".
    static bool ShowsWizard(const QStringList& arguments);
    // Where the wizard opens: centred in the screen's free area, its top-left corner kept in
    // that area when the window is larger (its band, which drags it, stays reachable).
    static QPoint WizardPosition(const QRect& area, QSize window);
};

} // namespace guide
