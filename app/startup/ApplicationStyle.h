#pragma once

// The style sheet and fonts a program takes from its resources at start-up (the main program
// and the setup guide). A missing file is skipped with one log line: the program runs with the
// toolkit's style or font.

#include <QString>
#include <QStringList>

class QApplication;

class ApplicationStyle {
public:
    // The style sheet's bytes as Latin-1 text become the application's style sheet; false
    // (logged) when the file cannot be opened. Either way the widgets' own sheets are from now
    // on forgotten with their widgets (StyleSheetLifetime).
    static bool LoadStyleSheet(QApplication& app, const QString& path);
    // Registers the font file; its families, empty (logged) when it is missing or unusable.
    static QStringList AddFont(const QString& path);
    // Registers both fonts, in this order; the first family of the first becomes the
    // application font (default size and weight).
    static void UseFonts(QApplication& app, const QString& applicationFontPath, const QString& otherFontPath);
};
