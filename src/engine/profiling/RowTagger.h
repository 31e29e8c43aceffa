#pragma once

#include "core/Result.h"
#include "profiling/ListLevels.h"
#include "profiling/TaggedText.h"
#include "profiling/Utf8Writer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace tallymere
{

class CoverageCounter;
class Tokenizer;

// What tagging reads from the store: the profile's default level, which
// untagged rows take; the tags of each level, as indexes into tagPairs; and the
// level_lists row that decides for each NOCASE key (its type with the ASCII
// capitals folded).
struct TaggingTables {
    qint64 defaultLevel = 0;
    QHash<qint64, qint32> tags;
    QList<TaggedTextTags> tagPairs;
    QHash<QByteArray, ListMatch> matches;
};

// Tags the rows of one text in memory, in one pass over it: each row gets its
// tagged-text row (level and tags) and the values it stores, worked out once
// for each distinct token, where it first occurs.
//
// The rows to store become available while the pass goes on, so that they can
// be written on one thread while the rest of the text is tagged on another:
// tag() runs on one thread, and waitForRows() and rowToStore() may be called
// on one other thread meanwhile. Everything else is read once tag() has
// returned.
class RowTagger
{
public:
    // What the rows of one distinct token store: one cache line, pointing at
    // UTF-8 bytes that stay where they are while the tagger lives. pos is null
    // for NULL.
    struct alignas(64) TokenValues {
        const char *token = nullptr, *lower = nullptr, *pos = nullptr, *headword = nullptr;
        int tokenSize = 0, lowerSize = 0, posSize = 0, headwordSize = 0;
        qint64 level = 0;
        quint32 index = 0; // the distinct token's place in order of first occurrence
    };
    // One row to store: its token's values and where the text after its token
    // lies. Plain, so that a block of rows is not written before it is used.
    struct RowToStore {
        const TokenValues *values;
        qsizetype followingBegin;
        qsizetype followingEnd;
    };
    // A row the store did not keep.
    struct Refused {
        qsizetype row = 0;
        quint32 token = 0; // TokenValues::index
    };

    // The text and the tables must outlive the tagger.
    RowTagger(const TaggingTables &tables, const QString &text);
    ~RowTagger();
    RowTagger(const RowTagger &) = delete;
    RowTagger &operator=(const RowTagger &) = delete;

    // Tags the text. Ends early on the tokenizer's failure, on any other error
    // and when stop() is called; ended() holds what ended it.
    void tag(const Tokenizer &tokenizer);
    // Asks a running tag() to end soon.
    void stop();
    // Waits until the first count rows are tagged or the tagging has ended;
    // gives how many rows are tagged, which is under count only once it has ended.
    qsizetype waitForRows(qsizetype count);
    // A tagged row; row must be under what waitForRows() gave.
    const RowToStore &rowToStore(qsizetype row) const
    {
        return m_blocks[static_cast<size_t>(row / kBlockRows)][static_cast<size_t>(row % kBlockRows)];
    }

    // Once tag() has returned: throws what ended the tagging early, the
    // tokenizer's failure as std::runtime_error with its message.
    void throwIfEnded() const;

    // Once tag() has returned: the tagged text and the coverage of all rows but
    // the refused ones (given in row order). A row of a level without tags is
    // left out of the tagged text; while the rows left in follow each other in
    // the text they point into it, after a gap their pieces are gathered into a
    // text of their own.
    void gather(const std::vector<Refused> &refused, TaggedText &out, CoverageCounter &counted) const;

private:
    // Rows are kept in blocks that never move, so that rows can be read while
    // later ones are added.
    static constexpr qsizetype kBlockRows = qsizetype(1) << 18;
    // Rows are made available to the writing thread this many at a time.
    static constexpr qsizetype kPublishRows = 8192;

    // What a row of a token met before needs, kept in the token's own entry of
    // the lookup, which each row reads anyway.
    struct SeenToken {
        const TokenValues *values = nullptr;
        qint32 tags = -1;
        qint32 level = 0; // as the tagged text holds it
        qint64 rows = 0;
    };

    SeenToken &seenToken(QStringView token);
    // Copies bytes into the block of values; an empty value still points at
    // text, since a null pointer would store NULL.
    const char *keep(const QByteArray &bytes, int &size);
    void addRow(const SeenToken &token, qsizetype begin, qsizetype tokenLength, qsizetype followingLength);
    void publish(qsizetype rows, bool ended);

    const TaggingTables &m_tables;
    const QString &m_text;

    // Written by tag() alone.
    Utf8Writer m_writer;
    QByteArray m_scratch[3]; // a token's UTF-8, lower-cased and folded
    std::deque<TokenValues> m_values;
    std::vector<std::unique_ptr<char[]>> m_bytes;
    char *m_free = nullptr;
    size_t m_left = 0;
    QHash<QStringView, SeenToken> m_seen;
    QList<TaggedTextRow> m_tagged;
    bool m_everyRowTagged = true;
    qsizetype m_longestToken = 0;
    std::vector<qint64> m_rowsOfToken; // rows after offset 0 of each distinct token
    std::exception_ptr m_ended;
    // Sized for the most rows the text can hold, so that it never moves.
    std::vector<std::unique_ptr<RowToStore[]>> m_blocks;
    qsizetype m_rows = 0;

    std::mutex m_mutex;
    std::condition_variable m_taggedMore;
    qsizetype m_published = 0;
    bool m_done = false;
    std::atomic<bool> m_stop { false };
};

} // namespace tallymere
