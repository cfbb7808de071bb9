#pragma once

#include <QPoint>

// The settings window's remembered top-left corner per screen, in the "position" section of
// dialogpos.ini in the user folder (beside the remembered screen mappings): keys
// "/position/Screen<n>.x" and ".y". Entry 0 of a table is not used.
class WindowPositions {
public:
    static constexpr int TableSize = 10;
    // Screens written to the file: 1 up to the number of screens, at most this many.
    static constexpr int MaxSavedScreens = 5;
    // Screens read back: 1 up to the number of screens, at most this many.
    static constexpr int MaxReadScreens = 9;

    // Writes screens 1..min(screenCount, MaxSavedScreens); the file is created holding
    // "[position]" when it does not exist. False when the file cannot be written.
    static bool Save(const QPoint (&positions)[TableSize], int screenCount);
    // Clears every entry, then reads screens 1..min(screenCount, MaxReadScreens); missing
    // keys read as 0.
    static void Load(QPoint (&positions)[TableSize], int screenCount);

    static QString Key(int screen, char axis);
};
