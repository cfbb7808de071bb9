#pragma once

// The program's application object: a QApplication that is the single instance of its
// identifier (SingleInstance). A later start finds isRunning() true, hands its message to
// the running instance with sendMessage and ends; the running instance gets the message as
// messageReceived on the GUI thread.

#include "app/startup/SingleInstance.h"

#include <QApplication>
#include <QString>

class SingleApplication : public QApplication {
    Q_OBJECT

public:
    SingleApplication(const QString& id, int& argc, char** argv);
    ~SingleApplication() override;

    QString id() const;
    bool isRunning() const;
    bool sendMessage(const QString& message, int timeoutMs = 5000);

signals:
    void messageReceived(const QString& message);

private:
    SingleInstance m_Instance;
};
