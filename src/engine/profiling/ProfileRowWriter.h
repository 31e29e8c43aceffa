#pragma once

#include "profiling/TaggedText.h"
#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace tallymere
{

class CoverageCounter;
class ProfileRowCache;
class RowTagger;
struct TaggingTables;
class Tokenizer;

// The store work of profiling one text; runs inside the caller's transaction
// and throws the store's errors and the tokenizer's (a definition too costly
// for the text), so that the caller's transaction keeps none of the text's rows.
//
// Two routes give the same rows. The set-wise route inserts the rows through one
// prepared insert and tags them with two UPDATE statements. The in-memory route
// reads level_lists and level_colors in the caller's transaction, tags each row
// as it is inserted (the last stored match under NOCASE winning, as in the
// set-wise statement) and builds the tagged text from the inserted rows instead
// of reading them back.
class ProfileRowWriter
{
public:
    // Set-wise route, step 1: inserts the rows of the text under the id: offset 0
    // for the text before the first token, then one row per token with its
    // lower-cased form as token_lc and headword; level takes the table default.
    static void insertRows(
        StoreConnection &connection, const FileId &fileId, const QString &text, const Tokenizer &tokenizer);

    // Set-wise route, step 2: tags the id's rows with level_lists in two set-wise
    // statements: the last stored level_lists row whose type equals token_lc
    // under NOCASE decides the level, headword and pos; the row at offset 0
    // takes level -1.
    static void tagRows(StoreConnection &connection, const FileId &fileId);

    // The statement of the first tagging step; its parameter is the file id.
    static const char *tagStatement();

    // Called with the tagged text and the coverage of a text's rows.
    using Tagged = std::function<void(const TaggedText &taggedText, const CoverageCounter &coverage)>;

    // In-memory route: inserts the tagged rows and, when taggedText is given,
    // sets it to the tagged-text rows (level, tags and pieces of the text) in
    // offset order; when coverage is given, counts every stored token in it.
    // Gives false, with nothing written, when the tables are in a state the
    // route does not reproduce (several level_colors rows for one level, or a
    // profile default level that is not a whole number); the caller then takes
    // the set-wise route.
    //
    // With both taggedText and coverage given, whenTagged is called once the
    // text is tagged and before any row is written, with what the rows give if
    // the store keeps them all, so that they can be shown while they are
    // written; and once more after the writing, with what the kept rows give,
    // if the store refused some of them. beforeWriting, if given, runs after
    // the tagging and whenTagged, just before the first row is written.
    //
    // cache, if given, keeps the tables read and the statements prepared for
    // the next text of a batch on the same connection.
    static bool insertTaggedRows(StoreConnection &connection, const FileId &fileId, const QString &text,
        const Tokenizer &tokenizer, TaggedText *taggedText, CoverageCounter *coverage = nullptr,
        const Tagged &whenTagged = {}, const std::function<void()> &beforeWriting = {},
        ProfileRowCache *cache = nullptr);

    // The tables the in-memory route tags with as the store holds them now, read
    // through the cache; null when they are in a state the route does not
    // reproduce (or profile does not exist yet). They may be read on other
    // threads, to tag texts there ahead of their writing.
    static std::shared_ptr<const TaggingTables> taggingTables(StoreConnection &connection, ProfileRowCache &cache);

    // In-memory route for a text tagged beforehand (its tagger's tag() has
    // returned) with the tables taggedWith: inserts its rows, throwing what
    // ended the tagging early. Gives false, with nothing written, when the
    // tables the cache holds now are not taggedWith; the caller then tags the
    // text again.
    static bool insertPreparedRows(StoreConnection &connection, const FileId &fileId, const QString &text,
        RowTagger &tagger, const TaggingTables *taggedWith, ProfileRowCache &cache);

    // Stores and tags the rows of a text: in memory (insertTaggedRows, with
    // its arguments) when inMemory is true and the tables allow it, otherwise
    // through the set-wise steps, beforeWriting running first. Gives whether
    // the in-memory route was taken (taggedText and coverage are filled only then).
    static bool storeRows(StoreConnection &connection, const FileId &fileId, const QString &text,
        const Tokenizer &tokenizer, bool inMemory, TaggedText *taggedText = nullptr,
        CoverageCounter *coverage = nullptr, const Tagged &whenTagged = {},
        const std::function<void()> &beforeWriting = {}, ProfileRowCache *cache = nullptr);
};

} // namespace tallymere
