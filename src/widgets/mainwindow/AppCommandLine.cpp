/*
 * Reads the command line before any window exists. parse records whether the arguments were valid,
 * and answersWithoutWindow tells the caller whether to stop there. answer then prints the help,
 * the version or the error and gives the exit status; otherwise paths hands the positional
 * arguments to the window.
 */
#include "widgets/mainwindow/AppCommandLine.h"

#include "config/About.h"
#include "config/Version.h"

#include <cstdio>

namespace tallymere
{

namespace
{
void print(FILE *stream, const QString &text)
{
    // The stream is flushed at once, so the text is out before the program leaves.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
} // namespace

AppCommandLine::AppCommandLine()
    : m_help({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Displays this help and exits."))
    , m_version({ QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Displays the version and exits."))
{
    m_parser.setApplicationDescription(About::DESCRIPTION
        + QStringLiteral("\n\nThe texts given (.txt, .docx, .pdf) are added to the target files, and every such "
                         "text under a folder given, at any depth. The first text becomes the active text, as a "
                         "double-click on it would make it.\n\nA settings file given (.tlysettings) is imported "
                         "first, as File > Import Settings... would import it, and the texts and folders given "
                         "beside it are added after it. A file that is refused is reported, and the window starts "
                         "from the default settings. When a window is already running, it asks before the file "
                         "replaces its set-up."));
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    m_parser.addPositionalArgument(QStringLiteral("paths"),
        QStringLiteral("Texts or folders of texts to open as target files, or a settings file to import."),
        QStringLiteral("[FILE|FOLDER...]"));
}

bool AppCommandLine::parse(const QStringList &arguments)
{
    m_parsed = m_parser.parse(arguments);
    return m_parsed;
}

bool AppCommandLine::answersWithoutWindow() const
{
    // Any usage error counts, so answer() reports it instead of a window opening.
    return !m_parsed || m_parser.isSet(m_help) || m_parser.isSet(m_version);
}

QString AppCommandLine::helpText() const
{
    QStringList lines = m_parser.helpText().split(QLatin1Char('\n'));
    const QString usage = QStringLiteral("Usage: ");
    if (!lines.isEmpty() && lines.first().startsWith(usage)) {
        // The parser's usage line begins with the program as it was started. Everything before "
        // [options]" becomes "tallymere", so "Usage: /opt/bin/tallymere [options] ..." reads
        // "Usage: tallymere [options] ...". Without " [options]", the line is kept as it is.
        const qsizetype rest = lines.first().indexOf(QStringLiteral(" [options]"));
        if (rest >= 0)
            lines.first() = usage + QStringLiteral("tallymere") + lines.first().mid(rest);
    }
    return lines.join(QLatin1Char('\n'));
}

int AppCommandLine::answer() const
{
    if (!m_parsed) {
        print(stderr, m_parser.errorText() + QStringLiteral("\nTry 'tallymere --help' for more information.\n"));
        // A usage error gives status 2, with the message on stderr.
        return 2;
    }
    if (m_parser.isSet(m_help)) {
        print(stdout, helpText());
        return 0;
    }
    // This is reached for --version; when both flags are given, the help is printed instead.
    print(stdout, QStringLiteral("tallymere ") + Version::APP_VERSION + QLatin1Char('\n'));
    return 0;
}

} // namespace tallymere
