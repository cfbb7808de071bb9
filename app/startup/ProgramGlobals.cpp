/*
 * Shared texts set up during static initialisation; other files' static initialisers cannot rely
 * on them.
 */
#include "app/startup/ProgramGlobals.h"

const QString g_strDriverRegPath = QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Stylora\\Driver");
const QString g_strPartSuffix = QStringLiteral(".part");
