/*
 * Owns the server's parts and wires them together in start: the password from its file, the sets
 * from the settings, the optional WordNet database, an HTTP or HTTPS server with a thread pool,
 * the routes, and the bound address. run then serves on the socket that is already bound until
 * stop is called, from a signal handler or the destructor. The sets, password gate and WordNet
 * handle are members, so the ServerRoutes that refers to them lives no longer than they do.
 */
#include "TallymereServer.h"

#include "config/Settings.h"
#include "easier/WordNetDatabase.h"

#include <QFileInfo>
#include <QHostAddress>

#include <httplib.h>

namespace tallymere
{

TallymereServer::TallymereServer(ServerOptions options)
    : m_options(std::move(options))
{
}

TallymereServer::~TallymereServer()
{
    // After this, m_server is destroyed before m_routes, so its handlers, which capture the
    // routes, go first.
    stop();
}

Status TallymereServer::start(QStringList &warnings)
{
    if (!m_options.passwordFile.isEmpty()) {
        QString warning;
        const Result<QString> password = PasswordGate::readPasswordFile(m_options.passwordFile, warning);
        if (!password.ok())
            return Status::failure(password.error());
        if (!warning.isEmpty())
            warnings << warning;
        m_password.setPassword(password.value());
    }
    // This is only a warning: the server still starts.
    if (!m_options.loopback() && !m_options.tls()) {
        warnings << QStringLiteral("listening on %1 without TLS: other machines can read the texts and the password "
                                   "on their way; give --cert and --key")
                        .arg(m_options.host);
    }

    Result<ListSets> sets = ListSets::build(m_options.settingsFile);
    if (!sets.ok())
        return Status::failure(sets.error());
    m_sets = std::move(sets).value();

    // A WordNet database that does not open is only a warning; m_wordNet then stays null.
    auto wordNet
        = WordNetDatabase::open(m_options.wordNetFolder.isEmpty() ? Settings::WORDNET_FOLDER : m_options.wordNetFolder);
    if (wordNet.ok())
        m_wordNet = std::move(wordNet).value();
    else
        warnings << QStringLiteral("no simpler words will be given: ") + wordNet.error();

    if (m_options.tls()) {
        // Checked first so that the message names the unreadable file, which the SSLServer's
        // validity check does not.
        for (const QString &file : { m_options.certFile, m_options.keyFile }) {
            if (!QFileInfo(file).isReadable())
                return Status::failure(QStringLiteral("cannot read '%1'").arg(file));
        }
        auto server = std::make_unique<httplib::SSLServer>(
            m_options.certFile.toLocal8Bit().constData(), m_options.keyFile.toLocal8Bit().constData());
        if (!server->is_valid()) {
            return Status::failure(QStringLiteral("cannot use the certificate '%1' with the key '%2': they are not a "
                                                  "PEM certificate and its private key")
                                       .arg(m_options.certFile, m_options.keyFile));
        }
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    const int threads = m_options.limits.connectionThreads;
    // Each connection is served by one of connectionThreads threads; a thread that is waiting in
    // the WorkGate or sleeping after a wrong password is busy for that time.
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    m_routes = std::make_unique<ServerRoutes>(m_sets, m_wordNet, m_password, m_options.limits, m_options.tls());
    m_routes->install(*m_server);

    const std::string host = m_options.host.toStdString();
    // With port 0 the library picks a port and returns it, or -1 on failure. With a given port,
    // for example 8520, a failed bind sets -1.
    m_port = m_options.port == 0 ? m_server->bind_to_any_port(host) : m_options.port;
    if (m_options.port != 0 && !m_server->bind_to_port(host, m_options.port))
        m_port = -1;
    if (m_port <= 0) {
        return Status::failure(QStringLiteral("cannot listen on %1:%2: the address is in use or not this machine's")
                                   .arg(m_options.host)
                                   .arg(m_options.port));
    }
    return {};
}

QString TallymereServer::url() const
{
    QString host = m_options.host;
    if (host == QLatin1String("0.0.0.0"))
        host = QStringLiteral("127.0.0.1");
    if (QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("%1://%2:%3/")
        .arg(m_options.tls() ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(m_port);
}

bool TallymereServer::run()
{
    // A stop that arrived before run returns true at once, without serving.
    if (m_stopRequested)
        return true;
    return m_server && m_server->listen_after_bind();
}

void TallymereServer::stop()
{
    m_stopRequested = true;
    if (m_server)
        m_server->stop();
}

bool TallymereServer::running() const
{
    return m_server && m_server->is_running();
}

} // namespace tallymere
