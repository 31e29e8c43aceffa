#pragma once

#include "ServerLimits.h"

#include <QString>
#include <QStringList>

namespace tallymere
{

// The options of tallymere-server, read from its arguments.
struct ServerOptions {
    static constexpr quint16 kDefaultPort = 8520;

    QString host = QStringLiteral("127.0.0.1");
    quint16 port = kDefaultPort;
    QString settingsFile;
    QString passwordFile;
    QString certFile;
    QString keyFile;
    // The lexical database of the simpler words; empty: the settings' folder.
    QString wordNetFolder;
    ServerLimits limits;

    bool tls() const { return !certFile.isEmpty(); }
    // Whether the address is a loopback one (only this machine can reach it).
    bool loopback() const;

    // Reads the arguments (the program's name first); sets error to a usage
    // error and gives false when they are wrong. help or version are set when
    // asked for, with their text in output.
    struct Parsed {
        bool ok = false;
        bool exitEarly = false; // --help or --version: print output and end
        QString output;
        QString error;
    };
    static Parsed parse(const QStringList &arguments, ServerOptions &options);
};

} // namespace tallymere
