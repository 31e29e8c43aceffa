#pragma once

#include "SessionTask.h"
#include "StatsOutputs.h"

#include "statistics/StatsPartial.h"

#include <QList>
#include <QStringList>

namespace tallymere
{

// stats --merge FILE...: checks that the partial files are every shard of one
// corpus (StatsMerge::check), then builds the six tables from them and writes
// them as a run over the whole target list would have.
class StatsMergeTask final : public SessionTask
{
public:
    explicit StatsMergeTask(const QCommandLineParser &parser);

    QString argumentFault() override;
    int prepare(CliSession &session) override;
    bool takesTargets() const override { return false; }
    int work(CliSession &session, StoreConnection &store, QTextStream &out) override;

private:
    QStringList m_paths;
    QList<StatsPartialHeader> m_partials;
    StatsOutputs m_outputs;
};

} // namespace tallymere
