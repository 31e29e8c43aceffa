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
        + QStringLiteral(" AS entry, p.level AS level, p.token AS token, p.token_ws AS token_ws"
                         " FROM profile AS p JOIN level_colors AS c ON c.level = p.level"
                         " WHERE p.file_id = ? ORDER BY p.file_offset");
}

Result<TaggedText> GetFileProfile::tagged_text(StoreConnection &connection, const FileId &fileId)
{
    try {
        SQLite::Statement query(connection.db(), get_select_sql().toStdString());
        StoreConnection::bind(query, 1, fileId);
        TaggedText rows;
        // The plain text of the rows is gathered as they come and shared by all
        // of them once complete.
        QString text;
        const auto utf8
            = [](const SQLite::Column &column) { return QString::fromUtf8(column.getText(), column.getBytes()); };
        while (query.executeStep()) {
            TaggedTextRow row;
            row.entry = utf8(query.getColumn(0));
            row.level = query.getColumn(1).getInt();
            const QString token = utf8(query.getColumn(2));
            row.begin = text.size();
            row.token_length = static_cast<qint32>(token.size());
            text += token;
            text += utf8(query.getColumn(3));
            row.end = text.size();
            rows.append(std::move(row));
        }
        text.squeeze();
        for (TaggedTextRow &row : rows)
            row.text = text;
        return rows;
    } catch (const std::exception &e) {
        return Result<TaggedText>::failure(storeErrorText(e));
    }
}
