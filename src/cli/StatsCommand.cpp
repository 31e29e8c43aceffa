#include "StatsCommand.h"

#include "CliSupport.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "core/CodePointOrder.h"
#include "core/NaturalSort.h"
#include "documents/DocumentReader.h"
#include "formats/TableFormats.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/LevelColorScheme.h"
#include "statistics/CreateStatsCoverage.h"
#include "statistics/CreateStatsHeadwords.h"
#include "statistics/CreateStatsInputFiles.h"
#include "statistics/CreateStatsLevelLists.h"
#include "statistics/CreateStatsRange.h"
#include "statistics/CreateStatsTypes.h"
#include "statistics/StatsTables.h"
#include "store/FileHashTableManager.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <functional>

namespace
{

const QString kName = QStringLiteral("stats");

struct StatsOptions {
    ListOptions lists;
    QString outDir;
    QString xlsx;
    QStringList texts;
};

QString extensionOf(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot);
}

int parse(const QStringList &arguments, StatsOptions &options, QTextStream &out, QTextStream &err)
{
    auto usageError = [&err](const QString &text) {
        err << QStringLiteral("tallymere-cli stats: ") << text << QStringLiteral("\n\n") << StatsCommand::usage();
        return int(ExitUsage);
    };
    qsizetype i = 0;
    while (i < arguments.size()) {
        const QString argument = arguments.at(i);
        QString error;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            out << StatsCommand::usage();
            return ExitOk;
        }
        if (options.lists.take(arguments, i, &error)
            || CliSupport::takeValue(arguments, i, QStringLiteral("--out"), &options.outDir, &error)
            || CliSupport::takeValue(arguments, i, QStringLiteral("--xlsx"), &options.xlsx, &error)) {
            if (!error.isEmpty())
                return usageError(error);
            continue;
        }
        if (argument == QLatin1String("--")) {
            options.texts += arguments.mid(i + 1);
            break;
        }
        if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return usageError(QStringLiteral("unknown option '%1'").arg(argument));
        options.texts.append(argument);
        ++i;
    }
    return -1;
}

// Profiles every target text in order, as the statistics update does; gives
// false when any text could not be read or profiled (the others still are).
bool profileTexts(StoreConnection &connection, const QStringList &paths, bool progress, QTextStream &err)
{
    FileHashTableManager registry(connection);
    CreateProfileTable profile(connection);
    bool allRead = true;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        if (progress) {
            err << QStringLiteral("\rProfiling texts: %1 of %2").arg(i + 1).arg(paths.size());
            err.flush();
        }
        const DocumentContent content = get_content(path);
        QString error = content.error;
        if (error.isEmpty()) {
            std::optional<FileId> id = registry.get_existing_file_id(path);
            if (!id) {
                const auto added = registry.add_value_to_db(path);
                if (added.ok())
                    id = added.value();
                else
                    error = added.error();
            }
            if (id) {
                const Status tagged = profile.add_file_to_db_profile_table(*id, content.text);
                if (!tagged.ok())
                    error = tagged.error();
            }
        }
        if (!error.isEmpty()) {
            if (progress)
                err << '\n';
            err << QStringLiteral("tallymere-cli stats: cannot read '%1': ").arg(path) << error << '\n';
            allRead = false;
        }
    }
    if (progress && !paths.isEmpty())
        err << '\n';
    return allRead;
}

// Runs the six builders in the viewer's order; their warnings go to err.
void buildStatistics(StoreConnection &connection, bool progress, QTextStream &err)
{
    CreateStatsInputFiles inputFiles(connection);
    CreateStatsLevelLists levelLists(connection);
    CreateStatsCoverage coverage(connection);
    CreateStatsRange range(connection);
    CreateStatsTypes types(connection);
    CreateStatsHeadwords headwords(connection);
    const QList<QPair<StatsBuilder *, std::function<Status()>>> builders {
        { &inputFiles, [&] { return inputFiles.start(); } },
        { &levelLists, [&] { return levelLists.start(); } },
        { &coverage, [&] { return coverage.start(); } },
        { &range, [&] { return range.start(); } },
        { &types, [&] { return types.start(); } },
        { &headwords, [&] { return headwords.start(); } },
    };
    // profile does not change while they run: one scan of it serves them all.
    const auto scan = std::make_shared<ProfileScan>();
    for (qsizetype i = 0; i < builders.size(); ++i) {
        builders.at(i).first->setProfileScan(scan);
        if (progress) {
            err << QStringLiteral("Building %1\n").arg(statsTables().at(i).tabLabel);
            err.flush();
        }
        QObject::connect(
            builders.at(i).first, &Notifier::signalWarning, [&err](const QString &text) { err << text << '\n'; });
        builders.at(i).second();
    }
}

