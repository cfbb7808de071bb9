#pragma once

// Collects the messages logged while it lives, from any thread, and hands the previous message
// handler back when it goes. One at a time: a second one in the same scope would be the fault of
// the test.

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    LogCapture()
    {
        s_pCurrent = this;
        m_Previous = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_Previous);
        s_pCurrent = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message, debug lines included.
    QStringList all() const { return Locked(m_All); }
    // Info lines and above, in their order.
    QStringList lines() const { return Locked(m_Lines); }
    // Info lines only.
    QStringList info() const { return Locked(m_Info); }
    // Warnings and above.
    QStringList warnings() const { return Locked(m_Warnings); }

private:
    QStringList Locked(const QStringList& list) const
    {
        QMutexLocker lock(&m_Mutex);
        return list;
    }

    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        LogCapture* self = s_pCurrent;
        if (!self)
            return;
        QMutexLocker lock(&self->m_Mutex);
        self->m_All << message;
        if (type == QtDebugMsg)
            return;
        self->m_Lines << message;
        (type == QtInfoMsg ? self->m_Info : self->m_Warnings) << message;
    }

    static inline LogCapture* s_pCurrent = nullptr;
    QtMessageHandler m_Previous = nullptr;
    mutable QMutex m_Mutex;
    QStringList m_All;
    QStringList m_Lines;
    QStringList m_Info;
    QStringList m_Warnings;
};
