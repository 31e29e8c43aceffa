/*
 * Runs the off-list triage on a store job thread and adds each type's simpler words when the
 * lexical database opens. start refuses a second run until the job's callback has cleared
 * m_running and emitted the result, and the destructor waits for any thread still held.
 */
#include "widgets/goals/OffListRun.h"

#include "easier/EasierWords.h"
#include "easier/WordNetDatabase.h"
#include "goals/ComputeOffListTriage.h"
#include "text/KnownLevels.h"
#include "widgets/shared/StoreJob.h"

namespace tallymere
{

OffListRun::OffListRun(QObject *parent)
    : QObject(parent)
{
}

OffListRun::~OffListRun()
{
    if (m_thread)
        m_thread->wait();
}

namespace
{
// The triage with the simpler words of each type; without the database, or
// with a damaged one, the words are left out and the reason given.
Result<OffListTriage> triageWithSimplerWords(
    StoreConnection &connection, const QStringList &targetPaths, bool ignoreCase, const QString &wordNetFolder)
{
    Result<OffListTriage> triage = compute_off_list_triage(connection, targetPaths, ignoreCase);
    if (!triage.ok())
        return triage;
    OffListTriage &found = triage.value();
    // Set before the database is tried, so the page gives the simpler-words header a tooltip
    // holding either its help or the reason for the failure.
    found.hasSimplerWords = true;
    const auto database = WordNetDatabase::open(wordNetFolder);
    if (!database.ok()) {
        found.simplerWordsError = database.error();
        return triage;
    }
    // A failure here, like a failure to open the database, keeps the triage and only records the
    // reason; only a failed triage makes the whole result fail.
    Result<ListLevels> levels = ListLevels::read(connection);
    if (!levels.ok()) {
        found.simplerWordsError = levels.error();
        return triage;
    }
    const EasierWordFinder finder(database.value(), std::move(levels).value(), KnownLevels::kDefault);
    if (const Status added = add_simpler_words(found, finder, kMostSimplerWords); !added.ok())
        found.simplerWordsError = added.error();
    return triage;
}
} // namespace

bool OffListRun::start(
    const QString &storePath, const QStringList &targetPaths, bool ignoreCase, const QString &wordNetFolder)
{
    if (m_running)
        return false;
    m_running = true;
    m_thread = startStoreJob<OffListTriage>(
        this, storePath,
        [targetPaths, ignoreCase, wordNetFolder](StoreConnection &connection) {
            return triageWithSimplerWords(connection, targetPaths, ignoreCase, wordNetFolder);
        },
        [this](const Result<OffListTriage> &triage) {
            // Cleared before the signal so that a slot can start the next run at once.
            m_running = false;
            Q_EMIT signalFinished(
                triage.ok() ? triage.value() : OffListTriage(), triage.ok() ? QString() : triage.error());
        });
    return true;
}

} // namespace tallymere
