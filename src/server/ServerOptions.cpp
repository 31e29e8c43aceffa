/*
 * Reads the server's command line into ServerOptions and its ServerLimits. parse registers the
 * fixed options plus one option per row of kLimitOptions. It then checks help and version, stray
 * arguments, --listen, the file options and the limits, in that order, and stops at the first
 * problem with its message in Parsed.error. --listen and the limits leave options untouched when
 * they are not given, while the file options are always overwritten. loopback tells whether the
 * chosen host can be reached only from this machine.
 */
#include "ServerOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

namespace tallymere
{

namespace
{
// One numeric option with inclusive bounds.
struct LimitOption {
    const char *name;
    const char *description;
    qint64 least;
    qint64 most;
};

// The limit options with their bounds, in the order of the help.
const LimitOption kLimitOptions[] = {
    { "max-body-mb", "The largest request body in MB (default 20).", 1, 1024 },
    { "max-words", "The most words one text may hold (default 200000).", 1, 50'000'000 },
    { "max-texts", "The most texts (and lists) one request may send (default 50).", 1, 10'000 },
    { "max-seconds", "The longest time one request may work (default 60).", 1, 3600 },
    { "max-active", "How many requests are worked on at once (default 2).", 1, 256 },
    { "max-queued", "How many requests may wait for their turn (default 64).", 0, 10'000 },
};
} // namespace

bool ServerOptions::loopback() const
{
    // "localhost" counts in any case; other host names are not resolved, so they parse as a null
    // address and give false.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ServerOptions::Parsed ServerOptions::parse(const QStringList &arguments, ServerOptions &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the Tallymere page and its JSON API to the browsers of a class."));
    // In this mode "-listen" is read as "--listen", not as a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption({ QStringLiteral("listen"),
        QStringLiteral("The address and port to listen on (default 127.0.0.1:8520)."), QStringLiteral("ADDR:PORT") });
    parser.addOption({ QStringLiteral("settings"), QStringLiteral("A settings file: its lists are the set \"server\"."),
        QStringLiteral("FILE") });
    parser.addOption({ QStringLiteral("password-file"),
        QStringLiteral("A file whose first line is the class password, asked of every request."),
        QStringLiteral("FILE") });
    parser.addOption({ QStringLiteral("cert"), QStringLiteral("The TLS certificate (PEM)."), QStringLiteral("FILE") });
    parser.addOption({ QStringLiteral("key"), QStringLiteral("The TLS private key (PEM)."), QStringLiteral("FILE") });
    parser.addOption({ QStringLiteral("wordnet"),
        QStringLiteral("The folder of the lexical database the simpler words come from."), QStringLiteral("DIR") });
    for (const LimitOption &limit : kLimitOptions) {
        parser.addOption(
            { QString::fromLatin1(limit.name), QString::fromLatin1(limit.description), QStringLiteral("N") });
    }

    Parsed parsed;
    if (!parser.parse(arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    // Help and version succeed without checking anything else; exitEarly tells the caller to print
    // output and stop.
    if (parser.isSet(help) || parser.isSet(version)) {
        parsed.ok = true;
        parsed.exitEarly = true;
        parsed.output = parser.isSet(help)
            ? parser.helpText()
            : QStringLiteral("tallymere-server %1\n").arg(QCoreApplication::applicationVersion());
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        parsed.error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return parsed;
    }

    if (parser.isSet(QStringLiteral("listen"))) {
        const QString listen = parser.value(QStringLiteral("listen"));
        // The last colon splits, so "[::1]:8520" gives host "[::1]", stripped below to "::1", and
        // port 8520; "8520" alone has no colon and is refused.
        const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
        bool portOk = false;
        // toUInt fails on an empty or non-numeric port; port 0 is accepted.
        const uint port = colon < 0 ? 0 : listen.mid(colon + 1).toUInt(&portOk);
        QString host = colon < 0 ? QString() : listen.left(colon);
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
            host = host.mid(1, host.size() - 2);
        // An empty host, as in ":8520", is a null address and is refused.
        const bool hostOk
            = host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || !QHostAddress(host).isNull();
        if (!portOk || port > 65535 || !hostOk) {
            parsed.error = QStringLiteral("--listen takes ADDR:PORT (an IP address and a port from 0 to 65535), "
                                          "not '%1'")
                               .arg(listen);
            return parsed;
        }
        options.host = host;
        options.port = static_cast<quint16>(port);
    }
    // These are always assigned, with an empty string when the option is absent.
    options.settingsFile = parser.value(QStringLiteral("settings"));
    options.passwordFile = parser.value(QStringLiteral("password-file"));
    options.certFile = parser.value(QStringLiteral("cert"));
    options.keyFile = parser.value(QStringLiteral("key"));
    options.wordNetFolder = parser.value(QStringLiteral("wordnet"));
    // A certificate without a key, or a key without a certificate, is refused; neither or both is
    // accepted.
    if (options.certFile.isEmpty() != options.keyFile.isEmpty()) {
        parsed.error = QStringLiteral("--cert and --key go together");
        return parsed;
    }

    for (const LimitOption &limit : kLimitOptions) {
        const QString name = QString::fromLatin1(limit.name);
        // A limit that is not given keeps the value already in options.limits.
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        const qint64 value = parser.value(name).toLongLong(&ok);
        // Bounds are inclusive: "0" passes for max-queued but not for max-active, and a non-number
        // fails toLongLong.
        if (!ok || value < limit.least || value > limit.most) {
            parsed.error = QStringLiteral("--%1 takes a number from %2 to %3, not '%4'")
                               .arg(name)
                               .arg(limit.least)
                               .arg(limit.most)
                               .arg(parser.value(name));
            return parsed;
        }
        ServerLimits &limits = options.limits;
        // Megabytes become bytes: 20 << 20 is 20,971,520 and the top bound 1024 gives 1 GiB.
        // --max-texts sets both maxTexts and maxLists.
        if (name == QLatin1String("max-body-mb"))
            limits.maxBodyBytes = value << 20;
        else if (name == QLatin1String("max-words"))
            limits.maxWordsPerText = value;
        else if (name == QLatin1String("max-texts"))
            limits.maxTexts = limits.maxLists = static_cast<int>(value);
        else if (name == QLatin1String("max-seconds"))
            limits.maxSeconds = static_cast<int>(value);
        else if (name == QLatin1String("max-active"))
            limits.maxActive = static_cast<int>(value);
        else if (name == QLatin1String("max-queued"))
            limits.maxQueued = static_cast<int>(value);
    }
    // maxCharacters, maxQueueSeconds and connectionThreads have no option here and keep whatever
    // options.limits held.
    parsed.ok = true;
    return parsed;
}

} // namespace tallymere
