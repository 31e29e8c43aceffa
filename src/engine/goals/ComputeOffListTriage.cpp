/*
 * Reads the out-of-list level, maps the registry's file ids for the target paths to target
 * indexes, and streams the profile table through a TriageCounter. The counter tallies each
 * off-list type's frequency, range, mid-sentence occurrences and capitalised occurrences, then
 * orders the types in result(). The first pass takes the rows in the table's own order and gives
 * up as soon as a file's rows are split or its offsets stop rising. A fresh counter then reads the
 * same columns sorted by file id, offset and rowid, skipping the rows that are out of order. With
 * no out-of-list level or no registered target, the triage is empty.
 */
#include "goals/ComputeOffListTriage.h"

#include "goals/CapitalisationRule.h"
#include "statistics/ProfileScan.h"
#include "store/OutOfListLevel.h"

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tallymere
{

namespace
{

// A NULL column gives an empty view. The view points into the statement's own buffer, so it is
// valid only until the next step.
std::string_view columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

// Per-type tallies. lastTarget starts at -1, so the first occurrence always counts toward range;
// range then rises only when the type turns up under a target other than the one it was last
// counted for.
struct TypeCounts {
    std::int64_t frequency = 0;
    int range = 0;
    int lastTarget = -1;
    std::int64_t midSentence = 0;
    std::int64_t capitalised = 0;
};

// The counts of one pass, in the order the rows come.
class TriageCounter
{
public:
    // The counter keeps a reference to the map, so the caller's map must outlive it.
    TriageCounter(const std::unordered_map<std::string, int> &targetOfFileKey, std::int64_t outLevel, bool ignoreCase)
        : m_targetOfFileKey(targetOfFileKey)
        , m_outLevel(outLevel)
        , m_ignoreCase(ignoreCase)
    {
    }

    // Counts the rows of the query; false when a text's rows did not come
    // together in offset order (the caller then asks for them sorted).
    bool run(sqlite3 *handle, const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        // A length of -1 reads the SQL up to its terminator.
        int status = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
        if (status != SQLITE_OK) {
            // On a failed prepare the statement is finalized here, because the owner below does
            // not exist yet.
            sqlite3_finalize(statement);
            throw SQLite::Exception(handle, status);
        }
        // From here on the statement is finalized on every exit, including exceptions thrown while
        // stepping.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owner(statement, &sqlite3_finalize);
        while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
            // Stopping early leaves the counts partial; the caller discards this counter and
            // starts over.
            if (!visit(statement))
                return false;
        }
        // Any end other than SQLITE_DONE, such as a busy or error status, throws with the handle's
        // message.
        if (status != SQLITE_DONE)
            throw SQLite::Exception(handle, status);
        return true;
    }

    // Takes the rows as they come, skipping those out of order, instead of
    // giving up on them.
    void setKeepOrder(bool keep) { m_keepOrder = keep; }

    OffListTriage result() const
    {
        // Indexes are the type numbers from m_types.intern, which also index m_counts; sorting the
        // indexes keeps the two in step.
        std::vector<int> order(m_counts.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [this](int a, int b) {
            const TypeCounts &ca = m_counts[static_cast<std::size_t>(a)];
            const TypeCounts &cb = m_counts[static_cast<std::size_t>(b)];
            // Shares compared as fractions, exactly; a type without one goes last.
            if ((ca.midSentence == 0) != (cb.midSentence == 0))
                return cb.midSentence == 0;
            // Both types have a share here, so the shares are compared by cross-multiplying. For
            // example, 3 of 4 against 2 of 3 gives 9 > 8, so the first type (75 %) comes before
            // the second (66.7 %).
            if (ca.midSentence > 0) {
                const std::int64_t left = ca.capitalised * cb.midSentence;
                const std::int64_t right = cb.capitalised * ca.midSentence;
                if (left != right)
                    return left > right;
            }
            // Equal shares, or no share for either type, fall back to higher frequency first.
            if (ca.frequency != cb.frequency)
                return ca.frequency > cb.frequency;
            // UTF-8 bytes compare in code point order.
            return m_types.text(a) < m_types.text(b);
        });
        OffListTriage triage;
        triage.types.reserve(static_cast<qsizetype>(order.size()));
        for (const int index : order) {
            const TypeCounts &counts = m_counts[static_cast<std::size_t>(index)];
            const std::string &type = m_types.text(index);
            triage.types.append({ QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())), counts.frequency,
                counts.range, counts.midSentence, counts.capitalised, QString() }); // simpler words come later
        }
        return triage;
    }

