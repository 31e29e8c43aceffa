#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace tallymere
{

// Inserts rows into one table in statements of many rows each, the rows in the
// order given. Values are bound as they come; a text is not copied, so it must
// stay unchanged until finish() (or until the statement holding it has run).
// A store error is thrown as SQLite::Exception; rows of earlier statements stay.
class RowBatchInsert
{
public:
    // insertInto is "INSERT INTO table (columns)"; every row has that many values.
    RowBatchInsert(SQLite::Database &db, const std::string &insertInto, int columns, int rowsPerStatement = 64);
    ~RowBatchInsert();
    RowBatchInsert(const RowBatchInsert &) = delete;
    RowBatchInsert &operator=(const RowBatchInsert &) = delete;

    void bindNull();
    void bindInt(std::int64_t value);
    void bindReal(double value);
    void bindText(std::string_view text);
    // Ends the row whose values were just bound.
    void endRow();
    // Inserts the rows not yet inserted.
    void finish();

private:
    struct Statement;
    struct Value {
        enum class Kind { Null, Int, Real, Text } kind;
        std::int64_t number = 0;
        double real = 0;
        std::string_view text;
    };
    std::unique_ptr<Statement> prepare(int rows) const;
    void check(int code) const;
    // Binds the values held and runs the statement made for their number of rows.
    void run(Statement &statement);

    SQLite::Database &m_db;
    std::string m_insertInto;
    int m_columns;
    int m_rowsPerStatement;
    std::unique_ptr<Statement> m_full;
    std::vector<Value> m_values; // of the rows not yet inserted
};

} // namespace tallymere
