#include "StatsCommand.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "CliSupport.h"
#include "ListOptions.h"

#include "formats/TableFormats.h"
#include "statistics/StatsExport.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"

#include <QDir>
#include <QFileInfo>

namespace tallymere
{

namespace
{

class StatsTask final : public SessionTask
{
public:
    using SessionTask::SessionTask;

    QString argumentFault() override
    {
        // 0 leaves the number to the machine: one thread per core.
        if (!parser().isSet(QStringLiteral("jobs")))
            return {};
        bool ok = false;
        m_jobs = parser().value(QStringLiteral("jobs")).toInt(&ok);
        if (!ok || m_jobs < 1 || m_jobs > kMostStatsUpdateJobs)
            return QStringLiteral("--jobs takes a number of threads from 1 to %1").arg(kMostStatsUpdateJobs);
        return {};
    }

    int prepare(CliSession &session) override
    {
        QStringList outputs;
        if (!outDir().isEmpty()) {
            for (const StatsTableInfo &info : statsTables())
                outputs << QDir(outDir()).filePath(info.table + QStringLiteral(".tsv"));
        }
        if (!xlsx().isEmpty())
            outputs << xlsx();
        if (!session.checkOutputs(outputs, parser().positionalArguments()))
            return ExitFailure;

        // The output folders are made before any work, so that one that cannot
        // be made is reported at once: the --out folder and the --xlsx file's folder.
        QStringList folders;
        if (!outDir().isEmpty())
            folders << outDir();
        if (!xlsx().isEmpty())
            folders << QFileInfo(xlsx()).absolutePath();
        for (const QString &folder : std::as_const(folders)) {
            if (!QDir().mkpath(folder)) {
                session.err() << session.prefix() << QStringLiteral("cannot create the folder '%1'\n").arg(folder);
                return ExitFailure;
            }
        }
        return ExitOk;
    }

    int work(CliSession &session, StoreConnection &store, QTextStream &out) override
    {
        QTextStream &err = session.err();
        CliProgress progress(err, session.prefix(), CliSupport::stderrIsTerminal());
        // The type and headword tables are written from the counts kept in memory,
        // for any number of texts; the store holds them too only when it is kept.
        StatsUpdateRequest request { .targetPaths = session.targets() };
        request.build.keepInMemory = true;
        request.build.inStore = !session.options().store.isEmpty();
        request.jobs = m_jobs;
        const StatsUpdateReport report = update_statistics(store, request, &progress);
        // A store that filled up built no table (reported): there is nothing to write.
        if (!report.storeFull.isEmpty())
            return ExitFailure;

        bool written = true;
        if (!outDir().isEmpty()) {
            for (const ListReadError &failure : export_stats_tsv(store, outDir(), report.frequencyTables)) {
                err << session.prefix() << QStringLiteral("cannot export '") << failure.path << QStringLiteral("': ")
                    << failure.error << '\n';
                written = false;
            }
        }
        if (!xlsx().isEmpty()) {
            if (const Status status = export_stats_workbook(store, xlsx(), report.frequencyTables); !status.ok()) {
                err << session.prefix() << QStringLiteral("The tables could not be saved.\n See the error below:\n")
                    << status.error() << '\n';
                written = false;
            }
        }
        if (outDir().isEmpty() && xlsx().isEmpty()) {
            const auto rows = readStatsTable(store, QStringLiteral("stats_coverage"));
            if (!rows.ok()) {
                err << session.prefix() << rows.error() << '\n';
                return ExitFailure;
            }
            out << tsvText(rows.value());
        }
        return report.allTextsProfiled() && report.allTablesBuilt() && written && !session.listUnreadable()
            ? ExitOk
            : ExitFailure;
    }

private:
    QString outDir() const { return parser().value(QStringLiteral("out")); }
    QString xlsx() const { return parser().value(QStringLiteral("xlsx")); }

    int m_jobs = 0;
};

} // namespace

CliHelp StatsCommand::help() const
{
    return {
        .summary = QStringLiteral("Profile texts and build the six statistics tables."),
        .synopsis = { QStringLiteral("[--list FILE]... [--in-built NAME] [--ignore-list FILE]"),
            QStringLiteral("[--ignore-word WORD]... [--master-list FILE] [--case-sensitive]"),
            QStringLiteral("[--token-definition REGEX]"),
            QStringLiteral("[--store FILE] [--settings FILE] [--out DIR] [--xlsx FILE] [--jobs N] TEXT...") },
        .description
        = QStringLiteral("Does what \"Update Statistics\" does. The target list is the TEXT paths ending in .txt,\n"
                         ".docx or .pdf (or .TXT, .DOCX, .PDF), duplicates merged, in natural order. Every\n"
                         "target text is read and profiled in that order (a text that cannot be read is\n"
                         "reported on standard error and skipped), then the six statistics tables are built:\n"
                         "input files, level lists, coverage, range, types, headwords."),
        .notes = QStringLiteral("Without --out and --xlsx the coverage table goes to standard output in the\n"
                                "tab-separated layout. Builder warnings go to standard error; on a terminal,\n"
                                "progress is shown there too."),
        .exitStatus
        = QStringLiteral("0 on success, 1 when a text or a level list could not be read, a table could\n"
                         "not be built or an output could not be written (the rest is still done), 2 on a usage\n"
                         "error."),
    };
}

QList<CliOption> StatsCommand::options() const
{
    return ListOptions::declared()
        + QList<CliOption> {
              { QStringLiteral("out"), QStringLiteral("DIR"),
                  QStringLiteral("Write stats_input_files.tsv, stats_level_lists.tsv,\n"
                                 "stats_coverage.tsv, stats_range.tsv, stats_types.tsv and\n"
                                 "stats_headwords.tsv into DIR (created when absent): UTF-8,\n"
                                 "tab-separated, the header first, rows in row_id order,\n"
                                 "every line ended and one empty line at the end.") },
              { QStringLiteral("xlsx"), QStringLiteral("FILE"),
                  QStringLiteral("Write all six tables as one workbook, a sheet per table\n"
                                 "(its folder created when absent).") },
              { QStringLiteral("jobs"), QStringLiteral("N"),
                  QStringLiteral("Read and tag the texts on N threads (1 to 256; one per\n"
                                 "core by default) ahead of the one that stores them in\n"
                                 "order: the tables are the same whatever N.") },
          };
}

std::unique_ptr<SessionTask> StatsCommand::task(const QCommandLineParser &parser) const
{
    return std::make_unique<StatsTask>(parser);
}

} // namespace tallymere
