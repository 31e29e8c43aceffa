#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tallymere
{

class CliSession;
class StoreConnection;
struct StatsUpdateReport;

// Where the stats command writes the tables it built, from one update or from
// a merge of partials: the six TSV files of --out, the workbook of --xlsx, or
// without either the coverage table on standard output.
class StatsOutputs
{
public:
    explicit StatsOutputs(const QCommandLineParser &parser);

    // Refuses (reported) an output that is also one of the inputs, then makes
    // the folders the outputs go into; ExitOk, else the run's status.
    int prepare(CliSession &session, const QStringList &inputs) const;
    // Writes the tables of the report's store; false when an output could
    // not be written (reported).
    bool write(CliSession &session, StoreConnection &store, const StatsUpdateReport &report, QTextStream &out) const;

    QString outDir() const { return m_outDir; }
    QString xlsx() const { return m_xlsx; }

private:
    QString m_outDir;
    QString m_xlsx;
};

} // namespace tallymere
