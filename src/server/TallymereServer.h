#pragma once

#include "ListSets.h"
#include "PasswordGate.h"
#include "ServerOptions.h"
#include "ServerRoutes.h"

#include "core/Result.h"

#include <atomic>
#include <memory>

namespace httplib
{
class Server;
}

namespace tallymere
{

class WordNetDatabase;

// The classroom server: its sets built, its password read, its routes
// installed on an HTTP or HTTPS server bound to the options' address.
class TallymereServer
{
public:
    explicit TallymereServer(ServerOptions options);
    ~TallymereServer();
    TallymereServer(const TallymereServer &) = delete;
    TallymereServer &operator=(const TallymereServer &) = delete;

    // Builds the sets, reads the password and the certificate and binds the
    // address; the message to show when it cannot. warnings gets what the
    // user should know before the first request.
    Status start(QStringList &warnings);
    // The port bound (the one chosen when the options asked for 0).
    int port() const { return m_port; }
    // The address to open in a browser.
    QString url() const;
    // Serves until stop(); blocks the calling thread. A stop asked for before
    // the serving begins ends it at once.
    bool run();
    void stop();
    bool running() const;

private:
    ServerOptions m_options;
    ListSets m_sets;
    std::shared_ptr<const WordNetDatabase> m_wordNet;
    PasswordGate m_password;
    std::unique_ptr<ServerRoutes> m_routes;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::atomic<bool> m_stopRequested = false;
};

} // namespace tallymere
