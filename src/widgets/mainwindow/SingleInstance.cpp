#include "mainwindow/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace tallymere
{

namespace
{
// A message is its byte length, then the working folder and the arguments.
constexpr char kAcknowledge = '\x06';
// A hand-over longer than this is no hand-over of this program's.
constexpr qint64 kMaxMessage = 16 * 1024 * 1024;
} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &storePath)
{
    const QByteArray where = QDir::cleanPath(QDir(storePath).absolutePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("tallymere-") + QString::fromLatin1(hash);
}

bool SingleInstance::handOver(
    const QString &name, const QString &workingDirectory, const QStringList &arguments, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << workingDirectory << arguments;
    }
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << qint64(body.size());
    }
    message += body;
    if (socket.write(message) != message.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    // The window answers once it has taken the arguments.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    return socket.read(1) == QByteArray(1, kAcknowledge);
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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            constexpr qint64 header = sizeof(qint64);
            if (socket->bytesAvailable() < header)
                return;
            qint64 size = 0;
            {
                QDataStream peek(socket->peek(header));
                peek >> size;
            }
            if (size < 0 || size > kMaxMessage) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < header + size)
                return; // the rest is still on its way
            socket->read(header);
            QDataStream in(socket->read(size));
            in.setVersion(QDataStream::Qt_6_0);
            QString workingDirectory;
            QStringList arguments;
            in >> workingDirectory >> arguments;
            if (in.status() != QDataStream::Ok) {
                socket->abort();
                return;
            }
            socket->write(QByteArray(1, kAcknowledge));
            socket->flush();
            Q_EMIT argumentsReceived(workingDirectory, arguments);
        });
    }
}

} // namespace tallymere
