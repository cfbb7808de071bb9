#include "engine/action/ActionThread.h"

#include "engine/action/DataAction.h"

#include <QThread>

ActionThread::ActionThread(QObject* parent)
    : QObject(parent)
{
}

ActionThread::~ActionThread()
{
    stop();
}

DataAction* ActionThread::create(EventRing* ring)
{
    if (!m_pDataAction)
        m_pDataAction = new DataAction(ring);
    return m_pDataAction;
}

void ActionThread::start()
{
    if (m_Thread.joinable())
        return;
    DataAction* action = create();
    {
        std::lock_guard lock(m_StartMutex);
        m_pRunningThread = nullptr;
        m_bHandedOver = false;
    }
    m_Thread = std::thread(&ActionThread::run, this);

    std::unique_lock lock(m_StartMutex);
    m_StartCondition.wait(lock, [this] { return m_pRunningThread != nullptr; });
    // Pending queued calls move with the object and run in the loop.
    action->moveToThread(m_pRunningThread);
    m_bHandedOver = true;
    m_StartCondition.notify_all();
}

void ActionThread::run()
{
    QThread* self = QThread::currentThread();
    self->setObjectName(QStringLiteral("DataAction"));
    {
        std::unique_lock lock(m_StartMutex);
        m_pRunningThread = self;
        m_StartCondition.notify_all();
        m_StartCondition.wait(lock, [this] { return m_bHandedOver; });
    }
    m_pDataAction->RunDataLoop();
    // The object lives on this thread: delete it here, with any calls still queued for it.
    delete m_pDataAction;
}

void ActionThread::stop()
{
    if (m_Thread.joinable()) {
        m_pDataAction->RequestStop();
        m_Thread.join();
    } else {
        delete m_pDataAction; // never started: still ours
    }
    m_pDataAction = nullptr;
}

bool ActionThread::isRunning() const
{
    return m_Thread.joinable();
}
