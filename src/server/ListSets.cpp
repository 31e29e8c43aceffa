/*
 * Builds the level sets the server profiles against and gives each request its own copy of a set's
 * base tables. ListSets::build, under settingsLock, puts each built-in set's lists, and optionally
 * the lists of a settings file, into the process-wide Settings. ListSet::build then turns them
 * into API levels and a store rebuilt in memory and serialised to bytes. openStore later loads
 * those bytes into a fresh in-memory store on each call, so a request's changes never reach the
 * shared image. Settings are reset before each build and after the last one.
 */
#include "ListSets.h"

#include "config/InBuiltLists.h"
#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "profiling/LevelColorScheme.h"
#include "settings/LoadSettings.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <sqlite3.h>

#include <cstring>

namespace tallymere
{

namespace
{
QString hexColor(const QString &color)
{
    // QColor::name gives the "#rrggbb" form that the API levels carry.
    return QColor(color).name();
}

QString storeErrorMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}
} // namespace

int ListSet::apiLevel(int storeLevel) const
{
    // With three lists, store levels 0 to 2 give 1 to 3, store level 3 gives 5 (Ignored), and any
    // other level gives 4 (Non-List).
    if (storeLevel >= 0 && storeLevel < listCount)
        return storeLevel + 1;
    if (storeLevel == listCount)
        return listCount + 2;
    return nonListLevel();
}

QJsonArray ListSet::levelsJson() const
{
    QJsonArray array;
    for (const ApiLevel &level : levels) {
        array.append(QJsonObject { { QStringLiteral("level"), level.level }, { QStringLiteral("label"), level.label },
            { QStringLiteral("color"), level.color } });
    }
    return array;
}

Result<std::unique_ptr<StoreConnection>> ListSet::openStore() const
{
    auto opened = StoreConnection::open(QStringLiteral(":memory:"));
    if (!opened.ok())
        return opened;
    sqlite3 *db = opened.value()->db().getHandle();
    const auto size = static_cast<sqlite3_int64>(image.size());
    // FREEONCLOSE hands the buffer to SQLite, so it must come from sqlite3_malloc64. RESIZEABLE
    // lets the store grow as the request writes to it.
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!copy)
        return Result<std::unique_ptr<StoreConnection>>::failure(QStringLiteral("out of memory"));
    // The shared image stays untouched, and each store works on its own copy.
    std::memcpy(copy, image.constData(), static_cast<size_t>(size));
    if (sqlite3_deserialize(
            db, "main", copy, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
        != SQLITE_OK)
        return Result<std::unique_ptr<StoreConnection>>::failure(storeErrorMessage(db));
    // opened now holds the deserialised tables under "main".
    return opened;
}

Result<ListSet> ListSet::build(const QString &name, const QString &label, const QStringList &listPaths,
    const QStringList &listLabels, bool keepIgnoreLists)
{
    ListSet set;
    set.name = name;
    set.label = label;
    set.listCount = static_cast<int>(listPaths.size());
    set.tokenDefinition = Settings::TOKEN_DEFINITION;
    set.ignoreCase = Settings::IGNORE_CASE;
    const QStringList colors = LevelColorScheme::listColors(listPaths);
    // API levels 1 to n take the list labels and colours by position; a missing label becomes an
    // empty string.
    for (int i = 0; i < set.listCount; ++i)
        set.levels.append({ i + 1, listLabels.value(i), hexColor(colors.value(i)) });
    // Non-List is n + 1 and Ignored is n + 2, matching apiLevel.
    set.levels.append({ set.nonListLevel(), QStringLiteral("Non-List"), hexColor(LevelColorScheme::nonListColor()) });
    set.levels.append({ set.listCount + 2, QStringLiteral("Ignored"), hexColor(LevelColorScheme::ignoredColor()) });

    // The process-wide Settings are changed here before the rebuild below, which is why the caller
    // must hold settingsLock.
    Settings::LEVEL_LISTS = listPaths;
    Settings::TARGET_FILES_PATHS.clear();
    // Built-in sets drop the ignore lists and the master list, while the settings-file set keeps
    // them.
    if (!keepIgnoreLists) {
        Settings::IGNORE_LIST_PATH.clear();
        Settings::MASTER_LIST.clear();
        Settings::IGNORE_LIST_EXTRAS.clear();
    }
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(colors, true, QStringLiteral("black"));

    auto opened = StoreConnection::open(QStringLiteral(":memory:"));
    if (!opened.ok())
        return Result<ListSet>::failure(opened.error());
    StoreConnection &store = *opened.value();
    const BaseTablesReport report = BaseTables::rebuild_all(store);
    if (!report.ok())
        return Result<ListSet>::failure(report.storeError);
    // Any unreadable level or ignore list fails the whole set, and only the first such file is
    // named.
    const ListReadErrors errors = report.levelListErrors + report.ignoreListErrors;
    if (!errors.isEmpty()) {
        const ListReadError &first = errors.first();
        return Result<ListSet>::failure(
            QStringLiteral("cannot read the list '%1': %2").arg(QFileInfo(first.path).fileName(), first.error));
    }
    sqlite3_int64 size = 0;
    // With flags 0, SQLite allocates a copy of the store; it is copied into image and then
    // released with sqlite3_free.
    unsigned char *bytes = sqlite3_serialize(store.db().getHandle(), "main", &size, 0);
    if (!bytes)
        return Result<ListSet>::failure(QStringLiteral("cannot copy the lists' tables: out of memory"));
    set.image = QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    sqlite3_free(bytes);
    return set;
}

