/*
 * Carries the --out folder and the --xlsx path from the parser to both ends of a stats run.
 * prepare runs before the store is opened: it refuses outputs that coincide with inputs and makes
 * their folders. write runs after the tables are built and exports them. Either output, both or
 * neither may be set; with neither, the coverage table is read back from the store and printed.
 */
#include "StatsOutputs.h"

#include "CliCommand.h"
#include "CliSession.h"

#include "formats/TableFormats.h"
#include "statistics/StatsExport.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"

#include <QDir>
#include <QFileInfo>

namespace tallymere
{

StatsOutputs::StatsOutputs(const QCommandLineParser &parser)
    : m_outDir(parser.value(QStringLiteral("out")))
    , m_xlsx(parser.value(QStringLiteral("xlsx")))
{
}

int StatsOutputs::prepare(CliSession &session, const QStringList &inputs) const
{
    QStringList outputs;
    if (!m_outDir.isEmpty()) {
        // Each table name from statsTables gives its own .tsv path, so every file that will be
        // written is checked against the inputs, not just the folder.
        for (const StatsTableInfo &info : statsTables())
            outputs << QDir(m_outDir).filePath(info.table + QStringLiteral(".tsv"));
    }
    if (!m_xlsx.isEmpty())
        outputs << m_xlsx;
    if (!session.checkOutputs(outputs, inputs))
        return ExitFailure;

    // The output folders are made before any work, so that one that cannot
    // be made is reported at once: the --out folder and the --xlsx file's folder.
    QStringList folders;
    if (!m_outDir.isEmpty())
        folders << m_outDir;
    if (!m_xlsx.isEmpty())
        folders << QFileInfo(m_xlsx).absolutePath();
    for (const QString &folder : std::as_const(folders)) {
        if (!QDir().mkpath(folder)) {
            session.err() << session.prefix() << QStringLiteral("cannot create the folder '%1'\n").arg(folder);
            return ExitFailure;
        }
    }
    return ExitOk;
}

bool StatsOutputs::write(
    CliSession &session, StoreConnection &store, const StatsUpdateReport &report, QTextStream &out) const
{
    QTextStream &err = session.err();
    bool written = true;
    if (!m_outDir.isEmpty()) {
        // Each file that fails is reported and clears written, but the loop and the workbook
        // export still go on.
        for (const ListReadError &failure : export_stats_tsv(store, m_outDir, report.frequencyTables)) {
            err << session.prefix() << QStringLiteral("cannot export '") << failure.path << QStringLiteral("': ")
                << failure.error << '\n';
            written = false;
        }
    }
    if (!m_xlsx.isEmpty()) {
        if (const Status status = export_stats_workbook(store, m_xlsx, report.frequencyTables); !status.ok()) {
            err << session.prefix() << QStringLiteral("The tables could not be saved.\n See the error below:\n")
                << status.error() << '\n';
            written = false;
        }
    }
    // On a read error this fallback returns false at once, printing nothing of the table.
    if (m_outDir.isEmpty() && m_xlsx.isEmpty()) {
        const auto rows = readStatsTable(store, QStringLiteral("stats_coverage"));
        if (!rows.ok()) {
            err << session.prefix() << rows.error() << '\n';
            return false;
        }
        out << tsvText(rows.value());
    }
    return written;
}

} // namespace tallymere
