#pragma once

// Process-wide texts of the main program, constructed before main runs.

#include <QString>

// The program's registry key, HKEY_CURRENT_USER\SOFTWARE\Stylora\Driver, opened through
// RegistrySettings wherever the program reads or writes its registry values ("version",
// "Mode", "notcheckupdate", "notshowwiredconmessage", "ShowChangeDriver").
extern const QString g_strDriverRegPath;

// The suffix of a download that is still being written (".part").
extern const QString g_strPartSuffix;

