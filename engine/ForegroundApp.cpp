/*
 * Guards one global path string with a mutex; current() returns its own copy of it.
 */
#include "engine/ForegroundApp.h"

#include <QMutexLocker>

QString g_strForegroundApp;
QMutex g_ForegroundAppMutex;

QString ForegroundApp::current()
{
    QMutexLocker lock(&g_ForegroundAppMutex);
    return g_strForegroundApp;
}

void ForegroundApp::set(const QString& path)
{
    QMutexLocker lock(&g_ForegroundAppMutex);
    g_strForegroundApp = path;
}
