#include "ExportListsCommand.h"

#include "CliSupport.h"
#include "ListOptions.h"

#include "formats/LevelListExport.h"

#include <QDir>

namespace tallymere
{

QString ExportListsCommand::summary() const
{
    return QStringLiteral("Write every level list to its own file, as rows or trees.");
}

void ExportListsCommand::addOptions(QCommandLineParser &parser) const
{
    ListOptions::addOptions(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("format"), QString(), QStringLiteral("FORMAT")));
    parser.addOption(QCommandLineOption(QStringLiteral("out"), QString(), QStringLiteral("DIR")));
}

QString ExportListsCommand::usage() const
{
    return QStringLiteral(
               "Usage: tallymere-cli export-lists [--list FILE]... [--ignore-list FILE] [--ignore-word WORD]...\n"
               "                                  [--master-list FILE] [--case-sensitive]\n"
               "                                  [--token-definition REGEX] [--store FILE] [--settings FILE]\n"
               "                                  --format rows|trees --out DIR\n\n"
               "Loads the lists as the application does and writes each one, the ignore words\n"
               "included (as ignore_list.txt), to NAME.txt in DIR (created when absent), replacing\n"
               "a file of that name. Families come in code-point order of their headwords.\n"
               "Two lists that would be written to the same NAME.txt (a level list named\n"
               "ignore_list.txt among them, when there are ignore words) are refused, and\n"
               "nothing is written.\n"
               "  rows   one line per family: the headword, a tab, then its forms joined by tabs\n"
               "  trees  the headword on a line; with two or more forms, each form on a line\n"
               "         after a tab\n\n"
               "Options:\n")
        + ListOptions::helpText()
        + QStringLiteral("  --format rows|trees      The layout of the files (required).\n"
                         "  --out DIR                The folder to write into (required).\n"
                         "  -h, --help               Show this help and exit.\n\n"
                         "Exit status: 0 on success, 1 when a level list cannot be read (the others are still\n"
                         "written), a file cannot be written or two lists share a file name, 2 on a usage\n"
                         "error.\n");
}

int ExportListsCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err) const
{
    ListOptions lists = ListOptions::read(parser);
    if (const QString fault = lists.loadSettingsFile(); !fault.isEmpty()) {
        err << prefix() << QStringLiteral("cannot load the settings file '%1': ").arg(lists.settingsFile) << fault
            << '\n';
        return ExitFailure;
    }
    const QString format = parser.value(QStringLiteral("format"));
    const QString outDir = parser.value(QStringLiteral("out"));
    const auto layout = levelListLayout(format);
    if (!layout)
        return usageError(err,
            format.isEmpty() ? QStringLiteral("--format rows|trees is required")
                             : QStringLiteral("--format takes rows or trees, not '%1'").arg(format));
    if (outDir.isEmpty())
        return usageError(err, QStringLiteral("--out DIR is required"));
    if (const QString fault = lists.tokenDefinitionError(); !fault.isEmpty())
        return usageError(err, fault);

    CliSupport::applyListOptions(name(), lists, false, err);
    QTemporaryDir storeDir;
    StoreLock storeLock;
    bool listUnreadable = false;
    const std::unique_ptr<StoreConnection> connection
        = CliSupport::openBuiltStore(name(), lists, storeDir, storeLock, err, listUnreadable);
    if (!connection)
        return ExitFailure;

    const auto files = readLevelListFiles(*connection, *layout);
    if (!files.ok()) {
        err << QStringLiteral("tallymere-cli export-lists: ") << files.error() << '\n';
        return ExitFailure;
    }
    if (files->isEmpty()) {
        err << QStringLiteral("tallymere-cli export-lists: no list is loaded and there are no ignore words; "
                              "nothing was written\n");
        return listUnreadable ? ExitFailure : ExitOk;
    }
    if (const Status names = checkLevelListFileNames(files.value()); !names.ok()) {
        err << QStringLiteral("tallymere-cli export-lists: ") << names.error() << '\n';
        return ExitFailure;
    }
    QStringList outputs;
    for (const LevelListFile &file : files.value())
        outputs << QDir(outDir).filePath(file.listName + QStringLiteral(".txt"));
    if (!CliSupport::checkOutputsAgainstInputs(name(), outputs, CliSupport::optionInputs(lists), err))
        return ExitFailure;
    if (!QDir().mkpath(outDir)) {
        err << QStringLiteral("tallymere-cli export-lists: cannot create the folder '%1'\n").arg(outDir);
        return ExitFailure;
    }
    if (const Status written = writeLevelListFiles(outDir, files.value()); !written.ok()) {
        err << QStringLiteral("tallymere-cli export-lists: cannot write ") << written.error() << '\n';
        return ExitFailure;
    }
    return listUnreadable ? ExitFailure : ExitOk;
}

} // namespace tallymere
