/*
 * Keeps the foreground path and a change counter in step, so readers can poll the counter without
 * a lock and copy the path when it moved.
 */
#include "engine/action/ForegroundApp.h"

#include <atomic>

QString g_strForegroundApp;
std::mutex g_ForegroundAppMutex;
bool g_bForegroundOutsideList = false;
bool g_bWacomConnectSignalled = false;

namespace {

// Starts at 1: a reader's 0 stands for "nothing derived yet".
std::atomic<quint64> g_ForegroundGeneration{1};

} // namespace

QString ForegroundApp::current()
{
    std::lock_guard lock(g_ForegroundAppMutex);
    return g_strForegroundApp;
}

QString ForegroundApp::current(quint64* generation)
{
    // set() changes path and counter under this same mutex, so the pair returned here belongs
    // together.
    std::lock_guard lock(g_ForegroundAppMutex);
    if (generation)
        *generation = g_ForegroundGeneration.load(std::memory_order_relaxed);
    return g_strForegroundApp;
}

quint64 ForegroundApp::generation()
{
    return g_ForegroundGeneration.load(std::memory_order_acquire);
}

void ForegroundApp::set(const QString& path)
{
    std::lock_guard lock(g_ForegroundAppMutex);
    g_strForegroundApp = path;
    // Counts up even when the new path equals the old one.
    g_ForegroundGeneration.fetch_add(1, std::memory_order_release);
}
