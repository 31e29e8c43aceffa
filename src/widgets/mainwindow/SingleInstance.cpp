#include "widgets/mainwindow/SingleInstance.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace tallymere
{

namespace
{
// A message is its byte length, then the working folder and the arguments.
constexpr char kAcknowledge = '\x06';
constexpr qint64 kHeader = sizeof(qint64);

// True when the process at the other end of the connection runs as this
// process's user. (A named pipe admits only its user; no check is needed.)
bool peerIsThisUser([[maybe_unused]] const QLocalSocket &socket)
{
#if defined(Q_OS_LINUX)
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t user = 0;
    gid_t group = 0;
    if (::getpeereid(int(socket.socketDescriptor()), &user, &group) != 0)
        return false;
    return user == ::geteuid();
#else
    return true;
#endif
}
} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

SingleInstance::HandOver SingleInstance::handOver(
    const QString &name, const QString &workingDirectory, const QStringList &arguments, int timeoutMs)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << workingDirectory << arguments;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return HandOver::NoWindow;
    // A socket another user made gets not even the working folder.
    if (!peerIsThisUser(socket)) {
        socket.abort();
        return HandOver::NoWindow;
    }
    if (body.size() > kMaxMessage) {
        socket.abort();
        return HandOver::TooLong;
    }
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << qint64(body.size());
    }
    message += body;
    if (socket.write(message) != message.size())
        return HandOver::NoWindow;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return HandOver::NoWindow;
    }
    // The window answers once it has taken the arguments.
    if (!socket.waitForReadyRead(timeoutMs))
        return HandOver::NoWindow;
    return socket.read(1) == QByteArray(1, kAcknowledge) ? HandOver::Taken : HandOver::NoWindow;
}

QString SingleInstance::listen(const QString &name)
{
    delete m_server;
    m_server = new QLocalServer(this);
    // Only this user may hand arguments over.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // A socket file left by a window that ended without closing it.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name))
            return m_server->errorString();
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return {};
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // What a hand-over may send is all that is read from the system:
        // a peer that sends more fills no memory.
        socket->setReadBufferSize(kHeader + kMaxMessage);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
    }
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < kHeader)
        return;
    qint64 size = 0;
    {
        QDataStream peek(socket->peek(kHeader));
        peek >> size;
    }
    if (size < 0 || size > kMaxMessage) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < kHeader + size)
        return; // the rest is still on its way
    socket->read(kHeader);
    QDataStream in(socket->read(size));
    in.setVersion(QDataStream::Qt_6_0);
    QString workingDirectory;
    QStringList arguments;
    in >> workingDirectory >> arguments;
    if (in.status() != QDataStream::Ok) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Answer and close first; the arguments are handled from the event loop,
    // where a dialog they open cannot outlive the socket's own handler.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(QByteArray(1, kAcknowledge));
    socket->disconnectFromServer();
    QMetaObject::invokeMethod(
        this, [this, workingDirectory, arguments] { Q_EMIT argumentsReceived(workingDirectory, arguments); },
        Qt::QueuedConnection);
}

} // namespace tallymere
