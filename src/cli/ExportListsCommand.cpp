#include "ExportListsCommand.h"

#include "CliSession.h"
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
               "Usage: tallymere-cli export-lists [--list FILE]... [--in-built NAME] [--ignore-list FILE]\n"
               "                                  [--ignore-word WORD]... [--master-list FILE] [--case-sensitive]\n"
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
    CliSession session(name(), err);
    if (!session.readOptions(parser))
        return ExitFailure;
    const ListOptions &lists = session.options();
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

    session.applyOptions();
    StoreConnection *connection = session.openStore();
    if (!connection)
        return ExitFailure;

    const auto files = readLevelListFiles(*connection, *layout);
    if (!files.ok()) {
        err << prefix() << QStringLiteral("") << files.error() << '\n';
        return ExitFailure;
    }
    if (files->isEmpty()) {
        err << prefix()
            << QStringLiteral("no list is loaded and there are no ignore words; "
                              "nothing was written\n");
        return session.listUnreadable() ? ExitFailure : ExitOk;
    }
    if (const Status names = checkLevelListFileNames(files.value()); !names.ok()) {
        err << prefix() << QStringLiteral("") << names.error() << '\n';
        return ExitFailure;
    }
    QStringList outputs;
    for (const LevelListFile &file : files.value())
        outputs << QDir(outDir).filePath(file.listName + QStringLiteral(".txt"));
    if (!session.checkOutputs(outputs))
        return ExitFailure;
    if (!QDir().mkpath(outDir)) {
        err << prefix() << QStringLiteral("cannot create the folder '%1'\n").arg(outDir);
        return ExitFailure;
    }
    if (const Status written = writeLevelListFiles(outDir, files.value()); !written.ok()) {
        err << prefix() << QStringLiteral("cannot write ") << written.error() << '\n';
        return ExitFailure;
    }
    return session.listUnreadable() ? ExitFailure : ExitOk;
}

} // namespace tallymere
