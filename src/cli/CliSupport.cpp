#include "CliSupport.h"

#include "config/Settings.h"
#include "core/FileSaving.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/BaseTables.h"
#include "profiling/LevelColorScheme.h"


#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define TALLYMERE_ISATTY _isatty
#define TALLYMERE_FILENO _fileno
#else
#include <unistd.h>
#define TALLYMERE_ISATTY isatty
#define TALLYMERE_FILENO fileno
#endif

namespace tallymere
{

namespace CliSupport
{

bool stderrIsTerminal()
{
    return TALLYMERE_ISATTY(TALLYMERE_FILENO(stderr)) != 0;
}

void reportReadErrors(QTextStream &err, const QString &message, const ListReadErrors &errors)
{
    if (errors.isEmpty())
        return;
    err << QStringLiteral("Warning: ") << message << '\n';
    for (const ListReadError &error : errors)
        err << error.reportText() << '\n';
}

std::unique_ptr<StoreConnection> openStore(
    const QString &command, const QString &storePath, QTemporaryDir &tempDir, QTextStream &err)
{
    QString path = storePath;
    if (path.isEmpty()) {
        if (!tempDir.isValid()) {
            err << QStringLiteral("tallymere-cli %1: cannot create a temporary store: ").arg(command)
                << tempDir.errorString() << '\n';
            return nullptr;
        }
        path = tempDir.filePath(QStringLiteral("database.db"));
    }
    auto opened = StoreConnection::open(path);
    if (!opened.ok()) {
        err << QStringLiteral("tallymere-cli %1: cannot open the store '%2': ").arg(command, path) << opened.error()
            << '\n';
        return nullptr;
    }
    return std::move(opened).value();
}

bool buildBaseTables(const QString &command, StoreConnection &connection, QTextStream &err, bool &levelListUnreadable)
{
    const BaseTablesReport report = BaseTables::rebuild_all(connection);
    levelListUnreadable = !report.levelListErrors.isEmpty();
    reportReadErrors(err, CreateIgnoreList::readErrorMessage(), report.ignoreListErrors);
    reportReadErrors(err, CreateLevelListTable::readErrorMessage(), report.levelListErrors);
    if (!report.ok()) {
        err << QStringLiteral("tallymere-cli %1: ").arg(command) << report.storeError << '\n';
        return false;
    }
    return true;
}

void applyListOptions(const QString &command, const ListOptions &options, bool listHighlight, QTextStream &err)
{
    Settings::reset_to_defaults();
    options.applyToSettings();
    for (const QString &dropped : options.droppedLists())
        err << QStringLiteral("tallymere-cli %1: skipped '%2': a level list must be a .txt file\n")
                   .arg(command, dropped);
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(
        static_cast<int>(Settings::LEVEL_LISTS.size()), listHighlight, QStringLiteral("black"));
}

std::unique_ptr<StoreConnection> openBuiltStore(const QString &command, const ListOptions &options,
    QTemporaryDir &tempDir, QTextStream &err, bool &levelListUnreadable)
{
    levelListUnreadable = false;
    std::unique_ptr<StoreConnection> connection = openStore(command, options.store, tempDir, err);
    if (!connection || !buildBaseTables(command, *connection, err, levelListUnreadable))
        return nullptr;
    return connection;
}

Status writeText(const QString &path, const QString &text)
{
    return saveFile(path, text.toUtf8());
}

} // namespace CliSupport

} // namespace tallymere
