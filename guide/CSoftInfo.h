#pragma once

#include "guide/SoftInfoScan.h"

#include <QThread>

#include <atomic>

namespace guide {

// The setup guide's installed-application scan on a thread of its own: run() fills the
// guide's g_Applist with the applications that have a ready-made profile in the user
// folder's "apps" (SoftInfoScan), emits GetAppListResult on the scan thread and, as its very
// last step, sets the finished flag. Whoever reads g_Applist first sees IsScanFinished() true
// or waits for the thread.
class CSoftInfo : public QThread, public SoftInfoScan {
    Q_OBJECT
public:
    CSoftInfo();
    // The scan with its own profile folder and system kind, for tests; g_Applist receives
    // the result either way.
    explicit CSoftInfo(Setup setup);
    ~CSoftInfo() override;

    // Read with acquire order: once true, every write of the scan is visible.
    bool IsScanFinished() const { return m_bScanFinished.load(std::memory_order_acquire); }
    // Waits for the thread to end, then reads the finished flag: what run() did is then seen
    // by the caller, also by the thread sanitizer (which cannot follow QThread::wait).
    void WaitForScan()
    {
        wait();
        IsScanFinished();
    }

signals:
    // Emitted once at the end of run(), on the scan thread: false when no candidate was found
    // or an uninstall view could not be read.
    void GetAppListResult(bool result);

protected:
    void run() override;

private:
    std::atomic<bool> m_bScanFinished{false};
};

} // namespace guide
