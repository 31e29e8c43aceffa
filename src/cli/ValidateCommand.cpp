/*
 * Runs the validate command: reads the list options, fixes the case setting and the lists to
 * check, and validates them with ListValidator. It reports unreadable lists on standard error,
 * then writes either a no-duplicates message or a table of duplicate forms to standard output or
 * the --out file. The exit status reflects both unreadable lists and a failed write.
 */
#include "ValidateCommand.h"

#include "CliSession.h"
#include "CliSupport.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "formats/TableFormats.h"
#include "validation/ListValidator.h"

namespace tallymere
{

namespace
{
// Only these list options matter here: the lists, read again, and the case.
constexpr ListOptions::Sets kListSets = ListOptions::Lists | ListOptions::Case | ListOptions::SettingsFile;
} // namespace

CliHelp ValidateCommand::help() const
{
    return {
        .summary = QStringLiteral("Check the level lists for word forms in more than one list."),
        .synopsis = { QStringLiteral("[--list FILE]... [--in-built NAME] [--case-sensitive]"),
            QStringLiteral("[--settings FILE] [--out FILE]") },
        .description
        = QStringLiteral("Reads the level lists again, in the order given (the built-in default lists when no\n"
                         "--list is given), and finds every word form that stands in more than one of them.\n"
                         "A list in the indented layout (a headword on its own line, its forms on the lines\n"
                         "after it, each after a tab) is read as well.\n\n"
                         "Writes \"All level lists are correct.\" when there is none; otherwise a tab-separated\n"
                         "table with the header ID, Entry, Headword(s), Level Lists and one row per form, in the\n"
                         "order the forms were first met: the form's families as \"headword [Ln]\" in code-point\n"
                         "order, and the numbers of its lists, both joined by \", \". When a list cannot be read\n"
                         "and the others hold no duplicates, it writes instead that none were found in the lists\n"
                         "that could be read, how many could not, and each of these after \"Not read: \"."),
        .exitStatus = QStringLiteral("0 when every list was read, 1 when a list could not be read (the others\n"
                                     "are still checked) or the output could not be written, 2 on a usage error."),
        .column = 21,
    };
}

// Each entry reuses an option declared by ListOptions, with help worded for this command; the
// Lists set declares at least two options, the first taken through told and the second, the
// built-in set, by position.
QList<CliOption> ValidateCommand::options() const
{
    // The list options told as the validator uses them.
    const auto told = [](ListOptions::Set set, const QString &help) {
        return ListOptions::declared(set).constFirst().withHelp(help);
    };
    return {
        told(ListOptions::Lists, QStringLiteral("A level list (repeatable); its position gives its number.")),
        ListOptions::declared(ListOptions::Lists)
            .at(1)
            .withHelp(QStringLiteral("The lists of a built-in set (its folder name, or cefr, gsl\n"
                                     "or ngsl), after any --list.")),
        told(ListOptions::Case, QStringLiteral("Keep letter case (by default forms are lower-cased).")),
        told(ListOptions::SettingsFile,
            QStringLiteral("Take the level lists and the case setting of a settings file\n"
                           "exported by the window; --list and --case-sensitive override it.")),
        { QStringLiteral("out"), QStringLiteral("FILE"),
            QStringLiteral("Write the result to FILE instead of standard output.") },
    };
}

int ValidateCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const
{
    CliSession session(prefix(), err);
    // A failed option read stops the command before the settings are touched.
    if (!session.readOptions(parser, kListSets))
        return ExitFailure;
    const ListOptions &options = session.options();
    QStringList lists = options.lists;
    const bool caseSensitive = options.caseSensitive;
    const QString outFile = parser.value(QStringLiteral("out"));

    // The settings are restored first, so that they do not overwrite the case setting below and so
    // that the default lists are the built-in ones.
    Settings::reset_to_defaults();
    Settings::IGNORE_CASE = !caseSensitive;
    // The defaults are used only when no lists were given and none came from a settings file;
    // lists taken from a settings file are kept even when empty.
    if (lists.isEmpty() && !options.listsFromSettings)
        lists = Settings::LEVEL_LISTS;
    // Checked before any list is read, so a failure here returns without validating.
    if (!session.checkOutputs({ outFile }, lists))
        return ExitFailure;

    const ValidationResult result = ListValidator().validate_level_lists(lists);
    // Unreadable lists are reported but do not stop the run: the rows still cover the lists that
    // were read.
    if (!result.readErrors.isEmpty()) {
        CliSupport::reportReadErrors(err,
            QStringLiteral("The following file could not be read during validation.\nSee the error report below."),
            result.readErrors);
    }

    QString text;
    if (result.rows.isEmpty()) {
        text = result.noDuplicatesText() + lineEnd();
        // The report names the lists it could not check, as standard error does.
        if (!result.readErrors.isEmpty()) {
            text += result.unreadText(lists.size()) + lineEnd();
            // One line per unreadable list, in the order the validator reported them.
            for (const ListReadError &error : result.readErrors)
                text += QStringLiteral("Not read: ") + error.path + lineEnd();
        }
    } else {
        // The header row comes first; each duplicate then adds one row of four cells, in the
        // validator's order.
        TextRows rows { { QStringLiteral("ID"), QStringLiteral("Entry"), QStringLiteral("Headword(s)"),
            QStringLiteral("Level Lists") } };
        for (const DuplicateRow &row : result.rows)
            rows.append({ row.id, row.entry, row.headwords, row.levelLists });
        text = tsvText(rows);
    }
    if (outFile.isEmpty()) {
        out << text;
    } else if (!session.writeText(outFile, text)) {
        return ExitFailure;
    }
    // A list that could not be read gives 1 even when the report was written in full.
    return result.readErrors.isEmpty() ? ExitOk : ExitFailure;
}

} // namespace tallymere
