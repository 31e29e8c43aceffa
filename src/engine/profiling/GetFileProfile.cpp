#include "profiling/GetFileProfile.h"

#include <SQLiteCpp/Statement.h>

namespace {
// "&", "<" and ">" of a column written as character references, in SQL.
QString escaped(const QString &column)
{
    return QStringLiteral("replace(replace(replace(%1, '&', '&amp;'), '<', '&lt;'), '>', '&gt;')").arg(column);
}
} // namespace

QString GetFileProfile::get_select_sql()
{
    return QStringLiteral("SELECT c.pre_tag || ") + escaped(QStringLiteral("p.token"))
        + QStringLiteral(" || c.post_tag || ") + escaped(QStringLiteral("p.token_ws"))
        + QStringLiteral(" AS entry FROM profile AS p JOIN level_colors AS c ON c.level = p.level"
                         " WHERE p.file_id = ? ORDER BY p.file_offset");
}

Result<Rows> GetFileProfile::tagged_text(StoreConnection &connection, const FileId &fileId)
{
    try {
        SQLite::Statement query(connection.db(), get_select_sql().toStdString());
        StoreConnection::bind(query, 1, fileId);
        const QString key = QStringLiteral("entry");
        Rows rows;
        while (query.executeStep()) {
            const SQLite::Column column = query.getColumn(0);
            Row row;
            row.insert(key, QString::fromUtf8(column.getText(), column.getBytes()));
            rows.append(std::move(row));
        }
        return rows;
    } catch (const std::exception &e) {
        return Result<Rows>::failure(storeErrorText(e));
    }
}
