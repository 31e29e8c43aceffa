#include "CliSupport.h"

#include "config/Settings.h"
#include "core/FileSaving.h"
#include "core/PathIdentity.h"
#include "core/PathOrder.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/BaseTables.h"
#include "profiling/LevelColorScheme.h"

#include <QFileInfo>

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
    const QString &command, const QString &storePath, QTemporaryDir &tempDir, StoreLock &lock, QTextStream &err)
{
    QString path = storePath;
    if (!path.isEmpty()) {
        if (const Status locked = lock.tryLock(path); !locked.ok()) {
            err << QStringLiteral("tallymere-cli %1: ").arg(command) << locked.error() << '\n';
            return nullptr;
        }
    } else {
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
    // A store of the run's own goes with the run: nothing is gained by syncing it.
    if (storePath.isEmpty()) {
        if (const Status relaxed = opened.value()->makeTemporary(); !relaxed.ok()) {
            err << QStringLiteral("tallymere-cli %1: cannot open the store '%2': ").arg(command, path)
                << relaxed.error() << '\n';
            return nullptr;
        }
    }
    return std::move(opened).value();
}

bool buildBaseTables(const QString &command, StoreConnection &connection, QTextStream &err, bool &listUnreadable)
{
    const BaseTablesReport report = BaseTables::rebuild_all(connection);
    listUnreadable = listUnreadable || !report.levelListErrors.isEmpty() || !report.ignoreListErrors.isEmpty();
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

bool checkIgnoreListPath(QTextStream &err)
{
    const QString path = Settings::IGNORE_LIST_PATH;
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    QString fault;
    if (info.isDir())
        fault = QStringLiteral("It is a folder, not a file.");
    else if (info.exists() && pathsWithExtension({ path }, targetFileExtensions()).isEmpty())
        fault = QStringLiteral("An ignore list must be a .txt, .docx or .pdf file.");
    if (fault.isEmpty())
        return true;
    reportReadErrors(err, CreateIgnoreList::readErrorMessage(), { ListReadError { path, fault } });
    Settings::IGNORE_LIST_PATH.clear();
    return false;
}

std::unique_ptr<StoreConnection> openBuiltStore(const QString &command, const ListOptions &options,
    QTemporaryDir &tempDir, StoreLock &lock, QTextStream &err, bool &listUnreadable)
{
    listUnreadable = false;
    std::unique_ptr<StoreConnection> connection = openStore(command, options.store, tempDir, lock, err);
    if (!connection)
        return nullptr;
    listUnreadable = !checkIgnoreListPath(err);
    if (!buildBaseTables(command, *connection, err, listUnreadable))
        return nullptr;
    return connection;
}

QStringList optionInputs(const ListOptions &options)
{
    QStringList inputs = options.lists + options.levelLists();
    inputs << options.ignoreList << options.masterList << options.settingsFile << options.store;
    inputs.removeAll(QString());
    return inputs;
}

bool checkOutputsAgainstInputs(
    const QString &command, const QStringList &outputs, const QStringList &inputs, QTextStream &err)
{
    for (const QString &output : outputs) {
        for (const QString &input : inputs) {
            if (isSameFile(output, input)) {
                err << QStringLiteral("tallymere-cli %1: refused to write '%2': it is the input '%3'; nothing was "
                                      "written\n")
                           .arg(command, output, input);
                return false;
            }
        }
    }
    return true;
}

QStringList targetTexts(const QString &command, const QStringList &arguments, QTextStream &err)
{
    const QStringList merged = mergeSamePaths(arguments);
    for (const QString &argument : arguments) {
        if (merged.contains(argument))
            continue;
        for (const QString &kept : merged) {
            if (isSameFile(argument, kept)) {
                err << QStringLiteral("tallymere-cli %1: '%2' is the text '%3' given before; it is counted once\n")
                           .arg(command, argument, kept);
                break;
            }
        }
    }
    const QStringList targets = orderTargetPaths(merged);
    for (const QString &text : merged) {
        if (!targets.contains(text))
            err << QStringLiteral("tallymere-cli %1: skipped '%2': only .txt, .docx and .pdf texts are read\n")
                       .arg(command, text);
    }
    return targets;
}

Status writeText(const QString &path, const QString &text)
{
    return saveFile(path, text.toUtf8());
}

} // namespace CliSupport

} // namespace tallymere
