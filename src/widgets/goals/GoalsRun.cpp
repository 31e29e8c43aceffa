#include "widgets/goals/GoalsRun.h"

#include "core/StoreWorkGate.h"
#include "goals/ComputeCoverageGoals.h"
#include "widgets/shared/StoreJob.h"

namespace tallymere
{

GoalsRun::GoalsRun(StoreWorkGate &gate, QObject *parent)
    : QObject(parent)
    , m_gate(gate)
{
    qRegisterMetaType<CoverageGoals>();
}

GoalsRun::~GoalsRun()
{
    if (m_thread)
        m_thread->wait();
}

void GoalsRun::request(const QString &storePath, const CoverageGoalsRequest &request)
{
    m_nextStorePath = storePath;
    m_next = request;
    m_hasNext = true;
    // Queued once under its key; it takes the latest request when it runs.
    m_gate.run(
        this, [this] { startNext(); }, QStringLiteral("coverage-goals"));
}

void GoalsRun::startNext()
{
    if (!m_hasNext || m_running)
        return;
    m_hasNext = false;
    m_running = true;
    m_gate.begin();
    m_thread = startStoreJob<CoverageGoals>(
        this, m_nextStorePath,
        [request = m_next](StoreConnection &connection) { return compute_coverage_goals(connection, request); },
        [this](const Result<CoverageGoals> &goals) {
            m_running = false;
            // A newer request waits in the gate's queue and starts as the store is freed.
            const bool overtaken = m_hasNext;
            m_gate.finish();
            if (overtaken)
                return;
            if (goals.ok())
                Q_EMIT goalsComputed(goals.value());
            else
                Q_EMIT goalsFailed(goals.error());
        });
}

} // namespace tallymere
