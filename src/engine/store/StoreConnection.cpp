/*
 * Wraps one SQLiteCpp database handle in calls that take and return Qt values and report failures
 * as Result or Status instead of exceptions. open creates the file when absent, sets the busy
 * time-out, and lets StoreIdentity refuse a foreign database before any write; only then does it
 * set the journal and synchronous modes, which makeTemporary may loosen later. rows, exec and
 * scalar share bind for parameters and columnValue for results, so types cross in both directions
 * by one mapping. Each catches std::exception and turns its message into the error text.
 */
#include "store/StoreConnection.h"

#include "store/StoreIdentity.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QFile>

namespace tallymere
{

QString storeErrorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

bool isStoreFullError(const QString &error)
{
    // Matches only messages that carry SQLite's own text for SQLITE_FULL word for word.
    return error.contains(QLatin1String(sqlite3_errstr(SQLITE_FULL)));
}

StoreConnection::StoreConnection(std::unique_ptr<SQLite::Database> db, QString path)
    : m_db(std::move(db))
    , m_path(std::move(path))
{
}

QString StoreConnection::journalModeStatement(Platform platform)
{
    return platform == Platform::Windows ? QStringLiteral("PRAGMA journal_mode=WAL")
                                         : QStringLiteral("PRAGMA journal_mode=DELETE");
}

Result<std::unique_ptr<StoreConnection>> StoreConnection::open(const QString &path, Platform platform)
{
    try {
        // A connection serves one thread at a time (each worker opens its own),
        // so it goes without the library's per-call lock: a profile makes
        // millions of calls.
        auto db = std::make_unique<SQLite::Database>(
            QFile::encodeName(path).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
        // Another connection's lock is waited on for up to kBusyTimeoutMs before a call fails as
        // busy.
        db->setBusyTimeout(kBusyTimeoutMs);
        // Before anything is written: another program's database is refused as it is.
        if (const Status claimed = StoreIdentity::claim(*db, path); !claimed.ok())
            return Result<std::unique_ptr<StoreConnection>>::failure(claimed.error());
        // journal_mode answers with a row; run it as a query.
        SQLite::Statement journal(*db, journalModeStatement(platform).toStdString());
        while (journal.executeStep()) { }
        db->exec("PRAGMA synchronous=NORMAL");
        // Built with new, not make_unique, because the constructor is private.
        return std::unique_ptr<StoreConnection>(new StoreConnection(std::move(db), path));
    } catch (const std::exception &e) {
        return Result<std::unique_ptr<StoreConnection>>::failure(storeErrorText(e));
    }
}

Status StoreConnection::makeTemporary()
{
    try {
        SQLite::Statement journal(*m_db, "PRAGMA journal_mode=MEMORY");
        while (journal.executeStep()) { }
        m_db->exec("PRAGMA synchronous=OFF");
        return {};
    } catch (const std::exception &e) {
        return Status::failure(storeErrorText(e));
    }
}

void StoreConnection::bind(SQLite::Statement &statement, int index, const QVariant &value)
{
    // A null QVariant binds SQL NULL whatever its type.
    if (value.isNull()) {
        statement.bind(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        break;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Unsigned values above the int64 maximum become negative through the cast, since SQLite
        // holds only signed 64-bit integers.
        statement.bind(index, static_cast<int64_t>(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bind(index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
        break;
    }
    // Any type not listed above, QString among them, binds as UTF-8 text through toString; a type
    // with no string conversion binds an empty string.
    default:
        statement.bind(index, value.toString().toStdString());
        break;
    }
}

QVariant StoreConnection::columnValue(const SQLite::Column &column)
{
    switch (column.getType()) {
    case SQLITE_INTEGER:
        // Every integer comes back as qint64, whatever type it was bound as, so callers convert
        // with toInt and the like.
        return QVariant(static_cast<qint64>(column.getInt64()));
    case SQLITE_FLOAT:
        return QVariant(column.getDouble());
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(column.getText(), column.getBytes()));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(column.getBlob()), column.getBytes()));
    default:
        // SQLITE_NULL gives an invalid QVariant, as does any unlisted type.
        return QVariant();
    }
}

Row StoreConnection::rowOf(SQLite::Statement &statement)
{
    Row row;
    const int count = statement.getColumnCount();
    for (int i = 0; i < count; ++i)
        row.insert(QString::fromUtf8(statement.getColumnName(i)), columnValue(statement.getColumn(i)));
    return row;
}

Result<Rows> StoreConnection::rows(const QString &sql, const QVariantList &binds)
{
    try {
        SQLite::Statement statement(*m_db, sql.toStdString());
        // SQLite numbers parameters from 1.
        for (int i = 0; i < binds.size(); ++i)
            bind(statement, i + 1, binds.at(i));
        Rows result;
        while (statement.executeStep())
            result.append(rowOf(statement));
        return result;
    } catch (const std::exception &e) {
        return Result<Rows>::failure(storeErrorText(e));
    }
}

Status StoreConnection::exec(const QString &sql, const QVariantList &binds)
{
    try {
        if (binds.isEmpty()) {
            // Without binds, the text goes through the library's exec, which runs several
            // semicolon-separated statements; with binds, only the first statement is prepared and
            // run.
            m_db->exec(sql.toStdString());
        } else {
            SQLite::Statement statement(*m_db, sql.toStdString());
            for (int i = 0; i < binds.size(); ++i)
                bind(statement, i + 1, binds.at(i));
            while (statement.executeStep()) { }
        }
        return {};
    } catch (const std::exception &e) {
        return Status::failure(storeErrorText(e));
    }
}

Result<QVariant> StoreConnection::scalar(const QString &sql, const QVariantList &binds)
{
    try {
        SQLite::Statement statement(*m_db, sql.toStdString());
        for (int i = 0; i < binds.size(); ++i)
            bind(statement, i + 1, binds.at(i));
        // Only the first step is taken; any later rows are not read.
        if (statement.executeStep())
            return columnValue(statement.getColumn(0));
        return QVariant();
    } catch (const std::exception &e) {
        return Result<QVariant>::failure(storeErrorText(e));
    }
}

} // namespace tallymere
