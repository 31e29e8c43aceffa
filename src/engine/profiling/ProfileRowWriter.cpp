#include "profiling/ProfileRowWriter.h"

#include "profiling/CoverageCounter.h"

#include "text/AsciiFold.h"
#include "text/Tokenizer.h"
#include "text/UnicodeLowerCase.h"

#include <QHash>
#include <QStringEncoder>
#include <QStringView>

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace tallymere
{

namespace
{
// A prepared statement of the raw interface, for the insert loop, where binding
// without copies matters.
class RawStatement
{
public:
    RawStatement(sqlite3 *db, const char *sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw SQLite::Exception(db);
    }
    ~RawStatement() { sqlite3_finalize(m_statement); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    void bindText(int index, const QByteArray &utf8)
    {
        check(sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC));
    }
    void bindInt(int index, qint64 value) { check(sqlite3_bind_int64(m_statement, index, value)); }
    void bindNull(int index) { check(sqlite3_bind_null(m_statement, index)); }
    void bindId(int index, const FileId &id)
    {
        if (id.typeId() == QMetaType::QString) {
            m_idText = id.toString().toUtf8();
            bindText(index, m_idText);
        } else {
            bindInt(index, id.toLongLong());
        }
    }
    // Runs the statement; gives the result code after resetting it.
    int step()
    {
        const int code = sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        return code;
    }
    void check(int code)
    {
        if (code != SQLITE_OK)
            throw SQLite::Exception(m_db, code);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    QByteArray m_idText;
};

// Faults of one row (a value the store refuses) skip the row; anything else
// ends the run.
void checkRowStep(sqlite3 *db, int code, bool *stored)
{
    if (code == SQLITE_DONE) {
        *stored = true;
        return;
    }
    const int primary = code & 0xff;
    if (primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH) {
        *stored = false;
        return;
    }
    throw SQLite::Exception(db, code);
}

// UTF-8 of texts and of lower-cased tokens, written into reused buffers.
class Utf8Writer
{
public:
    void encode(QStringView text, QByteArray &out)
    {
        // Most pieces between tokens are a space or a few ASCII characters.
        if (text.size() <= 8 && isAscii(text)) {
            out.resize(text.size());
            char *data = out.data();
            for (qsizetype i = 0; i < text.size(); ++i)
                data[i] = static_cast<char>(text.at(i).unicode());
            return;
        }
        out.resize(text.size() * 3);
        char *end = m_encoder.appendToBuffer(out.data(), text);
        out.resize(end - out.constData());
    }

    // The token lower-cased, as UnicodeLowerCase gives it.
    void encodeLower(QStringView token, QByteArray &out)
    {
        if (!isAscii(token)) {
            encode(UnicodeLowerCase::lower(token.toString()), out);
            return;
        }
        out.resize(token.size());
        char *data = out.data();
        for (qsizetype i = 0; i < token.size(); ++i) {
            data[i] = AsciiFold::foldedByte(static_cast<char>(token.at(i).unicode()));
        }
    }

private:
    static bool isAscii(QStringView text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 0x80)
                return false;
        }
        return true;
    }

    QStringEncoder m_encoder { QStringEncoder::Utf8, QStringEncoder::Flag::Stateless };
};

struct ListMatch {
    bool hasPos = false;
    QByteArray pos; // as bound: the column's value as text, in UTF-8
    QByteArray headword;
    qint64 level = 0;
};

// Rows of one multi-row insert: 8 parameters each, within the store's limit of 999.
constexpr int kBatchRows = 64;

} // namespace

namespace
{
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
        bool stored = false;
        checkRowStep(db, insert.step(), &stored);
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
    // A deque keeps the forms where they are while it grows: rows and bound
    // statements point at them.
    std::deque<TokenForms> forms;
    QHash<QStringView, TokenForms *> formsOfToken;
    Utf8Writer writer;
    QByteArray key;
    const auto formsOf = [&](QStringView token) -> TokenForms * {
        TokenForms *&known = formsOfToken[token];
        if (known)
            return known;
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
        known = &added;
        return known;
    };

