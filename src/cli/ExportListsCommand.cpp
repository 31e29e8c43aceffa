/*
 * Runs the export-lists subcommand, which writes every level list and the ignore words to its own
 * file. argumentFault checks --format and --out before any work. work reads the lists from the
 * store's base tables, refuses clashing file names and outputs that would overwrite an input,
 * creates the folder and writes the files. An unreadable list still lets the others be written,
 * but the status becomes 1.
 */
#include "ExportListsCommand.h"

#include "CliSession.h"
#include "ListOptions.h"

#include "formats/LevelListExport.h"

#include <QDir>

namespace tallymere
{

namespace
{

class ExportListsTask final : public SessionTask
{
public:
    using SessionTask::SessionTask;

    QString argumentFault() override
    {
        // An absent --format gives an empty value, which picks the "required" message.
        const QString format = parser().value(QStringLiteral("format"));
        // An unknown name leaves the layout empty; the message then quotes what was given.
        m_layout = levelListLayout(format);
        if (!m_layout) {
            return format.isEmpty() ? QStringLiteral("--format rows|trees is required")
                                    : QStringLiteral("--format takes rows or trees, not '%1'").arg(format);
        }
        // --out has no default.
        if (outDir().isEmpty())
            return QStringLiteral("--out DIR is required");
        return {};
    }

    // This task works on the lists alone and asks for no target texts.
    bool takesTargets() const override { return false; }

    int work(CliSession &session, StoreConnection &store, QTextStream &) override
    {
        QTextStream &err = session.err();
        // The files come from the tables the session built in the store, in the chosen layout.
        const auto files = readLevelListFiles(store, *m_layout);
        if (!files.ok()) {
            err << session.prefix() << files.error() << '\n';
            return ExitFailure;
        }
        // Nothing loaded is not a failure by itself; the status is 1 only when a list could not be
        // read.
        if (files->isEmpty()) {
            err << session.prefix()
                << QStringLiteral("no list is loaded and there are no ignore words; "
                                  "nothing was written\n");
            return session.listUnreadable() ? ExitFailure : ExitOk;
        }
        // Two lists sharing a file name are refused before anything is written.
        if (const Status names = checkLevelListFileNames(files.value()); !names.ok()) {
            err << session.prefix() << names.error() << '\n';
            return ExitFailure;
        }
        // Each output is DIR/NAME.txt: with --out lists and a list named A1, lists/A1.txt. These
        // paths are checked against the inputs before writing.
        QStringList outputs;
        for (const LevelListFile &file : files.value())
            outputs << QDir(outDir()).filePath(file.listName + QStringLiteral(".txt"));
        if (!session.checkOutputs(outputs))
            return ExitFailure;
        // mkpath also creates missing parent folders and succeeds when the folder already exists.
        if (!QDir().mkpath(outDir())) {
            err << session.prefix() << QStringLiteral("cannot create the folder '%1'\n").arg(outDir());
            return ExitFailure;
        }
        if (const Status written = writeLevelListFiles(outDir(), files.value()); !written.ok()) {
            err << session.prefix() << QStringLiteral("cannot write ") << written.error() << '\n';
            return ExitFailure;
        }
        // The files are written; an unreadable list still makes the status 1.
        return session.listUnreadable() ? ExitFailure : ExitOk;
    }

private:
    // Read from the parser on each call, so argumentFault and work see the same value.
    QString outDir() const { return parser().value(QStringLiteral("out")); }

    std::optional<LevelListLayout> m_layout;
};

} // namespace

CliHelp ExportListsCommand::help() const
{
    return {
        .summary = QStringLiteral("Write every level list to its own file, as rows or trees."),
        .synopsis = { QStringLiteral("[--list FILE]... [--in-built NAME] [--ignore-list FILE]"),
            QStringLiteral("[--ignore-word WORD]... [--master-list FILE] [--case-sensitive]"),
            QStringLiteral("[--token-definition REGEX] [--store FILE] [--settings FILE]"),
            QStringLiteral("--format rows|trees --out DIR") },
        .description
        = QStringLiteral("Loads the lists as the application does and writes each one, the ignore words\n"
                         "included (as ignore_list.txt), to NAME.txt in DIR (created when absent), replacing\n"
                         "a file of that name. Families come in code-point order of their headwords.\n"
                         "Two lists that would be written to the same NAME.txt (a level list named\n"
                         "ignore_list.txt among them, when there are ignore words) are refused, and\n"
                         "nothing is written.\n"
                         "  rows   one line per family: the headword, a tab, then its forms joined by tabs\n"
                         "  trees  the headword on a line; with two or more forms, each form on a line\n"
                         "         after a tab"),
        .exitStatus = QStringLiteral("0 on success, 1 when a level list cannot be read (the others are still\n"
                                     "written), a file cannot be written or two lists share a file name, 2 on a usage\n"
                                     "error."),
    };
}

QList<CliOption> ExportListsCommand::options() const
{
    // The shared list options come first, then --format and --out.
    return ListOptions::declared()
        + QList<CliOption> {
              { QStringLiteral("format"), QStringLiteral("rows|trees"),
                  QStringLiteral("The layout of the files (required).") },
              { QStringLiteral("out"), QStringLiteral("DIR"), QStringLiteral("The folder to write into (required).") },
          };
}

std::unique_ptr<SessionTask> ExportListsCommand::task(const QCommandLineParser &parser) const
{
    return std::make_unique<ExportListsTask>(parser);
}

} // namespace tallymere
