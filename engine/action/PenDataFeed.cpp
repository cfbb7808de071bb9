#include "engine/action/PenDataFeed.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>

namespace {

QEvent::Type wakeEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

PenDataFeed::PenDataFeed(QObject* parent)
    : QObject(parent)
{
    wakeEventType();
    m_FrameTimer.setTimerType(Qt::PreciseTimer);
    m_FrameTimer.setInterval(16);
    connect(&m_FrameTimer, &QTimer::timeout, this, &PenDataFeed::OnFrame);
}

void PenDataFeed::SetFrameInterval(int ms)
{
    m_FrameTimer.setInterval(qMax(1, ms));
}

void PenDataFeed::Push(CTablet* tablet, const MULTIDRDATA& data, bool isEraserData, int curPenID)
{
    bool wake = false;
    {
        QMutexLocker lock(&m_Lock);
        if (m_Count == kCapacity) {
            m_Head = (m_Head + 1) % kCapacity;
            --m_Count;
            ++m_nDropped;
        }
        m_Ring[(m_Head + m_Count) % kCapacity] = PenDataRecord{tablet, data, isEraserData, curPenID};
        ++m_Count;
        if (!m_bArmed) {
            m_bArmed = true;
            ++m_nWakes;
            wake = true;
        }
    }
    if (wake)
        QCoreApplication::postEvent(this, new QEvent(wakeEventType()));
}

std::size_t PenDataFeed::Take()
{
    QMutexLocker lock(&m_Lock);
    const std::size_t n = m_Count;
    for (std::size_t i = 0; i < n; ++i)
        m_Taken[i] = m_Ring[(m_Head + i) % kCapacity];
    m_Head = 0;
    m_Count = 0;
    if (n == 0)
        m_bArmed = m_FrameTimer.isActive();
    return n;
}

std::size_t PenDataFeed::Drain()
{
    // A sink that runs an event loop of its own leaves the records pushed meanwhile to the
    // next frame rather than handing them out of order.
    if (m_bDraining)
        return 0;
    m_bDraining = true;
    const std::size_t n = Take();
    if (m_Sink) {
        for (std::size_t i = 0; i < n; ++i)
            m_Sink(m_Taken[i]);
    }
    m_bDraining = false;
    return n;
}

void PenDataFeed::OnFrame()
{
    // A frame without news: the timer stops and the next record wakes the thread again. The
    // timer is stopped before the ring is looked at, so that a record pushed meanwhile finds
    // the feed unarmed and posts its wake.
    m_FrameTimer.stop();
    if (Drain() != 0)
        m_FrameTimer.start();
}

bool PenDataFeed::event(QEvent* event)
{
    if (event->type() != wakeEventType())
        return QObject::event(event);
    // The first record after a quiet spell is shown at once; the records after it wait for
    // the next frame.
    m_FrameTimer.stop();
    if (Drain() != 0)
        m_FrameTimer.start();
    return true;
}

quint64 PenDataFeed::DroppedCount() const
{
    QMutexLocker lock(&m_Lock);
    return m_nDropped;
}

quint64 PenDataFeed::WakeCount() const
{
    QMutexLocker lock(&m_Lock);
    return m_nWakes;
}
