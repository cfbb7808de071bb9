#include "app/window/NativeEventQueue.h"

#include <QMetaObject>

NativeEventQueue::NativeEventQueue(Handler handler, QObject* parent)
    : QObject(parent)
    , m_Handler(std::move(handler))
{
}

void NativeEventQueue::post(const platform::NativeEvent& event)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_Mutex);
        wasEmpty = m_Events.empty();
        m_Events.push_back(event);
    }
    // The event travels under our lock, not inside the queued call: only the call's name
    // crosses the threads through the event loop.
    if (wasEmpty)
        QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection);
}

void NativeEventQueue::Drain()
{
    for (;;) {
        platform::NativeEvent event;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Events.empty())
                return;
            event = std::move(m_Events.front());
            m_Events.pop_front();
        }
        m_Handler(event);
    }
}
