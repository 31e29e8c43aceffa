/*
 * Makes throwaway certificates with the openssl command and serves canned HTTP replies over TLS on
 * the loopback interface for the update tests. TestCertificates::create must run first: it makes
 * two self-signed authorities and three leaf certificates in a temporary folder, and keeps the
 * first authority so clientConfiguration can trust it. serverConfiguration then loads one leaf's
 * certificate and key from that folder by name. LocalHttpsServer hands each accepted socket to
 * serve, which buffers bytes until the header block ends, counts the request and writes one reply
 * chosen by path. SilentServer only listens, so clients connect but never hear back.
 */
#include "LocalHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>

#include <memory>
#include <tuple>

QString TestCertificates::run(const QStringList &arguments) const
{
    // Running in the temporary folder makes every relative file name in the arguments land there.
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral("openssl"), arguments);
    // A missing tool, a wait longer than 30 seconds, a crash and a nonzero exit all become failure
    // text naming the arguments and the tool's error output; success is empty text.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAllStandardError()));
    return QString();
}

QString TestCertificates::makeLeaf(const QString &name, const QString &caName, const QString &altNames) const
{
    // The extension file sits beside the key and certificate, named after the leaf.
    QFile extensions(m_dir.filePath(name + QStringLiteral(".ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return extensions.errorString();
    // The leaf is marked as a non-authority server certificate, and its alternative names are what
    // a client's host name check reads.
    extensions.write(QStringLiteral("subjectAltName=%1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
                         .arg(altNames)
                         .toUtf8());
    extensions.close();
    QString error = run({ QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
        QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
        QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"), name + QStringLiteral(".csr"),
        QStringLiteral("-subj"), QStringLiteral("/CN=") + name });
    // Signing runs only if the key and request were made, so the first error is the one returned.
    if (error.isEmpty())
        error = run({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
            name + QStringLiteral(".csr"), QStringLiteral("-CA"), caName + QStringLiteral(".crt"),
            QStringLiteral("-CAkey"), caName + QStringLiteral(".key"), QStringLiteral("-CAcreateserial"),
            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), name + QStringLiteral(".ext"),
            QStringLiteral("-out"), name + QStringLiteral(".crt") });
    return error;
}

QString TestCertificates::create()
{
    // Nothing can be made without the folder, so this is checked before any openssl call.
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    // Two authorities: the first signs the trusted and other-host leaves, the second signs the
    // unknown leaf, which the client never trusts.
    for (const QString &ca : { QStringLiteral("ca"), QStringLiteral("rogue-ca") }) {
        const QString error = run({ QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"), QStringLiteral("-keyout"), ca + QStringLiteral(".key"), QStringLiteral("-out"),
            ca + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=Tallymere test ") + ca, QStringLiteral("-addext"),
            QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") });
        if (!error.isEmpty())
            return error;
    }
    // The trusted leaf names the loopback address and localhost; the other-host leaf is signed by
    // the trusted authority but names neither, so it fails the host name check; the unknown leaf
    // has the right names but the wrong signer.
    for (const auto &[name, ca, names] : { std::tuple { "trusted", "ca", "IP:127.0.0.1,DNS:localhost" },
             std::tuple { "otherhost", "ca", "DNS:other.example" },
             std::tuple { "unknown", "rogue-ca", "IP:127.0.0.1,DNS:localhost" } }) {
        const QString error = makeLeaf(QString::fromLatin1(name), QString::fromLatin1(ca), QString::fromLatin1(names));
        if (!error.isEmpty())
            return error;
    }
    // Only the first authority is read back, and exactly one certificate is expected in its file.
    const auto authorities = QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("ca.crt")));
    if (authorities.size() != 1)
        return QStringLiteral("the test authority could not be read");
    m_authority = authorities.first();
    return QString();
}

QSslConfiguration TestCertificates::serverConfiguration(Server server) const
{
    // Any server other than the two named ones maps to the unknown-authority files.
    const QString name = server == Server::Trusted ? QStringLiteral("trusted")
        : server == Server::OtherHostName          ? QStringLiteral("otherhost")
                                                   : QStringLiteral("unknown");
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(QSslCertificate::fromPath(m_dir.filePath(name + QStringLiteral(".crt"))));
    QFile keyFile(m_dir.filePath(name + QStringLiteral(".key")));
    // The key is read as EC to match the curve used when it was made; if the file cannot be opened
    // the configuration carries no key.
    if (keyFile.open(QIODevice::ReadOnly))
        configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
    // The server never asks the client for a certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

QSslConfiguration TestCertificates::clientConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The test authority is added to the default set rather than replacing it.
    configuration.addCaCertificate(m_authority);
    return configuration;
}

LocalHttpsServer::LocalHttpsServer(const QSslConfiguration &configuration, QObject *parent)
    : QObject(parent)
{
    m_server.setSslConfiguration(configuration);
    // A client that never finishes its handshake is dropped after five seconds.
    m_server.setHandshakeTimeout(5000);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal can stand for several ready connections, so all of them are taken in a loop.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

bool LocalHttpsServer::listen()
{
    // Port 0 lets the system pick a free port, which url reads back.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpsServer::url(const QString &path) const
{
    // The path is appended as given, so callers pass it with its leading slash.
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LocalHttpsServer::serve(QTcpSocket *socket)
{
    // Each socket frees itself once the client disconnects.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Each connection gets its own buffer, kept alive by the handler's copies, because a request
    // can arrive over several reads.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // Only the header block is awaited; any request body is ignored.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        ++m_requests;
        // The path is the second space-separated field of the request line; a short line gives an
        // empty path and so a 404.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("user-agent:"))
                m_lastUserAgent = line.mid(11).trimmed();
        }
        const QString path = QString::fromLatin1(requestLine.value(1));
        const Response response = m_responses.value(path, Response { 404, "Not Found", "no such manifest", {} });
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
        reply += "Content-Type: application/json\r\nConnection: close\r\n";
        // The length always matches the body; extra headers come after the fixed ones and may
        // repeat them.
        reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        for (const auto &[name, value] : response.headers)
            reply += name + ": " + value + "\r\n";
        reply += "\r\n" + response.body;
        socket->write(reply);
        // One reply per connection, then the server closes it.
        socket->disconnectFromHost();
    });
}

bool SilentServer::listen()
{
    // As for the HTTPS server, the system picks the port.
    return QTcpServer::listen(QHostAddress::LocalHost, 0);
}

QString SilentServer::url(const QString &path) const
{
    // The URL says https though this server never speaks TLS, so a client waits for a handshake
    // that never comes.
    return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}
