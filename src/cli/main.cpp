#include "Cli.h"

#include "config/About.h"
#include "config/Settings.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace tallymere;

namespace
{
// The system's message for the last failed call on standard output.
QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Flushes and closes standard output; gives the system's message when any
// result could not be written (a full disk, a closed pipe), empty otherwise.
QString closeStandardOutput(QTextStream &out)
{
    errno = 0;
    out.flush();
    if (out.status() != QTextStream::Ok) {
        const QString message = out.device() ? out.device()->errorString() : QString();
        return message.isEmpty() || errno != 0 ? systemMessage(errno ? errno : EIO) : message;
    }
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return systemMessage(errno ? errno : EIO);
    errno = 0;
    if (std::fclose(stdout) != 0)
        return systemMessage(errno ? errno : EIO);
    return {};
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    About::nameApplication();
    Settings::reset_to_defaults();

    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = Cli::run(QCoreApplication::arguments().mid(1), out, err);
    if (const QString failure = closeStandardOutput(out); !failure.isEmpty()) {
        err << QStringLiteral("tallymere-cli: cannot write the results to standard output: ") << failure << '\n';
        if (status == ExitOk)
            status = ExitFailure;
    }
    err.flush();
    return status;
}
