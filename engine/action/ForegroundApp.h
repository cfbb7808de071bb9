#pragma once

// The full path of the application in the foreground, as the session agent last reported
// it. Written on the GUI thread; every reader takes a copy under the mutex and works on the
// copy.

#include <QString>

#include <mutex>

extern QString g_strForegroundApp;
extern std::mutex g_ForegroundAppMutex;

class ForegroundApp {
public:
    // A copy of g_strForegroundApp taken under g_ForegroundAppMutex (implicitly shared,
    // no allocation).
    static QString current();
    // Replaces g_strForegroundApp under g_ForegroundAppMutex.
    static void set(const QString& path);
};
