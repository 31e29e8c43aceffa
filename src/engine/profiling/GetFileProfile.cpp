/*
 * Runs the tagged-text query for one file and builds a TaggedText from its rows. The plain text is
 * each row's token followed by its token_ws, and each entry records where its token starts and how
 * long it is. Tag pairs are stored once and referenced by index.
 */
#include "profiling/GetFileProfile.h"

#include <QHash>

#include <SQLiteCpp/Statement.h>

#include <utility>

namespace tallymere
{

QString GetFileProfile::get_select_sql()
{
    // The inner JOIN leaves out profile rows whose level has no level_colors row, and ORDER BY
    // file_offset keeps the text in file order.
    return QStringLiteral("SELECT c.pre_tag AS pre_tag, c.post_tag AS post_tag, p.level AS level, p.token AS token,"
                          " p.token_ws AS token_ws FROM profile AS p JOIN level_colors AS c ON c.level = p.level"
                          " WHERE p.file_id = ? ORDER BY p.file_offset");
}

Result<TaggedText> GetFileProfile::tagged_text(StoreConnection &connection, const FileId &fileId)
{
    try {
        SQLite::Statement query(connection.db(), get_select_sql().toStdString());
        StoreConnection::bind(query, 1, fileId);
        TaggedText tagged;
        // The plain text is gathered from the rows' pieces as they come.
        const auto utf8
            = [](const SQLite::Column &column) { return QString::fromUtf8(column.getText(), column.getBytes()); };
        // The rows share one copy of each pair of tags.
        QHash<std::pair<QString, QString>, qint32> tagIndex;
        while (query.executeStep()) {
            TaggedTextRow row;
            std::pair<QString, QString> pair { utf8(query.getColumn(0)), utf8(query.getColumn(1)) };
            // Rows reuse the index of a pair already seen. For example, three rows sharing one
            // pair and a fourth with another give two tags, indexed 0, 0, 0, 1.
            auto known = tagIndex.constFind(pair);
            if (known == tagIndex.constEnd()) {
                known = tagIndex.insert(pair, static_cast<qint32>(tagged.tags.size()));
                tagged.tags.append(TaggedTextTags { pair.first, pair.second });
            }
            row.tags = *known;
            row.level = query.getColumn(2).getInt();
            const QString token = utf8(query.getColumn(3));
            // Stops before the length is narrowed to the qint32 of token_length.
            if (token.size() > TaggedText::maxTokenLength)
                return Result<TaggedText>::failure(
                    QStringLiteral("A token of more than 2147483647 characters cannot be shown in the tagged text."));
            // begin is the token's start in the text built so far. Rows "the" with " " and then
            // "cat" with "" give begin 0 and 4.
            row.begin = tagged.text.size();
            row.token_length = static_cast<qint32>(token.size());
            tagged.text += token;
            tagged.text += utf8(query.getColumn(4));
            tagged.rows.append(std::move(row));
        }
        // Frees the spare capacity left by growing the text row by row.
        tagged.text.squeeze();
        return tagged;
    } catch (const std::exception &e) {
        // A store exception gives a failure carrying the store's message, never a partial text.
        return Result<TaggedText>::failure(storeErrorText(e));
    }
}

} // namespace tallymere
