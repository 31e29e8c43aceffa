#pragma once

#include "ServerOptions.h"
#include "TallymereServer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <httplib.h>

#include <memory>
#include <thread>

namespace tallymere
{

// A server run in the test's own process on a free loopback port, on a
// thread of its own, stopped when the fixture goes.
class ServerFixture
{
public:
    ServerFixture() = default;
    ~ServerFixture();
    ServerFixture(const ServerFixture &) = delete;
    ServerFixture &operator=(const ServerFixture &) = delete;

    // Starts the server with the options (port 0, the test's word database
    // when none is given); the start's error, empty when it serves.
    QString start(ServerOptions options);
    int port() const { return m_server ? m_server->port() : 0; }
    const QStringList &warnings() const { return m_warnings; }

    // A client of the plain HTTP server.
    std::unique_ptr<httplib::Client> client() const;

    // A multipart/form-data body of the parts (field, file name, bytes; no
    // file name for a plain field), with its content type.
    using Part = std::tuple<QByteArray, QByteArray, QByteArray>;
    static QPair<QByteArray, QByteArray> multipart(const QList<Part> &parts);

private:
    std::unique_ptr<TallymereServer> m_server;
    std::thread m_thread;
    QStringList m_warnings;
};

} // namespace tallymere
