#include "profiling/ProfileRowWriter.h"

#include "profiling/Tokenizer.h"
#include "profiling/UnicodeLowerCase.h"

#include <QHash>
#include <QStringEncoder>

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace {
// A prepared statement of the raw interface, for the insert loop, where binding
// without copies matters.
class RawStatement
{
public:
    RawStatement(sqlite3 *db, const char *sql) : m_db(db)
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
        out.resize(text.size() * 3);
        char *end = m_encoder.appendToBuffer(out.data(), text);
        out.resize(end - out.constData());
    }

    // The token lower-cased, as UnicodeLowerCase gives it.
    void encodeLower(QStringView token, QByteArray &out)
    {
        bool ascii = true;
        for (const QChar c : token) {
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (!ascii) {
            encode(UnicodeLowerCase::lower(token.toString()), out);
            return;
        }
        out.resize(token.size());
        char *data = out.data();
        for (qsizetype i = 0; i < token.size(); ++i) {
            const char c = static_cast<char>(token.at(i).unicode());
            data[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
        }
    }

private:
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// The key of a text under NOCASE: its UTF-8 with the 26 ASCII capitals folded.
QByteArray noCaseKey(const QByteArray &utf8)
{
    QByteArray key = utf8;
    char *data = key.data();
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (data[i] >= 'A' && data[i] <= 'Z')
            data[i] = static_cast<char>(data[i] + ('a' - 'A'));
    }
    return key;
}

void appendEscaped(QString &out, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u != '&' && u != '<' && u != '>')
            continue;
        out += text.mid(start, i - start);
        out += u == '&' ? QLatin1String("&amp;") : u == '<' ? QLatin1String("&lt;") : QLatin1String("&gt;");
        start = i + 1;
    }
    out += text.mid(start);
}

struct ListMatch
{
    QVariant pos;
    QByteArray headword;
    qint64 level = 0;
};

struct LevelTags
{
    QString pre;
    QString post;
};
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

void ProfileRowWriter::insertRows(StoreConnection &connection, const FileId &fileId, const QString &text,
                                  const Tokenizer &tokenizer)
{
    sqlite3 *db = connection.db().getHandle();
    RawStatement insert(db, "INSERT INTO profile (token, token_lc, headword, file_id, file_offset, token_ws) "
                            "VALUES (?1, ?2, ?2, ?3, ?4, ?5)");
    insert.bindId(3, fileId);

    const QList<TokenPiece> pieces = tokenizer.pieces(text);
    Utf8Writer writer;
    QByteArray token, lower, following;
    for (qsizetype offset = 0; offset < pieces.size(); ++offset) {
        const TokenPiece &piece = pieces.at(offset);
        writer.encode(piece.token, token);
        writer.encodeLower(piece.token, lower);
        writer.encode(piece.token_ws, following);
        insert.bindText(1, token);
        insert.bindText(2, lower);
        insert.bindInt(4, offset);
        insert.bindText(5, following);
        bool stored = false;
        checkRowStep(db, insert.step(), &stored);
    }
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

bool ProfileRowWriter::insertTaggedRows(StoreConnection &connection, const FileId &fileId,
                                                              const QString &text, const Tokenizer &tokenizer,
                                                              QStringList *entries)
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

    // The tags of each level; a level with two rows would give two entries per row.
    QHash<qint64, LevelTags> tags;
    {
        SQLite::Statement colors(database, "SELECT level, pre_tag, post_tag FROM level_colors");
        while (colors.executeStep()) {
            const qint64 level = colors.getColumn(0).getInt64();
            if (tags.contains(level))
                return false;
            tags.insert(level, {QString::fromUtf8(colors.getColumn(1).getText()),
                                QString::fromUtf8(colors.getColumn(2).getText())});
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
            match.pos = StoreConnection::columnValue(lists.getColumn(1));
            match.headword = QByteArray(headword.getText(), headword.getBytes());
            match.level = lists.getColumn(3).getInt64();
            matches.insert(noCaseKey(QByteArray(type.getText(), type.getBytes())), match);
        }
    }

    sqlite3 *db = database.getHandle();
    RawStatement insert(db, "INSERT INTO profile (token, token_lc, pos, headword, file_id, file_offset, level, token_ws) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.bindId(5, fileId);

    const QList<TokenPiece> pieces = tokenizer.pieces(text);
    Utf8Writer writer;
    QByteArray token, lower, following, posText;
    if (entries)
        entries->reserve(pieces.size());
    for (qsizetype offset = 0; offset < pieces.size(); ++offset) {
        const TokenPiece &piece = pieces.at(offset);
        writer.encode(piece.token, token);
        writer.encodeLower(piece.token, lower);
        writer.encode(piece.token_ws, following);

        const auto match = matches.constFind(noCaseKey(lower));
        qint64 level = defaultLevel;
        insert.bindText(1, token);
        insert.bindText(2, lower);
        if (match == matches.constEnd()) {
            insert.bindNull(3);
            insert.bindText(4, lower);
        } else {
            level = match->level;
            if (match->pos.isNull()) {
                insert.bindNull(3);
            } else {
                posText = match->pos.toString().toUtf8();
                insert.bindText(3, posText);
            }
            insert.bindText(4, match->headword);
        }
        if (offset == 0)
            level = -1;
        insert.bindInt(6, offset);
        insert.bindInt(7, level);
        insert.bindText(8, following);
        bool stored = false;
        checkRowStep(db, insert.step(), &stored);
        if (!stored || !entries)
            continue;

        const auto levelTags = tags.constFind(level);
        if (levelTags == tags.constEnd())
            continue;
        QString entry;
        entry.reserve(levelTags->pre.size() + levelTags->post.size() + piece.token.size() + piece.token_ws.size() + 8);
        entry += levelTags->pre;
        appendEscaped(entry, piece.token);
        entry += levelTags->post;
        appendEscaped(entry, piece.token_ws);
        entries->append(std::move(entry));
    }
    return true;
}
