// The list of recent settings files on arbitrary bytes in its file: what it
// gives is at most the list's limit of distinct absolute paths, and a list it
// cannot read says why.

#include "settings/RecentSettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recent.conf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const tallymere::Result<QStringList> listed = tallymere::RecentSettingsFiles(path).read();
    if (!listed.ok()) {
        if (listed.error().isEmpty())
            std::abort();
        return 0;
    }
    if (listed->size() > tallymere::RecentSettingsFiles::kLimit)
        std::abort();
    QSet<QString> seen;
    for (const QString &entry : listed.value()) {
        if (entry.isEmpty() || QDir::isRelativePath(entry) || seen.contains(entry))
            std::abort();
        seen.insert(entry);
    }
    return 0;
}
