#include "StatsCommand.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "CliSupport.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "core/PathOrder.h"
#include "formats/TableFormats.h"
#include "statistics/StatsExport.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"

#include <QDir>
#include <QFileInfo>

namespace tallymere
{

QString StatsCommand::summary() const
{
    return QStringLiteral("Profile texts and build the six statistics tables.");
}

void StatsCommand::addOptions(QCommandLineParser &parser) const
{
    ListOptions::addOptions(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("out"), QString(), QStringLiteral("DIR")));
    parser.addOption(QCommandLineOption(QStringLiteral("xlsx"), QString(), QStringLiteral("FILE")));
}

QString StatsCommand::usage() const
{
    return QStringLiteral("Usage: tallymere-cli stats [--list FILE]... [--in-built NAME] [--ignore-list FILE]\n"
                          "                           [--ignore-word WORD]... [--master-list FILE] [--case-sensitive]\n"
                          "                           [--token-definition REGEX]\n"
                          "                           [--store FILE] [--settings FILE] "
                          "[--out DIR] [--xlsx FILE] TEXT...\n\n"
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
                         "  --xlsx FILE              Write all six tables as one workbook, a sheet per table\n"
                         "                           (its folder created when absent).\n"
                         "  -h, --help               Show this help and exit.\n\n"
                         "Without --out and --xlsx the coverage table goes to standard output in the\n"
                         "tab-separated layout. Builder warnings go to standard error; on a terminal,\n"
                         "progress is shown there too.\n\n"
                         "Exit status: 0 on success, 1 when a text or a level list could not be read, a table could\n"
                         "not be built or an output could not be written (the rest is still done), 2 on a usage\n"
                         "error.\n");
}

int StatsCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const
{
    CliSession session(name(), err);
    if (!session.readOptions(parser))
        return ExitFailure;
    const ListOptions &lists = session.options();
    const QString outDir = parser.value(QStringLiteral("out"));
    const QString xlsx = parser.value(QStringLiteral("xlsx"));
    const QStringList texts = parser.positionalArguments();
    if (const QString fault = lists.tokenDefinitionError(); !fault.isEmpty())
        return usageError(err, fault);

    QStringList outputs;
    if (!outDir.isEmpty()) {
        for (const StatsTableInfo &info : statsTables())
            outputs << QDir(outDir).filePath(info.table + QStringLiteral(".tsv"));
    }
    if (!xlsx.isEmpty())
        outputs << xlsx;
    if (!session.checkOutputs(outputs, texts))
        return ExitFailure;

    // The output folders are made before any work, so that one that cannot
    // be made is reported at once: the --out folder and the --xlsx file's folder.
    QStringList folders;
    if (!outDir.isEmpty())
        folders << outDir;
    if (!xlsx.isEmpty())
        folders << QFileInfo(xlsx).absolutePath();
    for (const QString &folder : std::as_const(folders)) {
        if (!QDir().mkpath(folder)) {
            err << prefix() << QStringLiteral("cannot create the folder '%1'\n").arg(folder);
            return ExitFailure;
        }
    }

    session.applyOptions();
    const QStringList targets = session.takeTargets(texts);

    StoreConnection *connection = session.openStore();
    if (!connection)
        return ExitFailure;

    CliProgress progress(err, prefix(), CliSupport::stderrIsTerminal());
    // The type and headword tables are written from the counts kept in memory,
    // for any number of texts; the store holds them too only when it is kept.
    StatsUpdateRequest request { .targetPaths = targets };
    request.build.keepInMemory = true;
    request.build.inStore = !lists.store.isEmpty();
    const StatsUpdateReport report = update_statistics(*connection, request, &progress);
    // A store that filled up built no table (reported): there is nothing to write.
    if (!report.storeFull.isEmpty())
        return ExitFailure;

    bool written = true;
    if (!outDir.isEmpty()) {
        for (const ListReadError &failure : export_stats_tsv(*connection, outDir, report.frequencyTables)) {
            err << prefix() << QStringLiteral("cannot export '") << failure.path << QStringLiteral("': ")
                << failure.error << '\n';
            written = false;
        }
    }
    if (!xlsx.isEmpty()) {
        if (const Status status = export_stats_workbook(*connection, xlsx, report.frequencyTables); !status.ok()) {
            err << prefix() << QStringLiteral("The tables could not be saved.\n See the error below:\n")
                << status.error() << '\n';
            written = false;
        }
    }
    if (outDir.isEmpty() && xlsx.isEmpty()) {
        const auto rows = readStatsTable(*connection, QStringLiteral("stats_coverage"));
        if (!rows.ok()) {
            err << prefix() << rows.error() << '\n';
            return ExitFailure;
        }
        out << tsvText(rows.value());
    }
    return report.allTextsProfiled() && report.allTablesBuilt() && written && !session.listUnreadable() ? ExitOk
                                                                                                        : ExitFailure;
}

} // namespace tallymere
