/*
 * Parses the options, starts the server, prints its address and serves until SIGINT or SIGTERM
 * stops it. The exit status is 2 for a usage error, 1 when starting or serving fails, and 0
 * otherwise.
 */
#include "ServerOptions.h"
#include "TallymereServer.h"

#include "config/About.h"
#include "config/Settings.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>

using namespace tallymere;

namespace
{
// The signal handler reaches the server through this pointer; it is set only while the server
// object exists.
TallymereServer *g_server = nullptr;

void stopOnSignal(int)
{
    if (g_server)
        g_server->stop();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    About::nameApplication();
    Settings::reset_to_defaults();

    QTextStream out(stdout);
    QTextStream err(stderr);
    ServerOptions options;
    const ServerOptions::Parsed parsed = ServerOptions::parse(QCoreApplication::arguments(), options);
    if (!parsed.ok) {
        err << "tallymere-server: " << parsed.error << "\nTry 'tallymere-server --help'.\n";
        return 2;
    }
    if (parsed.exitEarly) {
        out << parsed.output;
        return 0;
    }

    TallymereServer server(options);
    // From here on a stop ends the server cleanly, even one sent while it starts.
    g_server = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    QStringList warnings;
    const Status started = server.start(warnings);
    for (const QString &warning : std::as_const(warnings))
        err << "tallymere-server: warning: " << warning << '\n';
    if (!started.ok()) {
        err << "tallymere-server: " << started.error() << '\n';
        return 1;
    }
    // Flushing the errors first keeps the warnings ahead of the banner on a shared terminal.
    err.flush();
    out << "Tallymere is serving the class at " << server.url() << "\nOpen " << server.url()
        << " in a browser; press Ctrl+C to stop.\n";
    out.flush();

    const bool served = server.run();
    // The pointer is cleared before the server is destroyed, so a late signal finds no object to
    // stop.
    g_server = nullptr;
    return served ? 0 : 1;
}
