#pragma once

// One running instance per identifier and user: the first object of an identifier holds a
// lock file and listens on a local socket; a later one (in any process of the same user)
// finds the lock held, reports isRunning() and can hand the first one a text message.
//
// The lock file is taken over when the process that held it is gone (a crashed instance),
// and a socket left behind by it is replaced. Only the user's own processes may connect. On
// Unix both lie in the user's runtime folder (XDG_RUNTIME_DIR), where no other user can make
// them first; without one, and on Windows, in the temporary folder.
// Names are made from the identifier and the user's home folder, so a second user, or a
// test with a home folder of its own, has an instance of its own.
//
// Messages are framed as a 32-bit big-endian length and that many bytes of UTF-8; a frame
// longer than MaxMessageBytes closes the connection.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 MaxMessageBytes = 64 * 1024;

    explicit SingleInstance(const QString& id, QObject* parent = nullptr);
    ~SingleInstance() override;

    QString id() const;

    // True when another instance of the identifier held the lock when this object was
    // made; this object then only sends.
    bool isRunning() const;

    // Sends message to the running instance, waiting up to timeoutMs for it to accept the
    // connection and take the bytes. False when no other instance runs, on time-out, or
    // when the message is too long; the receiver's reaction is not awaited.
    bool sendMessage(const QString& message, int timeoutMs);

    // The local socket's name for an identifier and the user's home folder (the lock file is
    // the same name with ".lock" beside the socket).
    static QString ServerName(const QString& id);
    static QString ServerName(const QString& id, const QString& homeFolder);
    // What the server listens on and a later start connects to: on Unix the socket's path in
    // the folder of the lock, on Windows the pipe's name.
    static QString ServerAddress(const QString& id);

signals:
    // A message from a later start, on the thread of this object.
    void messageReceived(const QString& message);

private:
    void onNewConnection();
    void readMessages(QLocalSocket* socket);

    QString m_Id;
    QString m_ServerAddress;
    std::unique_ptr<QLockFile> m_pLock;
    QLocalServer* m_pServer = nullptr;
    bool m_bRunning = false;
};
