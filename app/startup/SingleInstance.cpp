#include "app/startup/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr qint64 kFrameHeaderBytes = 4;
// Pause between connection attempts while the running instance has its lock but does not
// listen yet (it is starting).
constexpr unsigned long kConnectRetryMs = 50;
// Hex digits of the home folder's hash in the names.
constexpr int kHomeHashDigits = 16;

quint32 frameLength(const QByteArray& header)
{
    QDataStream stream(header);
    stream.setByteOrder(QDataStream::BigEndian);
    quint32 length = 0;
    stream >> length;
    return length;
}

QByteArray frame(const QByteArray& payload)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << static_cast<quint32>(payload.size());
    bytes += payload;
    return bytes;
}

// The folder of the lock file and the socket. On Unix the user's runtime folder, which Qt
// hands out only when it is the user's own and closed to everyone else (in memory on most
// systems): in the temporary folder, which all users share, another user could make the lock
// or the socket first and so keep the program from starting, or take the messages of later
// starts. Without a usable runtime folder, and on Windows, where the temporary folder is the
// user's own and the socket a named pipe, the temporary folder.
QString instanceFolder()
{
#if defined(Q_OS_UNIX)
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
#endif
    return QDir::tempPath();
}

// The server's address for the socket's name in the folder of the lock.
QString addressIn(const QString& folder, const QString& name)
{
#if defined(Q_OS_UNIX)
    return QDir(folder).filePath(name);
#else
    Q_UNUSED(folder);
    return name;
#endif
}

int remainingMs(const QDeadlineTimer& deadline)
{
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

SingleInstance::SingleInstance(const QString& id, QObject* parent)
    : QObject(parent), m_Id(id)
{
    const QString folder = instanceFolder();
    const QString name = ServerName(id);
    m_ServerAddress = addressIn(folder, name);
    m_pLock = std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock")));
    // Stale only when its process is gone: a running instance keeps its lock however long
    // it runs.
    m_pLock->setStaleLockTime(0);
    if (!m_pLock->tryLock(0)) {
        // Held by a live instance; any other error (an unwritable temporary folder) cannot
        // tell, and the program then starts rather than refusing to.
        m_bRunning = m_pLock->error() == QLockFile::LockFailedError;
        if (m_bRunning)
            return;
    }
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_ServerAddress); // a socket a crashed instance left behind
    connect(m_pServer, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    m_pServer->listen(m_ServerAddress);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::id() const
{
    return m_Id;
}

bool SingleInstance::isRunning() const
{
    return m_bRunning;
}

QString SingleInstance::ServerAddress(const QString& id)
{
    return addressIn(instanceFolder(), ServerName(id));
}

QString SingleInstance::ServerName(const QString& id)
{
    return ServerName(id, QDir::homePath());
}

QString SingleInstance::ServerName(const QString& id, const QString& homeFolder)
{
    const QByteArray hash = QCryptographicHash::hash(homeFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return id + QLatin1Char('-') + QString::fromLatin1(hash.left(kHomeHashDigits));
}

bool SingleInstance::sendMessage(const QString& message, int timeoutMs)
{
    if (!m_bRunning)
        return false;
    const QByteArray payload = message.toUtf8();
    if (payload.size() > MaxMessageBytes)
        return false;
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_ServerAddress);
        if (socket.waitForConnected(remainingMs(deadline)))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(qMin<unsigned long>(kConnectRetryMs, remainingMs(deadline)));
    }
    const QByteArray bytes = frame(payload);
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(remainingMs(deadline));
    return true;
}

void SingleInstance::onNewConnection()
{
    // The sockets are the server's children; with this object as the connections' context,
    // a socket closed while this object is destroyed calls nothing of it.
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessages(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readMessages(socket); // what arrived with the close
            socket->deleteLater();
        });
        readMessages(socket);
    }
}

void SingleInstance::readMessages(QLocalSocket* socket)
{
    while (socket->bytesAvailable() >= kFrameHeaderBytes) {
        const quint32 length = frameLength(socket->peek(kFrameHeaderBytes));
        if (length > MaxMessageBytes) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < kFrameHeaderBytes + length)
            return;
        socket->skip(kFrameHeaderBytes);
        const QByteArray payload = socket->read(length);
        emit messageReceived(QString::fromUtf8(payload));
    }
}
