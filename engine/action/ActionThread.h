#pragma once

// Owns the action thread: a plain QThread running a DataAction's loop. start() creates the
// DataAction, moves it to the thread and starts the thread with the priority of the
// calling thread; stop() sets the stop flag, wakes the loop, quits the thread and waits for
// it without a time limit. The DataAction deletes itself when the thread finishes.
//
// Stop every device (empty its slot) before stop(): a record taken after the wake-up then
// finds its slot empty and is dropped.

#include <QObject>
#include <QThread>

class DataAction;
class EventRing;

class ActionThread : public QObject {
    Q_OBJECT

public:
    explicit ActionThread(QObject* parent = nullptr);
    ~ActionThread() override; // stops the thread

    // Creates the DataAction (ring: null for EventRing::instance()) and starts the thread;
    // connect to dataAction()'s signals before calling start() or use queued connections.
    DataAction* create(EventRing* ring = nullptr);
    void start();
    void stop();
    bool isRunning() const;

    // The thread's DataAction; null before create() and after stop().
    DataAction* dataAction() const { return m_pDataAction; }

private:
    QThread m_Thread;
    DataAction* m_pDataAction = nullptr;
};
