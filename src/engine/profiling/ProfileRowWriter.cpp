#include "profiling/ProfileRowWriter.h"

#include "profiling/Tokenizer.h"
#include "profiling/UnicodeLowerCase.h"

#include <SQLiteCpp/Exception.h>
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

bool isRowFault(int code)
{
    // Faults of one row (a value the store refuses); anything else ends the run.
    const int primary = code & 0xff;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH;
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

void ProfileRowWriter::insertRows(StoreConnection &connection, const FileId &fileId, const QString &text,
                                  const Tokenizer &tokenizer)
{
    sqlite3 *db = connection.db().getHandle();
    RawStatement insert(db, "INSERT INTO profile (token, token_lc, headword, file_id, file_offset, token_ws) "
                            "VALUES (?1, ?2, ?2, ?3, ?4, ?5)");
    insert.bindId(3, fileId);

    const QList<TokenPiece> pieces = tokenizer.pieces(text);
    QByteArray token;
    QByteArray lower;
    QByteArray following;
    for (qsizetype offset = 0; offset < pieces.size(); ++offset) {
        const TokenPiece &piece = pieces.at(offset);
        token = piece.token.toUtf8();
        lower = offset == 0 ? QByteArray() : UnicodeLowerCase::lower(piece.token.toString()).toUtf8();
        following = piece.token_ws.toUtf8();
        insert.bindText(1, token);
        insert.bindText(2, lower);
        insert.bindInt(4, offset);
        insert.bindText(5, following);
        const int code = insert.step();
        if (code != SQLITE_DONE && !isRowFault(code))
            throw SQLite::Exception(db, code);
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
