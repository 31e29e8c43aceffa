#include "ProfileCommand.h"

#include "CliSupport.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "core/CodePointOrder.h"
#include "documents/DocumentReader.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/LevelColorScheme.h"
#include "profiling/LoadFileProfile.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"
#include "text/CellText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace
{
struct ProfileOptions {
    ListOptions lists;
    bool listHighlight = false;
    QString outDir;
    QString text;
};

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
        text += row.value(level).toString() + QLatin1Char('\t') + row.value(token).toString() + QLatin1Char('\t')
            + row.value(QStringLiteral("token_count")).toString() + QLatin1Char('\n');
    }
    return text;
}

// Parses the arguments; gives -1 when the run goes on, else the exit status.
int parse(const QStringList &arguments, ProfileOptions &options, QTextStream &out, QTextStream &err)
{
    QStringList positional;
    qsizetype i = 0;
    auto usageError = [&err](const QString &text) {
        err << QStringLiteral("tallymere-cli profile: ") << text << QStringLiteral("\n\n") << ProfileCommand::usage();
        return int(ExitUsage);
    };
    while (i < arguments.size()) {
        const QString argument = arguments.at(i);
        QString error;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            out << ProfileCommand::usage();
            return ExitOk;
        }
        if (options.lists.take(arguments, i, &error)) {
            if (!error.isEmpty())
                return usageError(error);
            continue;
        }
        if (argument == QLatin1String("--highlight") || argument.startsWith(QLatin1String("--highlight="))) {
            QString mode;
            if (argument.contains(QLatin1Char('='))) {
                mode = argument.section(QLatin1Char('='), 1);
                i += 1;
            } else if (i + 1 < arguments.size()) {
                mode = arguments.at(i + 1);
                i += 2;
            } else {
                return usageError(QStringLiteral("option --highlight needs a value"));
            }
            if (mode == QLatin1String("list"))
                options.listHighlight = true;
            else if (mode == QLatin1String("non-list"))
                options.listHighlight = false;
            else
                return usageError(QStringLiteral("--highlight takes list or non-list, not '%1'").arg(mode));
            continue;
        }
        if (argument == QLatin1String("--out") || argument.startsWith(QLatin1String("--out="))) {
            if (argument.contains(QLatin1Char('='))) {
                options.outDir = argument.section(QLatin1Char('='), 1);
                i += 1;
            } else if (i + 1 < arguments.size()) {
                options.outDir = arguments.at(i + 1);
                i += 2;
            } else {
                return usageError(QStringLiteral("option --out needs a value"));
            }
            continue;
        }
        if (argument == QLatin1String("--")) {
            positional += arguments.mid(i + 1);
            break;
        }
        if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return usageError(QStringLiteral("unknown option '%1'").arg(argument));
        positional.append(argument);
        ++i;
    }
    if (options.outDir.isEmpty())
        return usageError(QStringLiteral("--out DIR is required"));
    if (positional.size() != 1)
        return usageError(QStringLiteral("exactly one TEXT is required"));
    options.text = positional.first();
    return -1;
}
} // namespace

CliCommand ProfileCommand::command()
{
    return { QStringLiteral("profile"), QStringLiteral("Profile one text and write its tagged text and coverage."),
        &ProfileCommand::run };
}

QString ProfileCommand::usage()
{
    return QStringLiteral(
               "Usage: tallymere-cli profile [--list FILE]... [--ignore-list FILE] [--ignore-word WORD]...\n"
               "                             [--master-list FILE] [--case-sensitive] [--token-definition REGEX]\n"
               "                             [--highlight list|non-list] [--store FILE] --out DIR TEXT\n\n"
               "Profiles TEXT (.txt, .docx or .pdf) against the level lists as the file profiler does, and\n"
               "writes into DIR:\n"
               "  tagged.html   the text with every token wrapped in its level's colour\n"
               "  coverage.tsv  one line per level present: level, tab, percentage of the tokens\n"
               "  words.tsv     one line per level and word: level, tab, word, tab, count\n\n"
               "Options:\n")
        + ListOptions::helpText()
        + QStringLiteral(
            "  --highlight MODE         list: words of the lists in their list colours;\n"
            "                           non-list (default): words in no list orange.\n"
            "  --out DIR                The folder to write the three files into (created when absent).\n"
            "  -h, --help               Show this help and exit.\n\n"
            "Exit status: 0 on success, 1 when the text cannot be read or profiled, 2 on a usage error.\n");
}

int ProfileCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    ProfileOptions options;
    if (const int status = parse(arguments, options, out, err); status >= 0)
        return status;

    Settings::reset_to_defaults();
    options.lists.applyToSettings();
    for (const QString &dropped : options.lists.droppedLists())
        err << QStringLiteral("tallymere-cli profile: skipped '%1': a level list must be a .txt file\n").arg(dropped);

    const int listCount = static_cast<int>(Settings::LEVEL_LISTS.size());
    Settings::level_color_pairs
        = LevelColorScheme::levelColorPairs(listCount, options.listHighlight, QStringLiteral("black"));

    // The text is read first, so that an unreadable text changes nothing.
    const QFileInfo textInfo(options.text);
    const QString suffix = QLatin1Char('.') + textInfo.suffix().toLower();
    if (suffix != QLatin1String(".txt") && suffix != QLatin1String(".pdf") && suffix != QLatin1String(".docx")) {
        err << QStringLiteral("tallymere-cli profile: cannot read '%1': only .txt, .docx and .pdf texts are read\n")
                   .arg(options.text);
        return ExitFailure;
    }
    const DocumentContent content = get_content(options.text);
    if (!content.error.isEmpty()) {
        err << QStringLiteral("tallymere-cli profile: cannot read '%1': ").arg(options.text) << content.error << '\n';
        return ExitFailure;
    }

    QTemporaryDir storeDir;
    std::unique_ptr<StoreConnection> connection
        = CliSupport::openStore(QStringLiteral("profile"), options.lists.store, storeDir, err);
    if (!connection || !CliSupport::buildBaseTables(QStringLiteral("profile"), *connection, err))
        return ExitFailure;

    // Profiled as the file profiler profiles a target file.
    LoadFileProfile worker;
    worker.setup(options.text, content.text, true);
    TaggedText tagged;
    QString failure;
    bool succeeded = false;
    QObject::connect(&worker, &LoadFileProfile::signalResults, [&](const TaggedText &rows) {
        tagged = rows;
        succeeded = true;
    });
    QObject::connect(&worker, &Notifier::signalWarning, [&failure](const QString &text) { failure = text; });
    worker.start();
    if (!succeeded) {
        err << QStringLiteral("tallymere-cli profile: cannot profile '%1': ").arg(options.text) << failure << '\n';
        return ExitFailure;
    }

    const auto coverage = CreateProfileTable(*connection).get_coverage_stats(options.text);
    if (!coverage.ok()) {
        err << QStringLiteral("tallymere-cli profile: ") << coverage.error() << '\n';
        return ExitFailure;
    }

    if (!QDir().mkpath(options.outDir)) {
        err << QStringLiteral("tallymere-cli profile: cannot create the folder '%1'\n").arg(options.outDir);
        return ExitFailure;
    }
    QString html;
    for (const TaggedTextRow &row : std::as_const(tagged))
        html += row.entry;
    const QDir outDir(options.outDir);
    const QList<QPair<QString, QString>> files {
        { QStringLiteral("tagged.html"), html },
        { QStringLiteral("coverage.tsv"), coverageText(coverage->coverage) },
        { QStringLiteral("words.tsv"), wordsText(coverage->rows) },
    };
    for (const auto &[name, text] : files) {
        if (const Status written = CliSupport::writeText(outDir.filePath(name), text); !written.ok()) {
            err << QStringLiteral("tallymere-cli profile: cannot write '%1': ").arg(outDir.filePath(name))
                << written.error() << '\n';
            return ExitFailure;
        }
    }
    return ExitOk;
}
