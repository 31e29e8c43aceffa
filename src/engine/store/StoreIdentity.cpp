/*
 * Decides whether an opened SQLite database may serve as a store, and marks it as one. claim reads
 * the header's application_id: the program's own id passes at once, and any other non-zero id is
 * refused. An unmarked database is read from sqlite_master, and it is accepted and stamped only
 * when it holds nothing but tables whose names and columns fit the base, statistics and scratch
 * sets below. isOwnTableSet checks full column lists for base tables, only the first column of
 * statistics tables, and no columns of scratch tables.
 */
#include "store/StoreIdentity.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QHash>

namespace tallymere
{

namespace
{
// The base tables with their columns, in order.
const QHash<QString, QStringList> &baseTables()
{
    static const QHash<QString, QStringList> tables {
        { QStringLiteral("file_ids"),
            { QStringLiteral("file_id"), QStringLiteral("file_name"), QStringLiteral("file_path") } },
        { QStringLiteral("level_lists"),
            { QStringLiteral("type"), QStringLiteral("pos"), QStringLiteral("headword"), QStringLiteral("list_id"),
                QStringLiteral("list_name"), QStringLiteral("list_path") } },
        { QStringLiteral("level_colors"),
            { QStringLiteral("level"), QStringLiteral("pre_tag"), QStringLiteral("post_tag") } },
        { QStringLiteral("profile"),
            { QStringLiteral("token"), QStringLiteral("token_lc"), QStringLiteral("pos"), QStringLiteral("headword"),
                QStringLiteral("file_id"), QStringLiteral("file_offset"), QStringLiteral("level"),
                QStringLiteral("token_ws") } },
    };
    return tables;
}

// The statistics tables (their columns depend on the texts; each starts with
// row_id) and the scratch tables of the frequency tables.
const QStringList &statisticsTables()
{
    static const QStringList tables { QStringLiteral("stats_input_files"), QStringLiteral("stats_level_lists"),
        QStringLiteral("stats_coverage"), QStringLiteral("stats_range"), QStringLiteral("stats_types"),
        QStringLiteral("stats_headwords") };
    return tables;
}

const QStringList &scratchTables()
{
    static const QStringList tables { QStringLiteral("temp_token_counts"), QStringLiteral("temp_headword_counts") };
    return tables;
}

QString described(const QStringList &tables)
{
    constexpr qsizetype kShown = 5;
    QStringList shown = tables.mid(0, kShown);
    QString text = shown.join(QStringLiteral(", "));
    // With 7 tables, the first five are joined and " and 2 more" is appended; five or fewer are
    // listed in full.
    if (tables.size() > kShown)
        text += QStringLiteral(" and %1 more").arg(tables.size() - kShown);
    return text;
}
} // namespace

bool StoreIdentity::isOwnTableSet(const QStringList &tables, const QList<QStringList> &columns)
{
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString &table = tables.at(i);
        // value(i) gives an empty list when columns is shorter than tables, so such a base or
        // statistics table fails its check.
        const QStringList &names = columns.value(i);
        if (const auto base = baseTables().constFind(table); base != baseTables().cend()) {
            if (names != base.value())
                return false;
        } else if (statisticsTables().contains(table)) {
            if (names.value(0) != QLatin1String("row_id"))
                return false;
        } else if (!scratchTables().contains(table)) {
            return false;
        }
    }
    return true;
}

Status StoreIdentity::claim(SQLite::Database &db, const QString &path)
{
    try {
        const std::int32_t mark = db.execAndGet("PRAGMA application_id").getInt();
        if (mark == kApplicationId)
            return {};
        // Every object of the schema but SQLite's own.
        QStringList tables;
        QStringList others;
        // The underscore is escaped so that only names beginning with the literal "sqlite_" are
        // left out; unescaped, it would match any single character.
        SQLite::Statement schema(db,
            "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "ORDER BY rowid");
        while (schema.executeStep()) {
            const QString type = QString::fromUtf8(schema.getColumn(0).getText());
            const QString name = QString::fromUtf8(schema.getColumn(1).getText());
            (type == QLatin1String("table") ? tables : others).append(name);
        }
        const QString file = QDir::toNativeSeparators(path);
        // The mark is printed as unsigned hexadecimal, so a negative stored id shows as its 32-bit
        // pattern.
        if (mark != 0) {
            return Status::failure(
                QStringLiteral("The file %1 is not a store of this program: it is an SQLite database marked as "
                               "another program's (application id 0x%2)%3. It was left unchanged; give another "
                               "file for the store.")
                    .arg(file, QString::number(static_cast<std::uint32_t>(mark), 16).toUpper(),
                        tables.isEmpty() ? QString() : QStringLiteral(", with the tables ") + described(tables)));
        }
        // Any index, view or trigger counts as foreign, so a database with such objects is
        // refused, and is named by those objects when it has no tables.
        bool own = others.isEmpty();
        if (own && !tables.isEmpty()) {
            QList<QStringList> columns;
            for (const QString &table : std::as_const(tables)) {
                QStringList names;
                SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?)");
                info.bind(1, table.toStdString());
                while (info.executeStep())
                    names.append(QString::fromUtf8(info.getColumn(0).getText()));
                columns.append(names);
            }
            own = isOwnTableSet(tables, columns);
        }
        if (!own) {
            return Status::failure(
                QStringLiteral("The file %1 is not a store of this program: it is an SQLite database of another "
                               "program, with the tables %2. It was left unchanged; give another file for the store.")
                    .arg(file, described(tables.isEmpty() ? others : tables)));
        }
        // The mark is written only after every check passes, so a refused file stays unchanged and
        // the next open of an accepted one returns at the first check.
        db.exec("PRAGMA application_id = " + std::to_string(kApplicationId));
        return {};
    } catch (const std::exception &e) {
        return Status::failure(QString::fromUtf8(e.what()));
    }
}

} // namespace tallymere
