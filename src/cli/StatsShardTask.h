#pragma once

#include "SessionTask.h"

#include "statistics/ShardPlan.h"

#include <QStringList>

#include <optional>

namespace tallymere
{

// stats --shard K/N --partial FILE: profiles the K-th of N blocks of the
// target list (ShardPlan) and writes what the tables need of them into a
// partial file (StatsPartial), for stats --merge.
class StatsShardTask final : public SessionTask
{
public:
    using SessionTask::SessionTask;

    QString argumentFault() override;
    int prepare(CliSession &session) override;
    // The shard's block of the target list becomes the target list.
    int beforeStore(CliSession &session) override;
    int work(CliSession &session, StoreConnection &store, QTextStream &out) override;

private:
    QString partialPath() const;

    std::optional<ShardPlan> m_plan;
    QStringList m_texts;
    qsizetype m_total = 0;
    qsizetype m_first = 0;
    QString m_textsIdentity;
    int m_jobs = 0;
};

} // namespace tallymere
