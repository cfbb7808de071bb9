/*
 * Passes each call on to m_Instance and relays its signal as the application's own; as a member,
 * m_Instance is made after the QApplication base and destroyed before it.
 */
#include "app/startup/SingleApplication.h"

SingleApplication::SingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv), m_Instance(id)
{
    connect(&m_Instance, &SingleInstance::messageReceived, this, &SingleApplication::messageReceived);
}

SingleApplication::~SingleApplication() = default;

QString SingleApplication::id() const
{
    return m_Instance.id();
}

bool SingleApplication::isRunning() const
{
    return m_Instance.isRunning();
}

bool SingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    return m_Instance.sendMessage(message, timeoutMs);
}
