#pragma once

// The full path of the application in the foreground, as the session agent last reported
// it. Written on the GUI thread; every reader takes a copy under the mutex and works on the
// copy. Every change counts up a generation, so that a reader that keeps what it derived
// from the path sees a change by comparing one number.

#include <QString>

#include <QtGlobal>

#include <mutex>

extern QString g_strForegroundApp;
extern std::mutex g_ForegroundAppMutex;
// The last foreground application was not in the application list (GUI thread); clear at
// start.
extern bool g_bForegroundOutsideList;
// The other vendor's device arrival was signalled to the service since the last arrival of
// one of this system's devices (GUI thread); clear at start.
extern bool g_bWacomConnectSignalled;

class ForegroundApp {
public:
    // A copy of g_strForegroundApp taken under g_ForegroundAppMutex (implicitly shared,
    // no allocation).
    static QString current();
    // As current(), with the generation of that path.
    static QString current(quint64* generation);
    // The generation of the path now in force (a lock-free read).
    static quint64 generation();
    // Replaces g_strForegroundApp under g_ForegroundAppMutex and counts up the generation.
    static void set(const QString& path);
};