    // The rows of the text, tagged: each row's token starts at begin, and the
    // text after it runs to the next row's start (the last row's to the end).
    struct Row {
        qsizetype begin = 0;
        TokenForms *forms = nullptr;
    };
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(text.size() / 6 + 1));
    qsizetype position = 0;
    const Status tokenized = tokenizer.forEachPiece(text, [&](const TokenPiece &piece) {
        TokenForms *tokenForms = formsOf(piece.token);
        if (!rows.empty())
            ++tokenForms->rows;
        rows.push_back(Row { position, tokenForms });
        position += piece.token.size() + piece.token_ws.size();
    });
    throwIfFailed(tokenized);
    const qsizetype rowCount = static_cast<qsizetype>(rows.size());
    const auto levelOf = [&](qsizetype row) -> qint64 { return row == 0 ? -1 : rows[row].forms->level; };
    const auto tokenEnd = [&](qsizetype row) { return rows[row].begin + rows[row].forms->length; };
    const auto nextBegin = [&](qsizetype row) { return row + 1 < rowCount ? rows[row + 1].begin : text.size(); };

    // The tagged text and the coverage of the rows kept: all but the refused
    // ones, given in order. A row of a level without tags is left out of the
    // tagged text; while the rows left in follow each other in the text they
    // point into it, after a gap their pieces are gathered into a text of their own.
    const auto gather = [&](const std::vector<qsizetype> &refused, TaggedText &out, CoverageCounter &counted) {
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
            const qint64 level = levelOf(i);
            const qint32 levelTags = i == 0 ? tags.value(level, -1) : rows[i].forms->tags;
            if (levelTags < 0)
                continue;
            const qsizetype tokenLength = rows[i].forms->length;
            if (tokenLength > TaggedText::maxTokenLength)
                throw std::length_error(
                    "A token of more than 2147483647 characters cannot be shown in the tagged text.");
            qsizetype begin = rows[i].begin;
            if (!gathering && begin != textEnd) {
                gathering = true;
                gathered = QStringView(text).left(textEnd).toString();
            }
            if (gathering) {
                begin = gathered.size();
                gathered += QStringView(text).mid(rows[i].begin, nextBegin(i) - rows[i].begin);
            }
            textEnd = nextBegin(i);
            out.rows.append(TaggedTextRow { .begin = begin,
                .token_length = static_cast<qint32>(tokenLength),
                .level = static_cast<qint32>(level),
                .tags = levelTags });
        }
        out.tags = tagPairs;
        if (gathering)
            out.text = std::move(gathered);
        else if (textEnd == text.size())
            out.text = text;
        else
            out.text = text.left(textEnd);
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

    sqlite3 *db = database.getHandle();
    // Rows go in by batches of one multi-row insert; a batch that the store
    // refuses goes in again row by row, so that only the faulty rows are skipped.
    const std::string columns = "INSERT INTO profile (token, token_lc, pos, headword, file_id, file_offset, level, "
                                "token_ws) VALUES ";
    std::string values;
    for (int i = 0; i < kBatchRows; ++i)
        values += i == 0 ? "(?,?,?,?,?,?,?,?)" : ",(?,?,?,?,?,?,?,?)";
    RawStatement batch(db, (columns + values).c_str());
    RawStatement single(db, (columns + "(?,?,?,?,?,?,?,?)").c_str());

    // The id's text is bound without a copy, so it lives as long as the statements.
    const bool idIsText = fileId.typeId() == QMetaType::QString;
    const QByteArray idText = idIsText ? fileId.toString().toUtf8() : QByteArray();
    const qint64 idNumber = idIsText ? 0 : fileId.toLongLong();
    // The text after each token of a batch, in UTF-8, bound without a copy.
    std::vector<QByteArray> following(kBatchRows);
    const auto bindRow = [&](RawStatement &statement, int base, qsizetype row, const QByteArray &after) {
        const TokenForms &token = *rows[row].forms;
        statement.bindText(base + 1, token.token);
        statement.bindText(base + 2, token.lower);
        if (!token.match) {
            statement.bindNull(base + 3);
            statement.bindText(base + 4, token.lower);
        } else {
            if (token.match->hasPos)
                statement.bindText(base + 3, token.match->pos);
            else
                statement.bindNull(base + 3);
            statement.bindText(base + 4, token.match->headword);
        }
        if (idIsText)
            statement.bindText(base + 5, idText);
        else
            statement.bindInt(base + 5, idNumber);
        statement.bindInt(base + 6, row);
        statement.bindInt(base + 7, levelOf(row));
        statement.bindText(base + 8, after);
    };
    std::vector<qsizetype> refused;
    for (qsizetype first = 0; first < rowCount; first += kBatchRows) {
        const int count = static_cast<int>(std::min<qsizetype>(kBatchRows, rowCount - first));
        for (int k = 0; k < count; ++k) {
            const qsizetype row = first + k;
            writer.encode(QStringView(text).mid(tokenEnd(row), nextBegin(row) - tokenEnd(row)), following[k]);
        }
        if (count == kBatchRows) {
            for (int k = 0; k < count; ++k)
                bindRow(batch, k * 8, first + k, following[k]);
            bool stored = false;
            checkRowStep(db, batch.step(), &stored);
            if (stored)
                continue;
        }
        for (int k = 0; k < count; ++k) {
            bindRow(single, 0, first + k, following[k]);
            bool stored = false;
            checkRowStep(db, single.step(), &stored);
            if (!stored) {
                refused.push_back(first + k);
                if (first + k > 0)
                    ++rows[first + k].forms->refused;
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
