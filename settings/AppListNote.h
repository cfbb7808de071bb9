#pragma once

#include <QString>

// The display name and notes of one registered application (the value of g_mapAppListNotes).
struct AppListNote {
    QString name;
    QString notes;
    bool seen = false;   // scratch of CXmlConfig::SaveAppListNotes: the entry is in the file
    quint32 flag = 0;    // 1 once the user edited the name and notes
};
