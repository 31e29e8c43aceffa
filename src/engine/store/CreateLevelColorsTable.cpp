/*
 * Builds level_colors, which gives each level an HTML span opening tag and closing tag. start()
 * drops and recreates the table and fills it from Settings::level_color_pairs in one transaction,
 * framed by beginOperation and endOperation. create_table and add_values_to_db each do one half in
 * a transaction of their own. A store exception becomes a failed Status carrying storeErrorText.
 */
#include "store/CreateLevelColorsTable.h"

#include "config/Settings.h"
#include "core/RebuildCounter.h"
#include "store/OutOfListLevel.h"

#include <SQLiteCpp/Transaction.h>

namespace tallymere
{

CreateLevelColorsTable::CreateLevelColorsTable(StoreConnection &connection, QObject *parent)
    : Notifier(parent)
    , m_connection(connection)
{
}

QString CreateLevelColorsTable::openingTag(const QString &colour)
{
    // Example: colour "#ff0000" gives <span style="color:#ff0000">.
    return QStringLiteral("<span style=\"color:") + colour + QStringLiteral("\">");
}

void CreateLevelColorsTable::createTable()
{
    // The drop comes first, so earlier rows never survive a rebuild.
    m_connection.db().exec("DROP TABLE IF EXISTS level_colors");
    m_connection.db().exec(
        "CREATE TABLE level_colors (level INTEGER NOT NULL, pre_tag TEXT NOT NULL, post_tag TEXT NOT NULL)");
}

void CreateLevelColorsTable::insertPairs(const LevelColorPairs &pairs)
{
    SQLite::Statement insert(m_connection.db(), "INSERT INTO level_colors (level, pre_tag, post_tag) VALUES (?, ?, ?)");
    auto add = [&insert](int level, const QString &pre, const QString &post) {
        // One prepared statement serves every row; it is reset before each new set of bindings.
        insert.reset();
        insert.bind(1, level);
        insert.bind(2, pre.toStdString());
        insert.bind(3, post.toStdString());
        insert.exec();
    };
    for (const auto &[level, colour] : pairs)
        add(level, openingTag(colour), closingTag());
    // Every call ends with a row for level -1 with empty tags, even when pairs is empty.
    add(-1, QString(), QString());
}

Status CreateLevelColorsTable::start()
{
    beginOperation();
    RebuildCounter::add(RebuildCounter::Rebuild::LevelColors);
    Status status;
    try {
        // A transaction that is not committed is rolled back when it is destroyed, so a failure
        // leaves the earlier table in place.
        SQLite::Transaction transaction(m_connection.db());
        createTable();
        insertPairs(Settings::level_color_pairs);
        transaction.commit();
    } catch (const std::exception &e) {
        status = Status::failure(storeErrorText(e));
    }
    endOperation();
    return status;
}

Status CreateLevelColorsTable::create_table()
{
    try {
        SQLite::Transaction transaction(m_connection.db());
        createTable();
        transaction.commit();
    } catch (const std::exception &e) {
        return Status::failure(storeErrorText(e));
    }
    return {};
}

Status CreateLevelColorsTable::add_values_to_db(const LevelColorPairs &pairs)
{
    try {
        SQLite::Transaction transaction(m_connection.db());
        insertPairs(pairs);
        transaction.commit();
    } catch (const std::exception &e) {
        return Status::failure(storeErrorText(e));
    }
    return {};
}

Result<std::optional<int>> CreateLevelColorsTable::get_out_list_id()
{
    return OutOfListLevel::read(m_connection);
}

} // namespace tallymere