std::mutex &ListSets::settingsLock()
{
    // A function-local static, created on first use and shared by every caller.
    static std::mutex lock;
    return lock;
}

const ListSet *ListSets::find(const QString &name) const
{
    // Returns the first set with the name, or null; the pointer lasts as long as m_sets is
    // unchanged.
    for (const ListSet &set : m_sets) {
        if (set.name == name)
            return &set;
    }
    return nullptr;
}

Result<ListSets> ListSets::build(const QString &settingsFile)
{
    const std::lock_guard guard(settingsLock());
    ListSets sets;
    // Only the folder name of the default set is compared with each built-in folder.
    const QString defaultFolder = QFileInfo(Settings::defaultListSet()).fileName();
    const QList<QPair<QString, QString>> shortNames = InBuiltLists::shortNames();
    for (const QString &folder : InBuiltLists::setNames()) {
        QString name = folder;
        // Every short name mapped to this folder is checked and the last match wins; a folder with
        // no short name keeps its folder name.
        for (const auto &[shortName, folderName] : shortNames) {
            if (folderName == folder)
                name = shortName;
        }
        const Result<QStringList> paths = InBuiltLists::levelLists(folder);
        if (!paths.ok())
            return Result<ListSets>::failure(paths.error());
        QStringList labels;
        for (const QString &path : paths.value())
            labels << QFileInfo(path).completeBaseName();
        // Resetting first keeps one set's settings from leaking into the next.
        Settings::reset_to_defaults();
        Result<ListSet> set = ListSet::build(name, folder, paths.value(), labels, false);
        if (!set.ok())
            return Result<ListSets>::failure(set.error());
        sets.m_sets.append(std::move(set).value());
        if (folder == defaultFolder)
            sets.m_defaultName = name;
    }
    if (!settingsFile.isEmpty()) {
        Settings::reset_to_defaults();
        if (const Status loaded = LoadSettings::load(settingsFile); !loaded.ok()) {
            return Result<ListSets>::failure(
                QStringLiteral("cannot load the settings file '%1': %2").arg(settingsFile, loaded.error()));
        }
        // The loaded file decides the lists; their labels are the file names up to the last dot.
        const QStringList paths = Settings::LEVEL_LISTS;
        QStringList labels;
        for (const QString &path : paths)
            labels << QFileInfo(path).completeBaseName();
        Result<ListSet> set
            = ListSet::build(QStringLiteral("server"), QStringLiteral("This server's lists"), paths, labels, true);
        if (!set.ok())
            return Result<ListSets>::failure(set.error());
        sets.m_sets.append(std::move(set).value());
        // A server set, when one is given, always becomes the default.
        sets.m_defaultName = QStringLiteral("server");
    }
    // With no match, the first set is the default; with no sets, the name stays empty.
    if (sets.m_defaultName.isEmpty() && !sets.m_sets.isEmpty())
        sets.m_defaultName = sets.m_sets.first().name;
    // Leaves the defaults in place for whatever uses Settings next.
    Settings::reset_to_defaults();
    return sets;
}

} // namespace tallymere