bool writeOutputs(StoreConnection &connection, const StatsOptions &options, QTextStream &out, QTextStream &err)
{
    const QString prefix = QStringLiteral("tallymere-cli stats: ");
    bool written = true;
    if (!options.outDir.isEmpty()) {
        if (!QDir().mkpath(options.outDir)) {
            err << prefix << QStringLiteral("cannot create the folder '%1'\n").arg(options.outDir);
            return false;
        }
        for (const StatsTableInfo &info : statsTables()) {
            const QString path = QDir(options.outDir).filePath(info.table + QStringLiteral(".tsv"));
            auto cursor = StatsTableCursor::open(connection, info.table);
            Status status
                = cursor.ok() ? writeTsvFile(path, cursor.value()->source()) : Status::failure(cursor.error());
            if (status.ok() && !cursor.value()->error().isEmpty())
                status = Status::failure(cursor.value()->error());
            if (!status.ok()) {
                err << prefix << QStringLiteral("cannot write '%1': ").arg(path) << status.error() << '\n';
                written = false;
            }
        }
    }
    if (!options.xlsx.isEmpty()) {
        std::vector<std::unique_ptr<StatsTableCursor>> cursors;
        QList<WorkbookSheet> sheets;
        QString error;
        for (const StatsTableInfo &info : statsTables()) {
            auto cursor = StatsTableCursor::open(connection, info.table);
            if (!cursor.ok()) {
                error = cursor.error();
                break;
            }
            cursors.push_back(std::move(cursor).value());
            sheets.append({ info.tabLabel, cursors.back()->source() });
        }
        if (error.isEmpty()) {
            const Status status = writeWorkbook(options.xlsx, sheets);
            error = status.error();
            for (const auto &cursor : cursors) {
                if (error.isEmpty())
                    error = cursor->error();
            }
        }
        if (!error.isEmpty()) {
            err << prefix << QStringLiteral("The tables could not be saved.\n See the error below:\n") << error << '\n';
            written = false;
        }
    }
    if (options.outDir.isEmpty() && options.xlsx.isEmpty()) {
        const auto rows = readStatsTable(connection, QStringLiteral("stats_coverage"));
        if (!rows.ok()) {
            err << prefix << rows.error() << '\n';
            return false;
        }
        out << tsvText(rows.value());
    }
    return written;
}

} // namespace

QStringList orderTargetPaths(const QStringList &paths)
{
    static const QStringList accepted { QStringLiteral(".txt"), QStringLiteral(".TXT"), QStringLiteral(".docx"),
        QStringLiteral(".DOCX"), QStringLiteral(".pdf"), QStringLiteral(".PDF") };
    QStringList kept;
    QSet<QString> seen;
    for (const QString &path : paths) {
        if (accepted.contains(extensionOf(path)) && !seen.contains(path)) {
            seen.insert(path);
            kept.append(path);
        }
    }
    std::sort(kept.begin(), kept.end(), codePointLess);
    return natural_sort(kept);
}

CliCommand StatsCommand::command()
{
    return { kName, QStringLiteral("Profile texts and build the six statistics tables."), &StatsCommand::run };
}

QString StatsCommand::usage()
{
    return QStringLiteral(
               "Usage: tallymere-cli stats [--list FILE]... [--ignore-list FILE] [--ignore-word WORD]...\n"
               "                           [--master-list FILE] [--case-sensitive] [--token-definition REGEX]\n"
               "                           [--store FILE] [--out DIR] [--xlsx FILE] TEXT...\n\n"
               "Does what \"Update Statistics\" does. The target list is the TEXT paths ending in .txt,\n"
               ".docx or .pdf (or .TXT, .DOCX, .PDF), duplicates merged, in natural order. Every\n"
               "target text is read and profiled in that order (a text that cannot be read is\n"
               "reported on standard error and skipped), then the six statistics tables are built:\n"
               "input files, level lists, coverage, range, types, headwords.\n\n"
               "Options:\n")
        + ListOptions::helpText()
        + QStringLiteral("  --out DIR                Write stats_input_files.tsv, stats_level_lists.tsv,\n"
                         "                           stats_coverage.tsv, stats_range.tsv, stats_types.tsv and\n"
                         "                           stats_headwords.tsv into DIR (created when absent): UTF-8,\n"
                         "                           tab-separated, the header first, rows in row_id order,\n"
                         "                           every line ended and one empty line at the end.\n"
                         "  --xlsx FILE              Write all six tables as one workbook, a sheet per table.\n"
                         "  -h, --help               Show this help and exit.\n\n"
                         "Without --out and --xlsx the coverage table goes to standard output in the\n"
                         "tab-separated layout. Builder warnings go to standard error; on a terminal,\n"
                         "progress is shown there too.\n\n"
                         "Exit status: 0 on success, 1 when a text could not be read or an output could not\n"
                         "be written (the rest is still done), 2 on a usage error.\n");
}

int StatsCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    StatsOptions options;
    if (const int status = parse(arguments, options, out, err); status >= 0)
        return status;

    Settings::reset_to_defaults();
    options.lists.applyToSettings();
    for (const QString &dropped : options.lists.droppedLists())
        err << QStringLiteral("tallymere-cli stats: skipped '%1': a level list must be a .txt file\n").arg(dropped);
    const QStringList targets = orderTargetPaths(options.texts);
    for (const QString &text : options.texts) {
        if (!targets.contains(text))
            err << QStringLiteral("tallymere-cli stats: skipped '%1': only .txt, .docx and .pdf texts are read\n")
                       .arg(text);
    }
    Settings::TARGET_FILES_PATHS = targets;
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(
        static_cast<int>(Settings::LEVEL_LISTS.size()), false, QStringLiteral("black"));

    QTemporaryDir storeDir;
    const auto connection = CliSupport::openStore(kName, options.lists.store, storeDir, err);
    if (!connection || !CliSupport::buildBaseTables(kName, *connection, err))
        return ExitFailure;

    const bool progress = CliSupport::stderrIsTerminal();
    const bool allRead = profileTexts(*connection, targets, progress, err);
    buildStatistics(*connection, progress, err);
    const bool written = writeOutputs(*connection, options, out, err);
    return allRead && written ? ExitOk : ExitFailure;
}
