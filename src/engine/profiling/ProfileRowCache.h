#pragma once

#include "profiling/RawStatement.h"
#include "profiling/RowTagger.h"
#include "store/StoreConnection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace tallymere
{

// What the in-memory route of ProfileRowWriter reads and prepares for every
// text, kept from one text to the next of a batch on one connection: the
// tagging tables, read again only once the store's data (written by another
// connection) or its schema has changed since they were read, and the insert
// statements of each batch size. A batch of many short texts would otherwise
// spend most of its time reading the level lists and preparing statements.
class ProfileRowCache
{
public:
    explicit ProfileRowCache(StoreConnection &connection);
    ~ProfileRowCache();
    ProfileRowCache(const ProfileRowCache &) = delete;
    ProfileRowCache &operator=(const ProfileRowCache &) = delete;

    // The tagging tables as the store holds them now, or null when they are in
    // a state the in-memory route does not reproduce; read reads them (true
    // when it could) and is called only when the store has changed since the
    // last call. Runs inside the caller's transaction.
    const TaggingTables *tables(const std::function<bool(TaggingTables &)> &read) { return sharedTables(read).get(); }
    // The same, to be read on other threads while they are in use: once the
    // store has changed, the tables read again are a new object, so that one
    // kept from before never compares equal to them.
    std::shared_ptr<const TaggingTables> sharedTables(const std::function<bool(TaggingTables &)> &read);

    // The insert statement of rows rows, made by sql on first use.
    RawStatement &statement(int rows, const std::function<std::string(int)> &sql);

private:
    StoreConnection &m_connection;
    std::shared_ptr<const TaggingTables> m_tables;
    bool m_tablesRead = false;
    std::int64_t m_dataVersion = -1;
    std::int64_t m_schemaVersion = -1;
    std::map<int, std::unique_ptr<RawStatement>> m_statements;
};

} // namespace tallymere
