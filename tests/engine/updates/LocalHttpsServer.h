#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

// Certificates made for one test run with the openssl command: a test
// certificate authority, a server certificate it signs for 127.0.0.1, one it
// signs for another host name, and one signed by an authority nobody trusts.
class TestCertificates
{
public:
    enum class Server { Trusted, OtherHostName, UnknownAuthority };

    // Empty error text on success.
    QString create();
    QSslCertificate authority() const { return m_authority; }
    QSslConfiguration serverConfiguration(Server server) const;
    // The configuration a client gives the update check to trust the test authority.
    QSslConfiguration clientConfiguration() const;

private:
    QTemporaryDir m_dir;
    QSslCertificate m_authority;
    QString run(const QStringList &arguments) const;
    QString makeLeaf(const QString &name, const QString &caName, const QString &altNames) const;
};

// An HTTPS server on 127.0.0.1 that answers each path with a set response
// and counts the requests it reads.
class LocalHttpsServer : public QObject
{
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    explicit LocalHttpsServer(const QSslConfiguration &configuration, QObject *parent = nullptr);
    bool listen();
    QString url(const QString &path) const;
    void setResponse(const QString &path, const Response &response) { m_responses.insert(path, response); }
    static Response json(const QByteArray &body) { return { 200, "OK", body, {} }; }

    int requestCount() const { return m_requests; }
    QByteArray lastUserAgent() const { return m_lastUserAgent; }

private:
    QSslServer m_server;
    QHash<QString, Response> m_responses;
    int m_requests = 0;
    QByteArray m_lastUserAgent;
    void serve(QTcpSocket *socket);
};

// A server that accepts connections on 127.0.0.1 and never says a word.
class SilentServer : public QTcpServer
{
public:
    bool listen();
    QString url(const QString &path) const;
};
