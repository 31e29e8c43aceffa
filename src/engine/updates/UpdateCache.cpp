/*
 * Stores the last fetched manifest in a JSON file inside the cache folder and reads it back only
 * while it is fresh. write wraps the manifest with its save time and beta flag. read checks the
 * file's size, date, age and flag before returning the inner data, and clear removes the file.
 */
#include "updates/UpdateCache.h"

#include "core/FileSaving.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace tallymere
{

namespace
{
constexpr qint64 kValidSeconds = 60 * 60;
// Files over 4 MiB are ignored rather than read.
constexpr qint64 kMaxCacheBytes = 4 * 1024 * 1024;

// The indented JSON text with an indent of two spaces instead of four.
QByteArray indentByTwo(const QByteArray &fourSpaced)
{
    QByteArray out;
    out.reserve(fourSpaced.size());
    for (const QByteArray &line : fourSpaced.split('\n')) {
        qsizetype spaces = 0;
        while (spaces < line.size() && line.at(spaces) == ' ')
            ++spaces;
        // Drops half the leading spaces of each line, so 8 spaces become 4; the final chop removes
        // the one extra newline appended after the last split piece, so line breaks stay as in the
        // input.
        out.append(line.mid(spaces / 2));
        out.append('\n');
    }
    out.chop(1);
    return out;
}
} // namespace

UpdateCache::UpdateCache(QString folder)
    : m_folder(std::move(folder))
{
}

QString UpdateCache::file_path() const
{
    return m_folder + QStringLiteral("/update_cache.json");
}

std::optional<QJsonObject> UpdateCache::read(bool checkBeta, const QDateTime &now) const
{
    QFile file(file_path());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCacheBytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject entry = document.object();
    const QDateTime cachedAt = QDateTime::fromString(entry.value(QLatin1String("cached_at")).toString(), Qt::ISODate);
    if (!cachedAt.isValid())
        return std::nullopt;
    // Saved at 10:00 and read at 10:59 gives 3540 seconds, and the entry is used; read at 11:01
    // gives 3660, which exceeds 3600, and it is not.
    const qint64 age = cachedAt.secsTo(now);
    // A date in the future (a clock set back) is no proof of freshness.
    if (age < 0 || age > kValidSeconds)
        return std::nullopt;
    // A missing flag reads as false, so such an entry serves only release checks.
    if (entry.value(QLatin1String("is_beta_check")).toBool(false) != checkBeta)
        return std::nullopt;
    const QJsonValue data = entry.value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    return data.toObject();
}

Status UpdateCache::write(const QJsonObject &manifest, bool checkBeta, const QDateTime &now) const
{
    if (!QDir().mkpath(m_folder))
        return Status::failure(QStringLiteral("the folder %1 could not be created").arg(m_folder));
    QJsonObject entry;
    entry.insert(QLatin1String("cached_at"), now.toString(Qt::ISODate));
    entry.insert(QLatin1String("is_beta_check"), checkBeta);
    entry.insert(QLatin1String("data"), manifest);

    return saveFile(file_path(), indentByTwo(QJsonDocument(entry).toJson(QJsonDocument::Indented)));
}

void UpdateCache::clear() const
{
    QFile::remove(file_path());
}

} // namespace tallymere
