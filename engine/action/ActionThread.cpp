#include "engine/action/ActionThread.h"

#include "engine/action/DataAction.h"

ActionThread::ActionThread(QObject* parent)
    : QObject(parent)
{
    m_Thread.setObjectName(QStringLiteral("DataAction"));
}

ActionThread::~ActionThread()
{
    stop();
    // Never started: the DataAction is still ours.
    delete m_pDataAction;
}

DataAction* ActionThread::create(EventRing* ring)
{
    if (m_pDataAction)
        return m_pDataAction;
    m_pDataAction = new DataAction(ring);
    m_pDataAction->moveToThread(&m_Thread);
    connect(&m_Thread, &QThread::started, m_pDataAction, &DataAction::RunDataLoop);
    connect(&m_Thread, &QThread::finished, m_pDataAction, &QObject::deleteLater);
    return m_pDataAction;
}

void ActionThread::start()
{
    if (!m_pDataAction)
        create();
    if (!m_Thread.isRunning())
        m_Thread.start(QThread::InheritPriority);
}

void ActionThread::stop()
{
    if (!m_Thread.isRunning())
        return;
    m_pDataAction->RequestStop();
    m_Thread.quit();
    m_Thread.wait();
    m_pDataAction = nullptr; // deleted by the thread's finished()
}

bool ActionThread::isRunning() const
{
    return m_Thread.isRunning();
}
