#include "statistics/FrequencyTableBuilder.h"

#include "store/FileHashTableManager.h"

#include <string>

namespace {
std::string text(const QString &value)
{
    return value.toStdString();
}
} // namespace

FrequencyTableBuilder::FrequencyTableBuilder(StoreConnection &connection, const Shape &shape, QObject *parent)
    : StatsBuilder(connection, parent), m_shape(shape)
{
}

QString FrequencyTableBuilder::frequencyColumn(int k)
{
    return QStringLiteral("file_%1_freq").arg(k);
}

Status FrequencyTableBuilder::startBuild()
{
    beginOperation();
    Status created = createTable();
    Status populated = populateTable();
    emitTimeTaken();
    return created.ok() ? populated : created;
}

Status FrequencyTableBuilder::createTable()
{
    return step([this](SQLite::Database &db) {
        FileHashTableManager registry(m_connection);
        const auto files = registry.get_file_file_id_pairs();
        if (!files.ok())
            throw std::runtime_error(text(files.error()));
        std::string create = std::string("CREATE TABLE ") + m_shape.table + " (row_id INTEGER PRIMARY KEY, "
            + m_shape.fixedColumns;
        for (int k = 1; k <= files->size(); ++k)
            create += ", " + text(frequencyColumn(k)) + " DEFAULT 0";
        create += ")";
        db.exec(std::string("DROP TABLE IF EXISTS ") + m_shape.table);
        db.exec(create);
    });
}

Status FrequencyTableBuilder::populateTable()
{
    Status first;
    auto keep = [&first](Status status) {
        if (first.ok() && !status.ok())
            first = status;
    };
    keep(step([this](SQLite::Database &db) {
        db.exec(std::string("DROP TABLE IF EXISTS ") + m_shape.scratch);
        db.exec(std::string("CREATE TABLE ") + m_shape.scratch + " (" + m_shape.scratchColumns + ")");
    }));
    keep(step([this](SQLite::Database &db) { db.exec(m_shape.fillScratch); }));
    keep(step([this](SQLite::Database &db) { db.exec(m_shape.fillTable); }));

    FileHashTableManager registry(m_connection);
    const auto files = registry.get_file_file_id_pairs();
    if (!files.ok()) {
        keep(step([&files](SQLite::Database &) { throw std::runtime_error(text(files.error())); }));
        return first;
    }
    for (int k = 1; k <= files->size(); ++k) {
        const QVariant fileId = files->at(k - 1).value(QStringLiteral("file_id"));
        keep(step([&](SQLite::Database &db) {
            // The id travels as a bound value, never in the statement's text.
            SQLite::Statement update(db, std::string("UPDATE ") + m_shape.table + " SET " + text(frequencyColumn(k))
                                             + " = s.file_count FROM " + m_shape.scratch + " s WHERE s."
                                             + m_shape.scratchItem + " = " + m_shape.table + "." + m_shape.tableItem
                                             + " AND s.file_id = ?");
            StoreConnection::bind(update, 1, fileId);
            update.exec();
        }));
    }
    return first;
}
