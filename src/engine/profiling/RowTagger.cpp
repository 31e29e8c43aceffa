/*
 * Tags one text in a single pass: tag() passes each tokenizer piece through seenToken(), which
 * works out a distinct token's stored values once and caches them under its view into the text,
 * then records a tagged-text row and a row to store. Rows to store fill fixed blocks and are
 * published under a mutex every kPublishRows rows, so a writer thread in waitForRows() can read
 * them while tagging goes on. Once tag() has returned, gather() builds the tagged text and the
 * coverage, leaving out refused rows and rows of levels without tags.
 */
#include "profiling/RowTagger.h"

#include "core/HugePages.h"
#include "profiling/CoverageCounter.h"
#include "profiling/Utf8Writer.h"
#include "text/Tokenizer.h"

#include <algorithm>
#include <stdexcept>

namespace tallymere
{

namespace
{
// Thrown inside the tokenizer's loop to end it when stop() was called.
struct Stopped {
};

// The values of distinct tokens go into blocks of this many bytes (a longer
// value gets a block of its own).
constexpr size_t kBytesBlock = size_t(1) << 16;
} // namespace

RowTagger::RowTagger(const TaggingTables &tables, const QString &text)
    : m_tables(tables)
    , m_text(text)
    // Every row after the first holds a token of at least one character.
    , m_blocks(static_cast<size_t>((text.size() + 1) / kBlockRows + 1))
{
}

RowTagger::~RowTagger() = default;

const char *RowTagger::keep(const QByteArray &bytes, int &size)
{
    size = static_cast<int>(bytes.size());
    if (bytes.isEmpty())
        return "";
    const auto needed = static_cast<size_t>(bytes.size());
    // A value that does not fit in what is left opens a new block and abandons the old block's
    // remainder; a value over 64 KiB gets a block of exactly its size.
    if (needed > m_left) {
        const size_t block = std::max(kBytesBlock, needed);
        m_bytes.push_back(std::make_unique_for_overwrite<char[]>(block));
        m_free = m_bytes.back().get();
        m_left = block;
    }
    char *kept = m_free;
    std::copy(bytes.cbegin(), bytes.cend(), kept);
    m_free += needed;
    m_left -= needed;
    return kept;
}

RowTagger::SeenToken &RowTagger::seenToken(QStringView token)
{
    // The keys are views into m_text, which outlives the tagger, so they stay valid.
    const auto known = m_seen.find(token);
    if (known != m_seen.end())
        return known.value();

    // The scratch buffers are reused for every new token; only the copies made by keep() outlive
    // this call.
    QByteArray &form = m_scratch[0], &lower = m_scratch[1], &key = m_scratch[2];
    m_writer.encode(token, form);
    ListLevels::matchKey(m_writer, token, lower, key);

    // m_values is a deque, so the address kept in SeenToken and in each row stays valid as tokens
    // are added.
    TokenValues &values = m_values.emplace_back();
    values.index = static_cast<quint32>(m_values.size() - 1);
    values.token = keep(form, values.tokenSize);
    values.lower = keep(lower, values.lowerSize);
    // Without a list match the headword is the lower-cased form and the level the profile's
    // default.
    values.headword = values.lower;
    values.headwordSize = values.lowerSize;
    values.level = m_tables.defaultLevel;
    const auto match = m_tables.matches.constFind(key);
    if (match != m_tables.matches.constEnd()) {
        if (match->hasPos)
            values.pos = keep(match->pos, values.posSize);
        values.headword = keep(match->headword, values.headwordSize);
        values.level = match->level;
    }
    m_longestToken = std::max(m_longestToken, token.size());
    // A level missing from the tags table gets -1, which makes gather() leave its rows out of the
    // tagged text.
    return m_seen
        .insert(token,
            SeenToken { .values = &values,
                .tags = m_tables.tags.value(values.level, -1),
                .level = static_cast<qint32>(values.level) })
        .value();
}

void RowTagger::addRow(const SeenToken &token, qsizetype begin, qsizetype tokenLength, qsizetype followingLength)
{
    // Row 300000, for example, goes to block 1, slot 300000 - 262144 = 37856.
    auto &block = m_blocks[static_cast<size_t>(m_rows / kBlockRows)];
    if (!block) {
        // A block is allocated on its first row; RowToStore is plain, so new[] leaves it
        // unwritten.
        block.reset(new RowToStore[kBlockRows]);
        HugePages::advise(block.get(), sizeof(RowToStore) * kBlockRows);
    }
    block[static_cast<size_t>(m_rows % kBlockRows)]
        = RowToStore { token.values, begin + tokenLength, begin + tokenLength + followingLength };
    ++m_rows;
    // Publishing every 8192 rows keeps the mutex out of most rows; tag() publishes the final count
    // itself.
    if (m_rows % kPublishRows == 0)
        publish(m_rows, false);
}

void RowTagger::tag(const Tokenizer &tokenizer)
{
    try {
        // One row per four characters is a guess; m_tagged can still grow past it.
        const qsizetype expectedRows = m_text.size() / 4 + 1;
        m_tagged.reserve(expectedRows);
        HugePages::advise(m_tagged.constData(), static_cast<size_t>(m_tagged.capacity()) * sizeof(TaggedTextRow));
        // Key -1 holds the tags of row 0, the piece before the first token.
        const qint32 startTags = m_tables.tags.value(-1, -1);
        m_everyRowTagged = startTags >= 0;
        qsizetype position = 0;
        const Status tokenized = tokenizer.forEachPiece(m_text, [&](const TokenPiece &piece) {
            // The stop flag is read only on the same rows that publish.
            if (m_rows % kPublishRows == 0 && m_stop.load(std::memory_order_relaxed))
                throw Stopped {};
            SeenToken &token = seenToken(piece.token);
            qint32 rowTags = startTags;
            qint32 level = -1;
            // Row 0 has an empty token: it keeps the start tags and level -1 and adds nothing to
            // the token's row count, so gather() counts no coverage for it.
            if (m_rows > 0) {
                ++token.rows;
                rowTags = token.tags;
                level = token.level;
                m_everyRowTagged = m_everyRowTagged && rowTags >= 0;
            }
            // The length is clamped here; gather() throws if any token was longer.
            m_tagged.append(TaggedTextRow { .begin = position,
                .token_length = static_cast<qint32>(std::min(piece.token.size(), TaggedText::maxTokenLength)),
                .level = level,
                .tags = rowTags });
            addRow(token, position, piece.token.size(), piece.token_ws.size());
            position += piece.token.size() + piece.token_ws.size();
        });
        if (!tokenized.ok())
            throw std::runtime_error(tokenized.error().toStdString());
        // The counts move out of the hash into a vector indexed by TokenValues::index, so gather()
        // can lower them per refused row.
        m_rowsOfToken.assign(m_values.size(), 0);
        for (const SeenToken &token : std::as_const(m_seen))
            m_rowsOfToken[token.values->index] = token.rows;
    } catch (const Stopped &) {
        m_ended = std::make_exception_ptr(std::runtime_error("the tagging was stopped"));
    } catch (...) {
        m_ended = std::current_exception();
    }
    // The final publish runs on every path, so a waitForRows() caller is always released.
    publish(m_rows, true);
}

void RowTagger::publish(qsizetype rows, bool ended)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_published = rows;
        m_done = ended;
    }
    m_taggedMore.notify_all();
}

