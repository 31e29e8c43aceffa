#include "ExportListsCommand.h"

#include "CliSupport.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "formats/LevelListExport.h"
#include "profiling/LevelColorScheme.h"

#include <QDir>

namespace
{
const QString kName = QStringLiteral("export-lists");
}

CliCommand ExportListsCommand::command()
{
    return { kName, QStringLiteral("Write every level list to its own file, as rows or trees."),
        &ExportListsCommand::run };
}

QString ExportListsCommand::usage()
{
    return QStringLiteral(
               "Usage: tallymere-cli export-lists [--list FILE]... [--ignore-list FILE] [--ignore-word WORD]...\n"
               "                                  [--master-list FILE] [--case-sensitive]\n"
               "                                  [--token-definition REGEX] [--store FILE]\n"
               "                                  --format rows|trees --out DIR\n\n"
               "Loads the lists as the application does and writes each one, the ignore words\n"
               "included (as ignore_list.txt), to NAME.txt in DIR (created when absent), replacing\n"
               "a file of that name. Families come in code-point order of their headwords.\n"
               "  rows   one line per family: the headword, a tab, then its forms joined by tabs\n"
               "  trees  the headword on a line; with two or more forms, each form on a line\n"
               "         after a tab\n\n"
               "Options:\n")
        + ListOptions::helpText()
        + QStringLiteral("  --format rows|trees      The layout of the files (required).\n"
                         "  --out DIR                The folder to write into (required).\n"
                         "  -h, --help               Show this help and exit.\n\n"
                         "Exit status: 0 on success, 1 when a file cannot be written, 2 on a usage error.\n");
}

int ExportListsCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    ListOptions lists;
    QString format;
    QString outDir;
    auto usageError = [&err](const QString &text) {
        err << QStringLiteral("tallymere-cli export-lists: ") << text << QStringLiteral("\n\n") << usage();
        return int(ExitUsage);
    };
    qsizetype i = 0;
    while (i < arguments.size()) {
        const QString argument = arguments.at(i);
        QString error;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            out << usage();
            return ExitOk;
        }
        if (lists.take(arguments, i, &error)
            || CliSupport::takeValue(arguments, i, QStringLiteral("--format"), &format, &error)
            || CliSupport::takeValue(arguments, i, QStringLiteral("--out"), &outDir, &error)) {
            if (!error.isEmpty())
                return usageError(error);
            continue;
        }
        return usageError(QStringLiteral("unknown argument '%1'").arg(argument));
    }
    const auto layout = levelListLayout(format);
    if (!layout)
        return usageError(format.isEmpty() ? QStringLiteral("--format rows|trees is required")
                                           : QStringLiteral("--format takes rows or trees, not '%1'").arg(format));
    if (outDir.isEmpty())
        return usageError(QStringLiteral("--out DIR is required"));

    Settings::reset_to_defaults();
    lists.applyToSettings();
    for (const QString &dropped : lists.droppedLists())
        err << QStringLiteral("tallymere-cli export-lists: skipped '%1': a level list must be a .txt file\n")
                   .arg(dropped);
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(
        static_cast<int>(Settings::LEVEL_LISTS.size()), false, QStringLiteral("black"));
    QTemporaryDir storeDir;
    const auto connection = CliSupport::openStore(kName, lists.store, storeDir, err);
    if (!connection || !CliSupport::buildBaseTables(kName, *connection, err))
        return ExitFailure;

    const auto files = readLevelListFiles(*connection, *layout);
    if (!files.ok()) {
        err << QStringLiteral("tallymere-cli export-lists: ") << files.error() << '\n';
        return ExitFailure;
    }
    if (files->isEmpty()) {
        err << QStringLiteral("tallymere-cli export-lists: no list is loaded and there are no ignore words; "
                              "nothing was written\n");
        return ExitOk;
    }
    if (!QDir().mkpath(outDir)) {
        err << QStringLiteral("tallymere-cli export-lists: cannot create the folder '%1'\n").arg(outDir);
        return ExitFailure;
    }
    if (const Status written = writeLevelListFiles(outDir, files.value()); !written.ok()) {
        err << QStringLiteral("tallymere-cli export-lists: cannot write ") << written.error() << '\n';
        return ExitFailure;
    }
    return ExitOk;
}
