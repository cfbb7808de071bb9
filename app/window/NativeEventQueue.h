#pragma once

// Hands platform::NativeEvents from any thread to a handler on the thread of the queue's
// object (the settings window's). post() keeps the event under the queue's own lock and, when
// the queue was empty, asks the object's thread, through its event loop, to run the handler
// for everything queued. The events reach the handler in the order they were posted.

#include "platform/NativeEvent.h"

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

class NativeEventQueue : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const platform::NativeEvent& event)>;

    NativeEventQueue(Handler handler, QObject* parent);

    // Any thread.
    void post(const platform::NativeEvent& event);

private slots:
    void Drain();

private:
    const Handler m_Handler;
    std::mutex m_Mutex;
    std::deque<platform::NativeEvent> m_Events;
};
