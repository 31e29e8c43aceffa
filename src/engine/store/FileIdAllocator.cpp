/*
 * Gives each path a non-negative 64-bit id that stays the same for the rest of the process, except
 * the inline path, whose id is its own text. One process-wide registry guarded by a single mutex
 * maps paths to ids and ids to paths. idFor looks a path up first, and otherwise starts from
 * hashOf and probes past ids already taken. reserve writes straight into the same two maps, and
 * registeredFileName trims a path to its last component without its last extension.
 */
#include "store/FileIdAllocator.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace tallymere
{

namespace
{
struct Registry {
    QMutex mutex;
    QHash<QString, qint64> byPath;
    QHash<qint64, QString> byId;
};

Registry &registry()
{
    // Built on the first call; C++ initialises a function-local static only once, even when
    // threads race to it.
    static Registry instance;
    return instance;
}
} // namespace

qint64 FileIdAllocator::hashOf(const QString &path)
{
    // FNV-1a over the UTF-8 bytes, kept non-negative so that ids read well.
    const QByteArray bytes = path.toUtf8();
    quint64 hash = 1469598103934665603ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return static_cast<qint64>(hash & 0x7fffffffffffffffULL);
}

FileId FileIdAllocator::idFor(const QString &path)
{
    if (path == inlinePath())
        return QVariant(inlinePath());

    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto known = r.byPath.constFind(path);
    if (known != r.byPath.constEnd())
        return QVariant(*known);

    qint64 id = hashOf(path);
    // Linear probing: an id already held by another path moves on by one, and the mask wraps the
    // largest non-negative value round to 0.
    while (r.byId.contains(id))
        id = (id + 1) & 0x7fffffffffffffffLL;
    r.byPath.insert(path, id);
    r.byId.insert(id, path);
    return QVariant(id);
}

void FileIdAllocator::reserve(qint64 id, const QString &path)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.byPath.insert(path, id);
    r.byId.insert(id, path);
}

QString registeredFileName(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    // Leading dots belong to the name, as in ".profile".
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char('.'))
        ++start;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For ".profile", start is 1 and dot is 0, so the whole name is kept; for "a.tar.gz", dot is 5
    // and the result is "a.tar".
    if (dot > start)
        return name.left(dot);
    return name;
}

} // namespace tallymere
