/*
 * Inserts rows in batches through one multi-row INSERT. Callers bind a row's values in column
 * order and then call endRow; once a full batch of rows is bound, the statement prepared for that
 * many rows runs. finish sends any remaining rows through a statement prepared for just that
 * count, so it must follow the last row.
 */
#include "statistics/RowBatchInsert.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

namespace tallymere
{

// Owns a prepared handle and finalizes it on destruction, so a statement is released even when a
// run throws.
struct RowBatchInsert::Statement {
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

RowBatchInsert::RowBatchInsert(SQLite::Database &db, const std::string &insertInto, int columns, int rowsPerStatement)
    : m_db(db)
    , m_insertInto(insertInto)
    , m_columns(columns)
    , m_rowsPerStatement(rowsPerStatement)
    , m_full(prepare(rowsPerStatement))
{
    m_values.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rowsPerStatement));
}

RowBatchInsert::~RowBatchInsert() = default;

std::unique_ptr<RowBatchInsert::Statement> RowBatchInsert::prepare(int rows) const
{
    std::string row = "(?";
    for (int i = 1; i < m_columns; ++i)
        row += ",?";
    row += ")";
    // Builds insertInto followed by one placeholder tuple per row, e.g. 2 columns and 3 rows give
    // VALUES (?,?),(?,?),(?,?).
    std::string sql = m_insertInto + " VALUES " + row;
    for (int i = 1; i < rows; ++i)
        sql += "," + row;
    auto statement = std::make_unique<Statement>();
    check(sqlite3_prepare_v2(m_db.getHandle(), sql.c_str(), -1, &statement->handle, nullptr));
    return statement;
}

void RowBatchInsert::check(int code) const
{
    if (code != SQLITE_OK)
        throw SQLite::Exception(m_db.getHandle(), code);
}

void RowBatchInsert::bindNull()
{
    m_values.push_back({ Value::Kind::Null, 0, 0, {} });
}

void RowBatchInsert::bindInt(std::int64_t value)
{
    m_values.push_back({ Value::Kind::Int, value, 0, {} });
}

void RowBatchInsert::bindReal(double value)
{
    m_values.push_back({ Value::Kind::Real, 0, value, {} });
}

void RowBatchInsert::bindText(std::string_view text)
{
    // Only the view is kept and run binds it with SQLITE_STATIC, so the text must stay alive until
    // the run that sends this row.
    m_values.push_back({ Value::Kind::Text, 0, 0, text });
}

void RowBatchInsert::run(Statement &statement)
{
    sqlite3_stmt *handle = statement.handle;
    // Parameters are numbered across the whole batch, so the second row's first value follows the
    // first row's last value.
    int index = 1;
    for (const Value &value : m_values) {
        switch (value.kind) {
        case Value::Kind::Null:
            check(sqlite3_bind_null(handle, index));
            break;
        case Value::Kind::Int:
            check(sqlite3_bind_int64(handle, index, value.number));
            break;
        case Value::Kind::Real:
            check(sqlite3_bind_double(handle, index, value.real));
            break;
        case Value::Kind::Text:
            check(sqlite3_bind_text64(handle, index, value.text.data(), value.text.size(), SQLITE_STATIC, SQLITE_UTF8));
            break;
        }
        ++index;
    }
    // The buffer is emptied before stepping, so a failed step drops this batch's values.
    m_values.clear();
    const int code = sqlite3_step(handle);
    sqlite3_reset(handle);
    if (code != SQLITE_DONE)
        throw SQLite::Exception(m_db.getHandle(), code);
}

void RowBatchInsert::endRow()
{
    // Runs when exactly columns times rowsPerStatement values are buffered, e.g. on the 300th
    // value for 3 columns and 100 rows.
    if (m_values.size() == static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rowsPerStatement))
        run(*m_full);
}

void RowBatchInsert::finish()
{
    if (m_values.empty())
        return;
    // The row count is the buffered values divided by the columns, e.g. 21 values of 3 columns
    // give a 7-row statement prepared for this call only.
    const std::unique_ptr<Statement> rest = prepare(static_cast<int>(m_values.size()) / m_columns);
    run(*rest);
}

} // namespace tallymere