void RowTagger::stop()
{
    m_stop.store(true, std::memory_order_relaxed);
}

qsizetype RowTagger::waitForRows(qsizetype count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate guards against spurious wakeups and returns at once once tagging has ended.
    m_taggedMore.wait(lock, [&] { return m_published >= count || m_done; });
    return m_published;
}

void RowTagger::throwIfEnded() const
{
    if (m_ended)
        std::rethrow_exception(m_ended);
}

void RowTagger::gather(const std::vector<Refused> &refused, TaggedText &out, CoverageCounter &counted) const
{
    if (m_longestToken > TaggedText::maxTokenLength)
        throw std::length_error("A token of more than 2147483647 characters cannot be shown in the tagged text.");
    out.tags = m_tables.tagPairs;
    const qsizetype rowCount = m_tagged.size();
    const TaggedTextRow *row = m_tagged.constData();
    const auto nextBegin = [&](qsizetype i) { return i + 1 < rowCount ? row[i + 1].begin : m_text.size(); };
    // With nothing refused and every row tagged, the rows and text are shared unchanged.
    if (refused.empty() && m_everyRowTagged) {
        out.rows = m_tagged;
        out.text = m_text;
    } else {
        out.rows.reserve(rowCount - static_cast<qsizetype>(refused.size()));
        qsizetype textEnd = 0;
        bool gathering = false;
        QString gathered;
        auto skip = refused.cbegin();
        for (qsizetype i = 0; i < rowCount; ++i) {
            if (skip != refused.cend() && skip->row == i) {
                ++skip;
                continue;
            }
            if (row[i].tags < 0)
                continue;
            qsizetype begin = row[i].begin;
            // For rows beginning at 0, 5 and 9 with row 1 refused, row 2 begins at 9 while textEnd
            // is 5: the text up to 5 is copied, and row 2 is rebased to begin 5.
            if (!gathering && begin != textEnd) {
                gathering = true;
                gathered = QStringView(m_text).left(textEnd).toString();
            }
            if (gathering) {
                begin = gathered.size();
                gathered += QStringView(m_text).mid(row[i].begin, nextBegin(i) - row[i].begin);
            }
            textEnd = nextBegin(i);
            TaggedTextRow kept = row[i];
            kept.begin = begin;
            out.rows.append(kept);
        }
        if (gathering)
            out.text = std::move(gathered);
        else if (textEnd == m_text.size())
            out.text = m_text;
        else
            out.text = m_text.left(textEnd);
    }

    // Each distinct token counts its kept rows after offset 0 once.
    std::vector<qint64> kept = m_rowsOfToken;
    // Row 0 was never counted in m_rowsOfToken, so it is not taken off.
    for (const Refused &row : refused) {
        if (row.row > 0)
            --kept[row.token];
    }
    for (const TokenValues &values : m_values) {
        if (kept[values.index] <= 0)
            continue;
        // Coverage of a case-blind profile counts the lower-cased bytes.
        const bool lowered = counted.ignoreCase();
        counted.add(values.level,
            QByteArray(lowered ? values.lower : values.token, lowered ? values.lowerSize : values.tokenSize),
            kept[values.index]);
    }
}

} // namespace tallymere
