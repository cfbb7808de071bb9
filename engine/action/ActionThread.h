#pragma once

// Owns the action thread: a std::thread running a DataAction's loop (a joinable thread, so
// that the ThreadSanitizer build can see that the thread's memory is no longer shared once it
// has been joined; Qt's own thread end is invisible to it). create() makes the DataAction on
// the calling thread; start() starts the thread, which inherits the calling thread's priority,
// and hands the DataAction over to it, so that queued calls and signals reach it there. stop()
// sets the stop flag, wakes the loop and joins the thread, which deletes its DataAction on the
// way out.
//
// Stop every device (empty its slot) before stop(): a record taken after the wake-up then
// finds its slot empty and is dropped.

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <thread>

class DataAction;
class EventRing;
class QThread;

class ActionThread : public QObject {
    Q_OBJECT

public:
    explicit ActionThread(QObject* parent = nullptr);
    ~ActionThread() override; // stops the thread

    // Creates the DataAction (ring: null for EventRing::instance()); connect to its signals
    // before calling start(), or use queued connections.
    DataAction* create(EventRing* ring = nullptr);
    void start();
    void stop();
    bool isRunning() const;

    // The thread's DataAction; null before create() and after stop().
    DataAction* dataAction() const { return m_pDataAction; }

private:
    void run();

    std::thread m_Thread;
    DataAction* m_pDataAction = nullptr;

    // Start-up hand-shake: the new thread names its QThread, the starter moves the DataAction
    // onto it, then the loop runs.
    std::mutex m_StartMutex;
    std::condition_variable m_StartCondition;
    QThread* m_pRunningThread = nullptr;
    bool m_bHandedOver = false;
};
