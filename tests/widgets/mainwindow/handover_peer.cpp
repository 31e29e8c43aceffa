// A hostile peer of the window's hand-over socket, run as a process of its own
// (as another user, where the tests can):
//   handover_peer listen MS PATH...   listens at each path (making its folder,
//                                     open to all) for MS milliseconds, then
//                                     prints "connections N bytes M"
//   handover_peer send PATH           sends a well-formed hand-over; exits 0
//                                     when it is answered, 3 when not
//   handover_peer flood PATH N SIZE   opens N connections that each announce
//                                     SIZE bytes and send 64 KiB of them;
//                                     prints "dropped K", the connections the
//                                     other end closed within 20 seconds
#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

QByteArray lengthOf(qint64 size)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << size;
    return bytes;
}

int listen(int milliseconds, const QStringList &paths)
{
    int connections = 0;
    qint64 bytes = 0;
    std::vector<std::unique_ptr<QLocalServer>> servers;
    for (const QString &path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::WorldAccessOption);
        if (!server->listen(path)) {
            std::fprintf(stderr, "cannot listen at %s: %s\n", qPrintable(path), qPrintable(server->errorString()));
            return 2;
        }
        QLocalServer *raw = server.get();
        QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, &connections, &bytes] {
            while (QLocalSocket *socket = raw->nextPendingConnection()) {
                ++connections;
                QObject::connect(
                    socket, &QLocalSocket::readyRead, socket, [socket, &bytes] { bytes += socket->readAll().size(); });
            }
        });
        servers.push_back(std::move(server));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(milliseconds, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    std::printf("connections %d bytes %lld\n", connections, bytes);
    return 0;
}

int send(const QString &path)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << QStringLiteral("/from/another/user") << QStringList { QStringLiteral("planted.txt") };
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(5000))
        return 3;
    socket.write(lengthOf(body.size()) + body);
    socket.waitForBytesWritten(5000);
    if (!socket.waitForReadyRead(5000))
        return 3;
    return socket.read(1) == QByteArray(1, '\x06') ? 0 : 3;
}

int flood(const QString &path, int count, qint64 size)
{
    std::vector<std::unique_ptr<QLocalSocket>> sockets;
    int dropped = 0;
    const QByteArray part(64 * 1024, 'x');
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        QObject::connect(socket.get(), &QLocalSocket::disconnected, [&dropped] { ++dropped; });
        socket->connectToServer(path);
        if (!socket->waitForConnected(5000))
            return 3;
        socket->write(lengthOf(size) + part);
        sockets.push_back(std::move(socket));
    }
    const QDeadlineTimer deadline(20000);
    while (dropped < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    std::printf("dropped %d\n", dropped);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("listen") && arguments.size() >= 3)
        return listen(arguments.at(1).toInt(), arguments.mid(2));
    if (mode == QLatin1String("send") && arguments.size() == 2)
        return send(arguments.at(1));
    if (mode == QLatin1String("flood") && arguments.size() == 4)
        return flood(arguments.at(1), arguments.at(2).toInt(), arguments.at(3).toLongLong());
    std::fprintf(stderr, "usage: handover_peer listen MS PATH... | send PATH | flood PATH N SIZE\n");
    return 2;
}
