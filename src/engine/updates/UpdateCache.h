#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tallymere
{

// The last manifest fetched, kept as "update_cache.json" in a cache folder and
// trusted for one hour by checks of the same kind (release or beta).
class UpdateCache
{
public:
    explicit UpdateCache(QString folder);

    QString file_path() const;
    // The cached manifest, when one saved by a check of the same kind lies at
    // most an hour before now; any unreadable file or date gives none.
    std::optional<QJsonObject> read(bool checkBeta, const QDateTime &now) const;
    // Saves the manifest as received, creating the folder when missing; the error text on failure.
    Status write(const QJsonObject &manifest, bool checkBeta, const QDateTime &now) const;
    // Deletes the file; a file-system error is ignored.
    void clear() const;

private:
    QString m_folder;
};

} // namespace tallymere
