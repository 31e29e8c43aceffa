#pragma once

#include "store/FileIdAllocator.h"

#include <QByteArray>
#include <QList>

#include <sqlite3.h>

namespace tallymere
{

// A prepared statement of the store library's raw interface, for insert loops
// of millions of rows, where binding without copies matters. Texts are bound
// without a copy: they must stay where they are until the statement has run.
// Throws the store's errors as SQLite::Exception.
class RawStatement
{
public:
    RawStatement(sqlite3 *db, const char *sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Inline: the insert loops bind millions of values.
    void bindText(int index, const char *utf8, int size)
    {
        check(sqlite3_bind_text(m_statement, index, utf8, size, SQLITE_STATIC));
    }
    void bindText(int index, const QByteArray &utf8)
    {
        bindText(index, utf8.constData(), static_cast<int>(utf8.size()));
    }
    void bindInt(int index, qint64 value) { check(sqlite3_bind_int64(m_statement, index, value)); }
    void bindNull(int index) { check(sqlite3_bind_null(m_statement, index)); }
    // A text id as its UTF-8 (kept by the statement until it ends, so that one
    // id can be bound to many parameters), any other id as a number.
    void bindId(int index, const FileId &id);

    // Runs the statement; gives the result code after resetting it. The bound
    // values stay bound for the next run.
    int step();

    // Whether a row's step stored the row: a value the store refuses (a
    // constraint, a value too big or of the wrong type) gives false, so that the
    // row can be skipped; any other fault throws.
    bool stored(int code) const;

private:
    void check(int code) const
    {
        if (code != SQLITE_OK)
            throwError(code);
    }
    [[noreturn]] void throwError(int code) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    QList<QByteArray> m_idTexts;
};

} // namespace tallymere
