#pragma once

#include <QString>

// A device's screen mapping as remembered in dialogpos.ini.
struct ScreenMappingValues {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int mappingId = 0;
};

// The remembered screen mappings in dialogpos.ini of the user folder: one section per device
// key, and in it one set of keys per number of monitors ("2DeskScreenX" ... "2DeskScreenN").
class LastScreenMapping {
public:
    // The user folder's dialogpos.ini (CGlobalData::UserFolder()), unless overridden.
    static QString filePath();
    // Tests point the file elsewhere; an empty path restores the default.
    static void setFilePathForTesting(const QString& path);

    static bool fileExists();
    // The key of one value, e.g. "/M0123456789ab/2DeskScreenX".
    static QString key(const QString& mac, int screenCount, char letter);
    // Reads the five values for the number of monitors; missing values read as 0.
    static ScreenMappingValues read(const QString& mac, int screenCount);
    // Creates the file holding only the group line "[mac]" when it does not exist.
    static bool createIfMissing(const QString& mac);
    static bool write(const QString& mac, int screenCount, const ScreenMappingValues& values);
};
