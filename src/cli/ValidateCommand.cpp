#include "ValidateCommand.h"

#include "CliSession.h"
#include "CliSupport.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "formats/TableFormats.h"
#include "validation/ListValidator.h"

namespace tallymere
{

QString ValidateCommand::summary() const
{
    return QStringLiteral("Check the level lists for word forms in more than one list.");
}

void ValidateCommand::addOptions(QCommandLineParser &parser) const
{
    ListOptions::addOptions(parser, ListOptions::Lists | ListOptions::Case | ListOptions::SettingsFile);
    parser.addOption(QCommandLineOption(QStringLiteral("out"), QString(), QStringLiteral("FILE")));
}

QString ValidateCommand::usage() const
{
    return QStringLiteral("Usage: tallymere-cli validate [--list FILE]... [--in-built NAME] [--case-sensitive]\n"
                          "                              [--settings FILE] [--out FILE]\n\n"
                          "Reads the level lists again, in the order given (the built-in default lists when no\n"
                          "--list is given), and finds every word form that stands in more than one of them.\n"
                          "A list in the indented layout (a headword on its own line, its forms on the lines\n"
                          "after it, each after a tab) is read as well.\n\n"
                          "Writes \"All level lists are correct.\" when there is none; otherwise a tab-separated\n"
                          "table with the header ID, Entry, Headword(s), Level Lists and one row per form, in the\n"
                          "order the forms were first met: the form's families as \"headword [Ln]\" in code-point\n"
                          "order, and the numbers of its lists, both joined by \", \". When a list cannot be read\n"
                          "and the others hold no duplicates, it writes instead that none were found in the lists\n"
                          "that could be read, how many could not, and each of these after \"Not read: \".\n\n"
                          "Options:\n"
                          "  --list FILE        A level list (repeatable); its position gives its number.\n"
                          "  --in-built NAME    The lists of a built-in set (its folder name, or cefr, gsl\n"
                          "                     or ngsl), after any --list.\n"
                          "  --case-sensitive   Keep letter case (by default forms are lower-cased).\n"
                          "  --settings FILE    Take the level lists and the case setting of a settings file\n"
                          "                     exported by the window; --list and --case-sensitive override it.\n"
                          "  --out FILE         Write the result to FILE instead of standard output.\n"
                          "  -h, --help         Show this help and exit.\n\n"
                          "Exit status: 0 when every list was read, 1 when a list could not be read (the others\n"
                          "are still checked) or the output could not be written, 2 on a usage error.\n");
}

int ValidateCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const
{
    CliSession session(name(), err);
    if (!session.readOptions(parser, ListOptions::Lists | ListOptions::Case | ListOptions::SettingsFile))
        return ExitFailure;
    const ListOptions &options = session.options();
    QStringList lists = options.lists;
    const bool caseSensitive = options.caseSensitive;
    const QString outFile = parser.value(QStringLiteral("out"));

    Settings::reset_to_defaults();
    Settings::IGNORE_CASE = !caseSensitive;
    if (lists.isEmpty() && !options.listsFromSettings)
        lists = Settings::LEVEL_LISTS;
    if (!session.checkOutputs({ outFile }, lists))
        return ExitFailure;

    const ValidationResult result = ListValidator().validate_level_lists(lists);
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
            for (const ListReadError &error : result.readErrors)
                text += QStringLiteral("Not read: ") + error.path + lineEnd();
        }
    } else {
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
    return result.readErrors.isEmpty() ? ExitOk : ExitFailure;
}

} // namespace tallymere
