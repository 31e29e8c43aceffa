#pragma once

#include "core/Notifier.h"
#include "core/Result.h"
#include "profiling/CoverageStats.h"
#include "profiling/TaggedText.h"
#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

namespace tallymere
{

class CoverageCounter;

// The figures of one selected word in one text.
struct ItemStats {
    qint64 token_total = 0;
    qint64 word_count = 0;
    std::optional<int> level;
};

// A text just profiled: its tagged text and its coverage.
struct StoredProfile {
    TaggedText taggedText;
    CoverageStats coverage;
};

// The profile table: one row per token of every profiled text, plus one row per
// text for the text before its first token.
class CreateProfileTable : public Notifier
{
    Q_OBJECT
public:
    explicit CreateProfileTable(StoreConnection &connection, QObject *parent = nullptr);

    // Recreates profile empty, its level defaulting to the out-of-list level read
    // from level_colors.
    Status initialize_table();

    // Profiles the text under the id with TOKEN_DEFINITION, replacing the id's
    // earlier rows: one row per token, then the tagging by level_lists.
    Status add_file_to_db_profile_table(const FileId &fileId, const QString &text);
    // The same with a token definition given by the caller (a worker copies the
    // setting when its run begins).
    Status add_file_to_db_profile_table(const FileId &fileId, const QString &text, const QString &tokenDefinition);

    // Profiles the text as add_file_to_db_profile_table does and gives its
    // tagged-text rows, as the tagged-text query of GetFileProfile gives them.
    Result<TaggedText> add_file_and_get_tagged_text(
        const FileId &fileId, const QString &text, const QString &tokenDefinition);
    // The same, with the coverage of the text as get_coverage_stats(fileId,
    // ignoreCase) gives it right after; the in-memory route counts it from the
    // rows as they are stored instead of reading them again. On that route,
    // whenTagged, if given, is called inside the run with the profile the rows
    // give once they are tagged, before they are written, so that it can be
    // shown while they are; and again after the writing if the store refused
    // some rows. What the call returns is the profile as kept, or the failure
    // that undid the whole text.
    Result<StoredProfile> add_file_and_get_profile(const FileId &fileId, const QString &text,
        const QString &tokenDefinition, bool ignoreCase,
        const std::function<void(const StoredProfile &)> &whenTagged = {});

    // How the rows are tagged and the tagged text built. Both routes store the
    // same rows and give the same tagged text; the in-memory route, the default,
    // tags each row as it is inserted from level_lists read in the same
    // transaction and builds the tagged text from the inserted rows; the
    // set-wise route tags with two UPDATE statements and reads the tagged text back.
    enum class Route { InMemory, SetWise };
    void setRoute(Route route) { m_route = route; }

    // Deletes the rows of every registered path, each in its own transaction.
    Status delete_entries(const QStringList &paths);

    // The coverage of the text registered under the path; empty for an
    // unregistered path. Words are token_lc when IGNORE_CASE is true, else token.
    Result<CoverageStats> get_coverage_stats(const QString &path);
    // The same with the case setting given by the caller.
    Result<CoverageStats> get_coverage_stats(const QString &path, bool ignoreCase);
    // The coverage of the text stored under the id.
    Result<CoverageStats> get_coverage_stats(const FileId &fileId, bool ignoreCase);
    // Token total, count of the word and its level in the text of the path.
    Result<ItemStats> get_item_stats(const QString &path, const QString &word);
    // The level of the first profile row, of any text, whose word equals this one.
    Result<std::optional<int>> get_item_level(const QString &word);

Q_SIGNALS:
    void signalResults(const Rows &rows);

private:
    // Gives whether the in-memory route stored the rows, and then filled
    // taggedText and coverage when given.
    Result<bool> profileText(const FileId &fileId, const QString &text, const QString &tokenDefinition,
        TaggedText *taggedText, CoverageCounter *coverage,
        const std::function<void(const StoredProfile &)> &whenTagged = {});

    // Removes the text's rows in a transaction of their own, after a failed
    // profiling; a failure here is left unreported.
    void removeEarlierRowsAlone(const FileId &fileId);

    StoreConnection &m_connection;
    Route m_route = Route::InMemory;
};

} // namespace tallymere
