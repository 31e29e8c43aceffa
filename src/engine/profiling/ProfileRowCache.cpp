#include "profiling/ProfileRowCache.h"

#include <SQLiteCpp/Statement.h>

namespace tallymere
{

namespace
{
std::int64_t pragmaValue(SQLite::Database &db, const char *pragma)
{
    SQLite::Statement query(db, pragma);
    query.executeStep();
    return query.getColumn(0).getInt64();
}
} // namespace

ProfileRowCache::ProfileRowCache(StoreConnection &connection)
    : m_connection(connection)
{
}

ProfileRowCache::~ProfileRowCache() = default;

std::shared_ptr<const TaggingTables> ProfileRowCache::sharedTables(const std::function<bool(TaggingTables &)> &read)
{
    // data_version changes with what other connections commit, schema_version
    // with any change of a table's definition (profile recreated with another
    // default level); this connection writes no list or colour while a batch runs.
    SQLite::Database &db = m_connection.db();
    const std::int64_t dataVersion = pragmaValue(db, "PRAGMA data_version");
    const std::int64_t schemaVersion = pragmaValue(db, "PRAGMA schema_version");
    if (!m_tablesRead || dataVersion != m_dataVersion || schemaVersion != m_schemaVersion) {
        auto tables = std::make_shared<TaggingTables>();
        if (read(*tables))
            m_tables = std::move(tables);
        else
            m_tables.reset();
        m_tablesRead = true;
        m_dataVersion = dataVersion;
        m_schemaVersion = schemaVersion;
    }
    return m_tables;
}

RawStatement &ProfileRowCache::statement(int rows, const std::function<std::string(int)> &sql)
{
    std::unique_ptr<RawStatement> &kept = m_statements[rows];
    if (!kept)
        kept = std::make_unique<RawStatement>(m_connection.db().getHandle(), sql(rows).c_str());
    return *kept;
}

} // namespace tallymere