private:
    // Returns false only when the counter is not keeping order and a file's rows come split or its
    // offsets fail to rise; the run then stops.
    bool visit(sqlite3_stmt *statement)
    {
        // The rows of one file id come together: the last one is checked first.
        const bool integerId = sqlite3_column_type(statement, 0) == SQLITE_INTEGER;
        const std::int64_t idNumber = integerId ? sqlite3_column_int64(statement, 0) : 0;
        // The cheap check on an integer id avoids building the key string for every row. The key
        // is built only for a non-integer id or a changed number.
        if (!m_haveFile || !integerId || !m_lastIdIsNumber || idNumber != m_lastIdNumber) {
            const std::string key = ProfileScan::fileKey(statement, 0);
            if (!m_haveFile || key != m_lastKey) {
                // A key seen before means this file's rows were interrupted by another file's
                // rows.
                if (!m_filesSeen.insert(key).second && !m_keepOrder)
                    return false;
                const auto found = m_targetOfFileKey.find(key);
                // Rows of files that are not targets get -1 and are passed over below.
                m_target = found == m_targetOfFileKey.end() ? -1 : found->second;
                m_lastKey = key;
                // Offsets restart per file; -1 lets offset 0 through the check below.
                m_lastOffset = -1;
                m_firstToken = true;
            }
            m_haveFile = true;
            m_lastIdIsNumber = integerId;
            m_lastIdNumber = idNumber;
        }
        if (m_target < 0)
            return true;
        // A row the store refused leaves a gap in the offsets; the rows
        // around it still follow each other.
        const std::int64_t offset = sqlite3_column_int64(statement, 1);
        // A repeated or falling offset ends the first pass. In the sorted pass it is skipped, so
        // with rowid as the last sort key the first stored row of a repeated offset is kept.
        if (offset <= m_lastOffset)
            return m_keepOrder;
        m_lastOffset = offset;
        // Only offset 0, a text's first row, gets here. It is not counted, and it leaves
        // m_firstToken set, so the next token is at a sentence start.
        if (offset <= 0)
            return true;
        const bool sentenceStart = m_firstToken || m_previousEndsSentence;
        m_firstToken = false;
        // The text stored after this row is read for every counted row, off-list or not, because
        // it decides whether the next token starts a sentence.
        const std::string_view between = columnText(statement, 5);
        // A NULL level, or any level other than the out-of-list one, adds nothing but still
        // updates the sentence state.
        if (sqlite3_column_type(statement, 2) == SQLITE_INTEGER && sqlite3_column_int64(statement, 2) == m_outLevel) {
            const std::string_view token = columnText(statement, 3);
            // The type is grouped by token_lc or by token, but capitalisation below is always
            // judged on token.
            const int type = m_types.intern(m_ignoreCase ? columnText(statement, 4) : token);
            // The counts grow to cover a new type number.
            if (static_cast<std::size_t>(type) >= m_counts.size())
                m_counts.resize(static_cast<std::size_t>(type) + 1);
            TypeCounts &counts = m_counts[static_cast<std::size_t>(type)];
            ++counts.frequency;
            if (counts.lastTarget != m_target) {
                counts.lastTarget = m_target;
                ++counts.range;
            }
            if (!sentenceStart) {
                ++counts.midSentence;
                if (CapitalisationRule::startsCapitalised(token))
                    ++counts.capitalised;
            }
        }
        m_previousEndsSentence = CapitalisationRule::endsSentence(between);
        return true;
    }

    // A reference to the caller's map of file keys to target indexes.
    const std::unordered_map<std::string, int> &m_targetOfFileKey;
    const std::int64_t m_outLevel;
    const bool m_ignoreCase;
    // Set only for the sorted pass.
    bool m_keepOrder = false;

    ProfileScan::Pool m_types;
    std::vector<TypeCounts> m_counts;
    // Every file key met so far; a repeat reveals split rows.
    std::unordered_set<std::string> m_filesSeen;
    bool m_haveFile = false;
    // These cache the last integer id for the fast check in visit.
    bool m_lastIdIsNumber = false;
    std::int64_t m_lastIdNumber = 0;
    std::string m_lastKey;
    int m_target = -1;
    std::int64_t m_lastOffset = -1;
    bool m_firstToken = true;
    bool m_previousEndsSentence = false;
};

} // namespace

Result<OffListTriage> compute_off_list_triage(
    StoreConnection &connection, const QStringList &targetPaths, bool ignoreCase)
{
    try {
        SQLite::Database &db = connection.db();
        // A failure to read the level is passed on with its message.
        const Result<std::optional<int>> outLevel = OutOfListLevel::read(connection);
        if (!outLevel.ok())
            return Result<OffListTriage>::failure(outLevel.error());
        // When the store has no out-of-list level, no token can be off-list, so the triage is
        // empty.
        if (!outLevel.value())
            return OffListTriage();
        const std::int64_t out = *outLevel.value();

        std::unordered_map<std::string, int> targetOfFileKey;
        SQLite::Statement registry(db, "SELECT file_path, file_id FROM file_ids");
        while (registry.executeStep()) {
            const QString path = QString::fromUtf8(registry.getColumn(0).getText());
            // For a path listed twice in the targets, indexOf gives its first position.
            const int target = static_cast<int>(targetPaths.indexOf(path));
            if (target >= 0)
                targetOfFileKey.emplace(ProfileScan::fileKey(registry.getColumn(1)), target);
        }
        if (targetOfFileKey.empty())
            return OffListTriage();

        // The rows are written text by text in offset order, so the table's own
        // order nearly always serves; sorting is the fallback.
        constexpr const char *columns = "SELECT file_id, file_offset, level, token, token_lc, token_ws FROM profile";
        {
            // The block ends this counter before the fallback builds a new one, since its counts
            // may be partial.
            TriageCounter counter(targetOfFileKey, out, ignoreCase);
            if (counter.run(db.getHandle(), columns))
                return counter.result();
        }
        TriageCounter sorted(targetOfFileKey, out, ignoreCase);
        // Offsets stored twice under one id (never written so) keep their first row.
        sorted.setKeepOrder(true);
        // The temporary string lives to the end of the full expression, so c_str stays valid while
        // run executes.
        sorted.run(db.getHandle(), (std::string(columns) + " ORDER BY file_id, file_offset, rowid").c_str());
        return sorted.result();
    } catch (const std::exception &error) {
        // SQLite exceptions and any other standard exception become a failure carrying
        // storeErrorText.
        return Result<OffListTriage>::failure(storeErrorText(error));
    }
}

} // namespace tallymere
