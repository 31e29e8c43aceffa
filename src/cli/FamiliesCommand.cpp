/*
 * Runs the families subcommand: checks that --out and at least one LIST are given, builds every
 * family list in memory from the LIST paths and the WordNet folder, then writes them into DIR. The
 * steps keep a fixed order so that nothing reaches the disk early: the lists are made first, their
 * target paths are then checked against the inputs, and only after that are the files written.
 * Each failing step ends the run with status 1 before the next one starts. The summary goes to
 * standard error only after a successful write.
 */
#include "FamiliesCommand.h"

#include "CliSession.h"
#include "WordNetOption.h"

#include "families/FamilyFiles.h"

#include <QDir>

namespace tallymere
{

CliHelp FamiliesCommand::help() const
{
    return {
        .summary = QStringLiteral("Make word family lists from plain headword lists."),
        .synopsis = { QStringLiteral("[--wordnet FOLDER] --out DIR LIST...") },
        .description
        = QStringLiteral("Turns headword lists into level lists of word families: each headword keeps its\n"
                         "line and gains its inflected forms (plurals, third persons, pasts, participles,\n"
                         "comparatives and superlatives), the irregular ones from WordNet's exception lists.\n"
                         "A generated form is kept only when WordNet's base-form rules lead it back to its\n"
                         "headword, or when the list gives the headword that word class. Spelling variants\n"
                         "written in one cell as a.m./A.M./am/AM make one family. The lists are levels in\n"
                         "the order given: a form that two levels claim stays in the lower one only.\n\n"
                         "A LIST is a plain list (.txt, .pdf or .docx, one headword per line; a line that\n"
                         "already holds forms after a tab keeps them) written to DIR under its own name as\n"
                         ".txt, or a vocabulary profile (.csv with the columns headword, pos and a level\n"
                         "column such as CEFR) that gives one list per level, N_COLUMN_LEVEL.txt. The files\n"
                         "are written whole or not at all, replacing files of the same names. A summary of\n"
                         "the forms generated, kept and dropped goes to standard error."),
        .exitStatus = QStringLiteral("0 on success, 1 when a list or the database cannot be read or a file\n"
                                     "cannot be written (nothing is then written), 2 on a usage error."),
        .column = 21,
    };
}

QList<CliOption> FamiliesCommand::options() const
{
    return {
        { QStringLiteral("out"), QStringLiteral("DIR"),
            QStringLiteral("The folder to write into (required; made when absent).") },
        WordNetOption::declared(),
    };
}

// Standard output is unused; messages and the summary all go to err. Missing arguments return
// through usageError, the other faults return ExitFailure.
int FamiliesCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err) const
{
    const QString outDir = parser.value(QStringLiteral("out"));
    const QStringList paths = parser.positionalArguments();
    if (outDir.isEmpty())
        return usageError(err, QStringLiteral("--out DIR is required"));
    if (paths.isEmpty())
        return usageError(err, QStringLiteral("give at least one LIST"));
    // The whole set of lists is made before any path is checked, so an unreadable list or database
    // stops the run with no file touched.
    const Result<FamilyLists> made = FamilyFiles::make(paths, WordNetOption::folder(parser));
    if (!made.ok()) {
        err << prefix() << made.error() << '\n';
        return ExitFailure;
    }
    QStringList outputs;
    // Each output is the list's own name inside DIR: a list named A2.txt with --out lists gives
    // lists/A2.txt.
    for (const FamilyList &list : made->lists)
        outputs << QDir(outDir).filePath(list.name);
    // The outputs are checked together with the LIST paths they came from; on false the run ends
    // before anything is written.
    if (!CliSession(prefix(), err).checkOutputs(outputs, paths))
        return ExitFailure;
    if (const Status written = FamilyFiles::write(outDir, made->lists); !written.ok()) {
        err << prefix() << QStringLiteral("cannot write ") << written.error() << '\n';
        return ExitFailure;
    }
    err << prefix() << FamilyFiles::summary(made.value()) << '\n';
    return ExitOk;
}

} // namespace tallymere
