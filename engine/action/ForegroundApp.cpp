#include "engine/action/ForegroundApp.h"

QString g_strForegroundApp;
std::mutex g_ForegroundAppMutex;

QString ForegroundApp::current()
{
    std::lock_guard lock(g_ForegroundAppMutex);
    return g_strForegroundApp;
}

void ForegroundApp::set(const QString& path)
{
    std::lock_guard lock(g_ForegroundAppMutex);
    g_strForegroundApp = path;
}
