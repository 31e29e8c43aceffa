#include "profiling/ProfileRowWriter.h"

#include "core/HugePages.h"
#include "profiling/CoverageCounter.h"
#include "profiling/RawStatement.h"
#include "profiling/Utf8Writer.h"

#include "text/AsciiFold.h"
#include "text/Tokenizer.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace tallymere
{

namespace
{
struct ListMatch {
    bool hasPos = false;
    QByteArray pos; // as bound: the column's value as text, in UTF-8
    QByteArray headword;
    qint64 level = 0;
};

// The most rows of one multi-row insert; fewer where the store allows fewer
// parameters in a statement. Each row binds kRowValues parameters.
constexpr int kMostBatchRows = 256;
constexpr int kRowValues = 6;

// A text the tokenizer gave up on is not stored in part: the error undoes the
// caller's transaction like a store error.
void throwIfFailed(const Status &tokenized)
{
    if (!tokenized.ok())
        throw std::runtime_error(tokenized.error().toStdString());
}
} // namespace

const char *ProfileRowWriter::tagStatement()
{
    // The window keeps, among the level_lists rows that are equal under NOCASE,
    // only the one stored last, so each token meets at most one row.
    return "UPDATE profile SET pos = m.pos, headword = m.headword, level = m.list_id "
           "FROM (SELECT type, pos, headword, list_id FROM "
           "(SELECT type, pos, headword, list_id, "
           "ROW_NUMBER() OVER (PARTITION BY type COLLATE NOCASE ORDER BY rowid DESC) AS rank_from_last "
           "FROM level_lists) WHERE rank_from_last = 1) AS m "
           "WHERE profile.file_id = ?1 AND profile.token_lc = m.type COLLATE NOCASE";
}

void ProfileRowWriter::insertRows(
    StoreConnection &connection, const FileId &fileId, const QString &text, const Tokenizer &tokenizer)
{
    sqlite3 *db = connection.db().getHandle();
    RawStatement insert(db,
        "INSERT INTO profile (token, token_lc, headword, file_id, file_offset, token_ws) "
        "VALUES (?1, ?2, ?2, ?3, ?4, ?5)");
    insert.bindId(3, fileId);

    Utf8Writer writer;
    QByteArray token, lower, following;
    qsizetype offset = 0;
    const Status tokenized = tokenizer.forEachPiece(text, [&](const TokenPiece &piece) {
        writer.encode(piece.token, token);
        writer.encodeLower(piece.token, lower);
        writer.encode(piece.token_ws, following);
        insert.bindText(1, token);
        insert.bindText(2, lower);
        insert.bindInt(4, offset);
        insert.bindText(5, following);
        insert.stored(insert.step());
        ++offset;
    });
    throwIfFailed(tokenized);
}

void ProfileRowWriter::tagRows(StoreConnection &connection, const FileId &fileId)
{
    SQLite::Statement tag(connection.db(), tagStatement());
    StoreConnection::bind(tag, 1, fileId);
    tag.exec();
    SQLite::Statement start(connection.db(), "UPDATE profile SET level = -1 WHERE file_id = ?1 AND file_offset = 0");
    StoreConnection::bind(start, 1, fileId);
    start.exec();
}

bool ProfileRowWriter::insertTaggedRows(StoreConnection &connection, const FileId &fileId, const QString &text,
    const Tokenizer &tokenizer, TaggedText *taggedText, CoverageCounter *coverage, const Tagged &whenTagged,
    const std::function<void()> &beforeWriting)
{
    SQLite::Database &database = connection.db();

    // The default level of the table, which untagged rows take.
    qint64 defaultLevel = 0;
    {
        SQLite::Statement columns(database, "SELECT dflt_value FROM pragma_table_info('profile') WHERE name = 'level'");
        if (!columns.executeStep() || columns.getColumn(0).isNull())
            return false;
        bool whole = false;
        defaultLevel = QString::fromUtf8(columns.getColumn(0).getText()).toLongLong(&whole);
        if (!whole)
            return false;
    }

    // The tags of each level, as indexes into the tagged text's pairs of tags;
    // a level with two rows would give two entries per row.
    QHash<qint64, qint32> tags;
    QList<TaggedTextTags> tagPairs;
    {
        SQLite::Statement colors(database, "SELECT level, pre_tag, post_tag FROM level_colors");
        while (colors.executeStep()) {
            const qint64 level = colors.getColumn(0).getInt64();
            if (tags.contains(level))
                return false;
            tags.insert(level, static_cast<qint32>(tagPairs.size()));
            tagPairs.append(TaggedTextTags {
                QString::fromUtf8(colors.getColumn(1).getText()), QString::fromUtf8(colors.getColumn(2).getText()) });
        }
    }

    // The last stored row of each NOCASE key decides.
    QHash<QByteArray, ListMatch> matches;
    {
        SQLite::Statement lists(database, "SELECT type, pos, headword, list_id FROM level_lists ORDER BY rowid");
        while (lists.executeStep()) {
            const SQLite::Column type = lists.getColumn(0);
            const SQLite::Column headword = lists.getColumn(2);
            ListMatch match;
            const QVariant pos = StoreConnection::columnValue(lists.getColumn(1));
            match.hasPos = !pos.isNull();
            if (match.hasPos)
                match.pos = pos.toString().toUtf8();
            match.headword = QByteArray(headword.getText(), headword.getBytes());
            match.level = lists.getColumn(3).getInt64();
            QByteArray key;
            AsciiFold::foldInto(QByteArray(type.getText(), type.getBytes()), key);
            matches.insert(key, match);
        }
    }

    // What one distinct token of the text gives, worked out where it first
    // occurs: its stored forms, its match and level, and its rows after offset 0.
    struct TokenForms {
        QByteArray token, lower;
        const ListMatch *match = nullptr;
        qint64 level = 0;
        qsizetype length = 0; // of the token in the text
        qint32 tags = -1; // the tags of its level, if the level has any
        qint64 rows = 0;
        qint64 refused = 0; // rows the store did not keep
    };
    std::vector<TokenForms> forms;
    // What a row of a token met before needs, kept in the token's own entry of
    // the lookup, which each row reads anyway.
    struct SeenToken {
        quint32 forms = 0; // index into forms
        qint32 tags = -1;
        qint32 level = 0; // as the tagged text holds it
        qint64 rows = 0;
    };
    QHash<QStringView, SeenToken> seen;
    Utf8Writer writer;
    QByteArray key;
    const auto seenToken = [&](QStringView token) -> SeenToken & {
        const auto known = seen.find(token);
        if (known != seen.end())
            return known.value();
        TokenForms &added = forms.emplace_back();
        writer.encode(token, added.token);
        writer.encodeLower(token, added.lower);
        AsciiFold::foldInto(added.lower, key);
        const auto match = matches.constFind(key);
        added.level = defaultLevel;
        if (match != matches.constEnd()) {
            added.match = &match.value();
            added.level = match->level;
        }
        added.length = token.size();
        added.tags = tags.value(added.level, -1);
        return seen
            .insert(token,
                SeenToken { .forms = static_cast<quint32>(forms.size() - 1),
                    .tags = added.tags,
                    .level = static_cast<qint32>(added.level) })
            .value();
    };

    // The rows of the text, tagged, as the tagged text holds them (the token of
    // each starts at begin, and the text after it runs to the next row's begin,
    // the last row's to the end), with the forms of each row's token beside.
    // Built in the one pass over the text, so that a text whose every level has
    // tags needs no second pass to give its tagged text.
    QList<TaggedTextRow> tagged;
    std::vector<quint32> formsOfRow;
    const qsizetype expectedRows = text.size() / 4 + 1;
    tagged.reserve(expectedRows);
    formsOfRow.reserve(static_cast<size_t>(expectedRows));
    HugePages::advise(tagged.constData(), static_cast<size_t>(tagged.capacity()) * sizeof(TaggedTextRow));
    HugePages::advise(formsOfRow.data(), formsOfRow.capacity() * sizeof(quint32));
    const qint32 startTags = tags.value(-1, -1);
    bool everyRowTagged = startTags >= 0;
    qsizetype position = 0;
    const Status tokenized = tokenizer.forEachPiece(text, [&](const TokenPiece &piece) {
        SeenToken &token = seenToken(piece.token);
        qint32 rowTags = startTags;
        qint32 level = -1;
        if (!formsOfRow.empty()) {
            ++token.rows;
            rowTags = token.tags;
            level = token.level;
            everyRowTagged = everyRowTagged && rowTags >= 0;
        }
        tagged.append(TaggedTextRow { .begin = position,
            .token_length = static_cast<qint32>(std::min(piece.token.size(), TaggedText::maxTokenLength)),
            .level = level,
            .tags = rowTags });
        formsOfRow.push_back(token.forms);
        position += piece.token.size() + piece.token_ws.size();
    });
    throwIfFailed(tokenized);
    for (const SeenToken &token : std::as_const(seen))
        forms[token.forms].rows = token.rows;
    const qsizetype rowCount = tagged.size();
    // Read only from here on, so that the tagged text can share the rows.
    const TaggedTextRow *row = tagged.constData();
    const auto nextBegin = [&](qsizetype i) { return i + 1 < rowCount ? row[i + 1].begin : text.size(); };
    const auto checkTokenLength = [](qsizetype length) {
        if (length > TaggedText::maxTokenLength)
            throw std::length_error("A token of more than 2147483647 characters cannot be shown in the tagged text.");
    };

    // The tagged text and the coverage of the rows kept: all but the refused
    // ones, given in order. A row of a level without tags is left out of the
    // tagged text; while the rows left in follow each other in the text they
    // point into it, after a gap their pieces are gathered into a text of their own.
    const auto gather = [&](const std::vector<qsizetype> &refused, TaggedText &out, CoverageCounter &counted) {
        out.tags = tagPairs;
        if (refused.empty() && everyRowTagged) {
            for (const TokenForms &token : forms)
                checkTokenLength(token.length);
            out.rows = tagged;
            out.text = text;
        } else {
            out.rows.reserve(rowCount - static_cast<qsizetype>(refused.size()));
            qsizetype textEnd = 0;
            bool gathering = false;
            QString gathered;
            auto skip = refused.cbegin();
            for (qsizetype i = 0; i < rowCount; ++i) {
                if (skip != refused.cend() && *skip == i) {
                    ++skip;
                    continue;
                }
                if (row[i].tags < 0)
                    continue;
                checkTokenLength(forms[formsOfRow[i]].length);
                qsizetype begin = row[i].begin;
                if (!gathering && begin != textEnd) {
                    gathering = true;
                    gathered = QStringView(text).left(textEnd).toString();
                }
                if (gathering) {
                    begin = gathered.size();
                    gathered += QStringView(text).mid(row[i].begin, nextBegin(i) - row[i].begin);
                }
                textEnd = nextBegin(i);
                TaggedTextRow kept = row[i];
                kept.begin = begin;
                out.rows.append(kept);
            }
            if (gathering)
                out.text = std::move(gathered);
            else if (textEnd == text.size())
                out.text = text;
            else
                out.text = text.left(textEnd);
        }
        for (const TokenForms &token : forms) {
            const qint64 kept = token.rows - token.refused;
            if (kept > 0)
                counted.add(token.level, counted.ignoreCase() ? token.lower : token.token, kept);
        }
    };

    // What the rows give if the store keeps them all, before any is written.
    const bool shown = whenTagged && taggedText && coverage;
    TaggedText whole;
    CoverageCounter wholeCoverage(coverage ? coverage->ignoreCase() : true);
    if (shown) {
        gather({}, whole, wholeCoverage);
        whenTagged(whole, wholeCoverage);
    }

    if (beforeWriting)
        beforeWriting();

    // The values each distinct token binds, one cache line each, their bytes
    // side by side in one block, so that the insert loop reads one small record
    // per row instead of following pointers across the heap.
    struct alignas(64) BoundForms {
        const char *token = nullptr, *lower = nullptr, *pos = nullptr, *headword = nullptr; // pos null: NULL
        int tokenSize = 0, lowerSize = 0, posSize = 0, headwordSize = 0;
        qint64 level = 0;
        qsizetype length = 0; // of the token in the text
    };
    std::vector<BoundForms> bound(forms.size());
    QByteArray boundBytes;
    {
        qsizetype total = 0;
        for (const TokenForms &token : forms) {
            total += token.token.size() + token.lower.size();
            if (token.match)
                total += token.match->pos.size() + token.match->headword.size();
        }
        boundBytes.resize(total);
        char *at = boundBytes.data();
        // An empty value still points at text: a null pointer would bind NULL.
        const auto place = [&at](const QByteArray &bytes, const char *&where, int &size) {
            std::copy(bytes.cbegin(), bytes.cend(), at);
            where = bytes.isEmpty() ? "" : at;
            size = static_cast<int>(bytes.size());
            at += bytes.size();
        };
        for (size_t i = 0; i < forms.size(); ++i) {
            const TokenForms &token = forms[i];
            BoundForms &values = bound[i];
            place(token.token, values.token, values.tokenSize);
            place(token.lower, values.lower, values.lowerSize);
            values.headword = values.lower;
            values.headwordSize = values.lowerSize;
            if (token.match) {
                if (token.match->hasPos)
                    place(token.match->pos, values.pos, values.posSize);
                place(token.match->headword, values.headword, values.headwordSize);
            }
            values.level = token.level;
            values.length = token.length;
        }
    }

    sqlite3 *db = database.getHandle();
    // Rows go in by batches of one multi-row insert; a batch that the store
    // refuses goes in again row by row, so that only the faulty rows are skipped.
    // ?1 is the id and ?2 the offset of the batch's first row, the same in every
    // row of a batch; each row binds six values of its own.
    const std::string columns = "INSERT INTO profile (token, token_lc, pos, headword, file_id, file_offset, level, "
                                "token_ws) VALUES ";
    const auto rowValues = [](int k) {
        const int first = 3 + k * kRowValues;
        return QByteArray("(?%1,?%2,?%3,?%4,?1,?2+%5,?%6,?%7)")
            .replace("%1", QByteArray::number(first))
            .replace("%2", QByteArray::number(first + 1))
            .replace("%3", QByteArray::number(first + 2))
            .replace("%4", QByteArray::number(first + 3))
            .replace("%5", QByteArray::number(k))
            .replace("%6", QByteArray::number(first + 4))
            .replace("%7", QByteArray::number(first + 5))
            .toStdString();
    };
    const int batchRows
        = std::clamp((sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) - 2) / kRowValues, 1, kMostBatchRows);
    std::string batchInsert = columns;
    for (int k = 0; k < batchRows; ++k) {
        if (k > 0)
            batchInsert += ',';
        batchInsert += rowValues(k);
    }
    RawStatement batch(db, batchInsert.c_str());
    RawStatement single(db, (columns + rowValues(0)).c_str());
    // The id is the same in every row: bound once, it stays bound from run to run.
    batch.bindId(1, fileId);
    single.bindId(1, fileId);

    // The text after each token of a batch, in UTF-8, in one buffer bound without a copy.
    std::string following;
    following.reserve(static_cast<size_t>(batchRows) * 16);
    std::vector<size_t> followingStart(static_cast<size_t>(batchRows) + 1);
    const auto bindRow = [&](RawStatement &statement, qsizetype i, int k) {
        const BoundForms &token = bound[formsOfRow[static_cast<size_t>(i)]];
        const int base = 3 + (&statement == &batch ? k : 0) * kRowValues;
        statement.bindText(base, token.token, token.tokenSize);
        statement.bindText(base + 1, token.lower, token.lowerSize);
        if (token.pos)
            statement.bindText(base + 2, token.pos, token.posSize);
        else
            statement.bindNull(base + 2);
        statement.bindText(base + 3, token.headword, token.headwordSize);
        statement.bindInt(base + 4, i == 0 ? -1 : token.level);
        statement.bindText(base + 5, following.data() + followingStart[k],
            static_cast<int>(followingStart[k + 1] - followingStart[k]));
    };
    std::vector<qsizetype> refused;
    for (qsizetype first = 0; first < rowCount; first += batchRows) {
        const int count = static_cast<int>(std::min<qsizetype>(batchRows, rowCount - first));
        following.clear();
        for (int k = 0; k < count; ++k) {
            const qsizetype i = first + k;
            const qsizetype tokenEnd = row[i].begin + bound[formsOfRow[static_cast<size_t>(i)]].length;
            followingStart[k] = following.size();
            writer.append(QStringView(text).mid(tokenEnd, nextBegin(i) - tokenEnd), following);
        }
        followingStart[count] = following.size();
        if (count == batchRows) {
            batch.bindInt(2, first);
            for (int k = 0; k < count; ++k)
                bindRow(batch, first + k, k);
            if (batch.stored(batch.step()))
                continue;
        }
        for (int k = 0; k < count; ++k) {
            single.bindInt(2, first + k);
            bindRow(single, first + k, k);
            if (!single.stored(single.step())) {
                refused.push_back(first + k);
                if (first + k > 0)
                    ++forms[formsOfRow[static_cast<size_t>(first + k)]].refused;
            }
        }
    }

    if (!taggedText && !coverage)
        return true;
    if (shown && refused.empty()) {
        *taggedText = std::move(whole);
        *coverage = std::move(wholeCoverage);
        return true;
    }
    TaggedText kept;
    CoverageCounter keptCoverage(coverage ? coverage->ignoreCase() : true);
    gather(refused, kept, keptCoverage);
    if (shown)
        whenTagged(kept, keptCoverage);
    if (taggedText)
        *taggedText = std::move(kept);
    if (coverage)
        *coverage = std::move(keptCoverage);
    return true;
}

} // namespace tallymere
