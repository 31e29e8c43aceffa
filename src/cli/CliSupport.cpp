#include "CliSupport.h"

#include "config/Settings.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/CreateProfileTable.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"

#include <QSaveFile>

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
    if (storePath.isEmpty()) {
        if (!tempDir.isValid()) {
            err << QStringLiteral("tallymere-cli %1: cannot create a temporary store: ").arg(command)
                << tempDir.errorString() << '\n';
            return nullptr;
        }
        Settings::DB_PATH = tempDir.filePath(QStringLiteral("database.db"));
    } else {
        Settings::DB_PATH = storePath;
    }
    auto opened = StoreConnection::open(Settings::DB_PATH);
    if (!opened.ok()) {
        err << QStringLiteral("tallymere-cli %1: cannot open the store '%2': ").arg(command, Settings::DB_PATH)
            << opened.error() << '\n';
        return nullptr;
    }
    return std::move(opened).value();
}

bool buildBaseTables(const QString &command, StoreConnection &connection, QTextStream &err)
{
    const QString prefix = QStringLiteral("tallymere-cli %1: ").arg(command);
    if (const Status colors = CreateLevelColorsTable(connection).start(); !colors.ok()) {
        err << prefix << colors.error() << '\n';
        return false;
    }
    if (const auto registry = FileHashTableManager(connection).start(); !registry.ok()) {
        err << prefix << registry.error() << '\n';
        return false;
    }
    reportReadErrors(err, CreateIgnoreList::readErrorMessage(), CreateIgnoreList().create_ignore_list());
    const auto levelLists = CreateLevelListTable(connection).start();
    if (!levelLists.ok()) {
        err << prefix << levelLists.error() << '\n';
        return false;
    }
    reportReadErrors(err, CreateLevelListTable::readErrorMessage(), levelLists.value());
    if (const Status profile = CreateProfileTable(connection).initialize_table(); !profile.ok()) {
        err << prefix << profile.error() << '\n';
        return false;
    }
    return true;
}

bool takeValue(const QStringList &arguments, qsizetype &index, const QString &name, QString *value, QString *error)
{
    const QString &argument = arguments.at(index);
    if (argument == name) {
        if (index + 1 >= arguments.size()) {
            *error = QStringLiteral("option %1 needs a value").arg(name);
            index += 1;
            return true;
        }
        *value = arguments.at(index + 1);
        index += 2;
        return true;
    }
    if (argument.startsWith(name + QLatin1Char('='))) {
        *value = argument.mid(name.size() + 1);
        index += 1;
        return true;
    }
    return false;
}

Status writeText(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(file.errorString());
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Status::failure(file.errorString());
    return {};
}

} // namespace CliSupport
