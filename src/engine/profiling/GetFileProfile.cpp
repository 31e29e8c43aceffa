#include "profiling/GetFileProfile.h"

#include <SQLiteCpp/Statement.h>

namespace
{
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

Result<TaggedText> GetFileProfile::tagged_text(StoreConnection &connection, const FileId &fileId)
{
    try {
        SQLite::Statement query(connection.db(), get_select_sql().toStdString());
        StoreConnection::bind(query, 1, fileId);
        TaggedText rows;
        while (query.executeStep()) {
            const SQLite::Column column = query.getColumn(0);
            rows.append(TaggedTextRow { QString::fromUtf8(column.getText(), column.getBytes()) });
        }
        return rows;
    } catch (const std::exception &e) {
        return Result<TaggedText>::failure(storeErrorText(e));
    }
}
