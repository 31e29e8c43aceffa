#include "ProfileCommand.h"

#include "CliSession.h"
#include "CliSupport.h"
#include "ListOptions.h"

#include "core/CodePointOrder.h"
#include "documents/DocumentReader.h"
#include "formats/OutputSet.h"
#include "formats/TableFormats.h"
#include "profiling/ProfileText.h"
#include "text/CellText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace tallymere
{

namespace
{
QString coverageText(const QMap<int, double> &coverage)
{
    QString text;
    for (auto it = coverage.cbegin(); it != coverage.cend(); ++it)
        text += QString::number(it.key()) + QLatin1Char('\t') + CellText::formatReal(it.value()) + QLatin1Char('\n');
    return text;
}

QString wordsText(Rows rows)
{
    const QString level = QStringLiteral("level");
    const QString token = QStringLiteral("token");
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        const qint64 levelA = a.value(level).toLongLong();
        const qint64 levelB = b.value(level).toLongLong();
        if (levelA != levelB)
            return levelA < levelB;
        return codePointLess(a.value(token).toString(), b.value(token).toString());
    });
    QString text;
    for (const Row &row : std::as_const(rows)) {
        text += row.value(level).toString() + QLatin1Char('\t') + tsvCellText(row.value(token).toString())
            + QLatin1Char('\t') + row.value(QStringLiteral("token_count")).toString() + QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString ProfileCommand::summary() const
{
    return QStringLiteral("Profile one text and write its tagged text and coverage.");
}

void ProfileCommand::addOptions(QCommandLineParser &parser) const
{
    ListOptions::addOptions(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("highlight"), QString(), QStringLiteral("MODE")));
    parser.addOption(QCommandLineOption(QStringLiteral("out"), QString(), QStringLiteral("DIR")));
}

QString ProfileCommand::usage() const
{
    return QStringLiteral(
               "Usage: tallymere-cli profile [--list FILE]... [--in-built NAME] [--ignore-list FILE]\n"
               "                             [--ignore-word WORD]... [--master-list FILE] [--case-sensitive]\n"
               "                             [--token-definition REGEX]\n"
               "                             [--highlight list|non-list] [--store FILE] "
               "[--settings FILE] --out DIR "
               "TEXT\n\n"
               "Profiles TEXT (.txt, .docx or .pdf) against the level lists as the file profiler does, and\n"
               "writes into DIR:\n"
               "  tagged.html   the text with every token wrapped in its level's colour\n"
               "  coverage.tsv  one line per level present: level, tab, percentage of the tokens\n"
               "  words.tsv     one line per level and word: level, tab, word, tab, count\n\n"
               "Options:\n")
        + ListOptions::helpText()
        + QStringLiteral("  --highlight MODE         list: words of the lists in their list colours;\n"
                         "                           non-list (default): words in no list orange.\n"
                         "  --out DIR                The folder to write the three files into (created when absent).\n"
                         "  -h, --help               Show this help and exit.\n\n"
                         "Exit status: 0 on success, 1 when the text cannot be read or profiled or a level list\n"
                         "cannot be read (the text is still profiled with the others), 2 on a usage error.\n");
}

int ProfileCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err) const
{
    CliSession session(name(), err);
    if (!session.readOptions(parser))
        return ExitFailure;
    const ListOptions &lists = session.options();
    const QString mode = parser.value(QStringLiteral("highlight"));
    if (parser.isSet(QStringLiteral("highlight")) && mode != QLatin1String("list") && mode != QLatin1String("non-list"))
        return usageError(err, QStringLiteral("--highlight takes list or non-list, not '%1'").arg(mode));
    const bool listHighlight = mode == QLatin1String("list");
    const QString outDir = parser.value(QStringLiteral("out"));
    if (outDir.isEmpty())
        return usageError(err, QStringLiteral("--out DIR is required"));
    if (parser.positionalArguments().size() != 1)
        return usageError(err, QStringLiteral("exactly one TEXT is required"));
    const QString textPath = parser.positionalArguments().first();
    if (const QString fault = lists.tokenDefinitionError(); !fault.isEmpty())
        return usageError(err, fault);

    const QStringList outputs { QDir(outDir).filePath(QStringLiteral("tagged.html")),
        QDir(outDir).filePath(QStringLiteral("coverage.tsv")), QDir(outDir).filePath(QStringLiteral("words.tsv")) };
    if (!session.checkOutputs(outputs, { textPath }))
        return ExitFailure;

    session.applyOptions(listHighlight);

    // The text is read first, so that an unreadable text changes nothing.
    const QFileInfo textInfo(textPath);
    const QString suffix = QLatin1Char('.') + textInfo.suffix().toLower();
    if (suffix != QLatin1String(".txt") && suffix != QLatin1String(".pdf") && suffix != QLatin1String(".docx")) {
        err << prefix() << QStringLiteral("cannot read '%1': only .txt, .docx and .pdf texts are read\n").arg(textPath);
        return ExitFailure;
    }
    const DocumentContent content = get_content(textPath);
    if (!content.error.isEmpty()) {
        err << prefix() << QStringLiteral("cannot read '%1': ").arg(textPath) << content.error << '\n';
        return ExitFailure;
    }

    StoreConnection *connection = session.openStore();
    if (!connection)
        return ExitFailure;

    // Profiled as the file profiler profiles a target file.
    const Result<TextProfile> profile
        = profile_text(*connection, ProfileRequest::fromSettings(textPath, content.text, true));
    if (!profile.ok()) {
        err << prefix() << QStringLiteral("cannot profile '%1': ").arg(textPath) << profile.error() << '\n';
        return ExitFailure;
    }

    if (!QDir().mkpath(outDir)) {
        err << prefix() << QStringLiteral("cannot create the folder '%1'\n").arg(outDir);
        return ExitFailure;
    }
    const QString html = profile->taggedText.markup();
    const QList<QPair<QString, QString>> files {
        { QStringLiteral("tagged.html"), html },
        { QStringLiteral("coverage.tsv"), coverageText(profile->coverage.coverage) },
        { QStringLiteral("words.tsv"), wordsText(profile->coverage.rows) },
    };
    // The three files replace the old ones together, once all are written.
    OutputSet set(outDir);
    if (const Status opened = set.open(); !opened.ok()) {
        err << prefix() << QStringLiteral("cannot write into '%1': ").arg(outDir) << opened.error() << '\n';
        return ExitFailure;
    }
    QStringList names;
    for (const auto &[fileName, text] : files) {
        if (const Status written = CliSupport::writeText(set.stagedPath(fileName), text); !written.ok()) {
            err << prefix() << QStringLiteral("cannot write '%1': ").arg(set.targetPath(fileName)) << written.error()
                << '\n';
            return ExitFailure;
        }
        names << fileName;
    }
    if (const Status committed = set.commit(names); !committed.ok()) {
        err << prefix() << QStringLiteral("cannot write ") << committed.error() << '\n';
        return ExitFailure;
    }
    return session.listUnreadable() ? ExitFailure : ExitOk;
}

} // namespace tallymere
