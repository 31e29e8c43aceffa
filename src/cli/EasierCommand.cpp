#include "EasierCommand.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "easier/EasierWords.h"
#include "easier/WordNetDatabase.h"
#include "formats/TableFormats.h"
#include "statistics/StatsUpdate.h"

namespace tallymere
{

QString EasierCommand::summary() const
{
    return QStringLiteral("List simpler words for the words above the known lists.");
}

void EasierCommand::addOptions(QCommandLineParser &parser) const
{
    ListOptions::addOptions(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("known"), QString(), QStringLiteral("N")));
    parser.addOption(QCommandLineOption(QStringLiteral("max"), QString(), QStringLiteral("K")));
    parser.addOption(QCommandLineOption(QStringLiteral("wordnet"), QString(), QStringLiteral("FOLDER")));
    parser.addOption(QCommandLineOption(QStringLiteral("keep-names")));
}

QString EasierCommand::usage() const
{
    return QStringLiteral(
               "Usage: tallymere-cli easier [--list FILE]... [--in-built NAME] [--ignore-list FILE]\n"
               "                            [--ignore-word WORD]... [--master-list FILE] [--case-sensitive]\n"
               "                            [--token-definition REGEX]\n"
               "                            [--store FILE] [--settings FILE] [--known N] "
               "[--max K]\n"
               "                            [--wordnet FOLDER] [--keep-names] TEXT...\n\n"
               "Profiles the target texts (the TEXT paths ending in .txt, .docx or .pdf, duplicates\n"
               "merged, in natural order) and writes a tab-separated table to standard output: a\n"
               "header, then each type above lists 1 to N (in a later list or in no list; ignored\n"
               "words are known) by descending frequency, its frequency, its base form in WordNet\n"
               "and up to K simpler words as \"word (level)\": the other words of its senses, by\n"
               "sense frequency, then those of the more general senses, each kept when all its\n"
               "words lie in lists 1 to N. Names (types capitalised wherever they occur within\n"
               "a sentence) are left out, and so are the senses WordNet marks as disparaging,\n"
               "ethnic slurs, obscene or vulgar.\n\n"
               "Options:\n")
        + ListOptions::helpText()
        + QStringLiteral("  --known N                Lists 1 to N are known (default 2; 0: none).\n"
                         "  --max K                  At most K simpler words for a type (default 5).\n"
                         "  --wordnet FOLDER         The folder of the WordNet 3.0 database files\n"
                         "                           (default /usr/share/wordnet).\n"
                         "  --keep-names             Keep the names, with the simpler words of their senses.\n"
                         "  -h, --help               Show this help and exit.\n\n"
                         "Exit status: 0 on success, 1 when WordNet, a text or a level list could not be\n"
                         "read, 2 on a usage error.\n");
}

int EasierCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const
{
    CliSession session(name(), err);
    if (!session.readOptions(parser))
        return ExitFailure;
    const ListOptions &lists = session.options();
    if (const QString fault = lists.tokenDefinitionError(); !fault.isEmpty())
        return usageError(err, fault);

    const auto count = [&](const QString &option, int fallback, int &value) {
        if (!parser.isSet(option)) {
            value = fallback;
            return true;
        }
        bool ok = false;
        value = parser.value(option).toInt(&ok);
        return ok && value >= 0;
    };
    int known = 0, most = 0;
    if (!count(QStringLiteral("known"), 2, known))
        return usageError(err, QStringLiteral("--known takes a number of lists from 0"));
    if (!count(QStringLiteral("max"), 5, most))
        return usageError(err, QStringLiteral("--max takes a number of words from 0"));

    const QString folder
        = parser.isSet(QStringLiteral("wordnet")) ? parser.value(QStringLiteral("wordnet")) : Settings::WORDNET_FOLDER;
    const auto database = WordNetDatabase::open(folder);
    if (!database.ok()) {
        err << prefix() << database.error() << '\n';
        return ExitFailure;
    }

    session.applyOptions();
    const QStringList targets = session.takeTargets(parser.positionalArguments());
    StoreConnection *connection = session.openStore();
    if (!connection)
        return ExitFailure;

    // The progress of the profiling is not shown: only the texts that cannot be read.
    CliProgress report(err, prefix(), false);
    const ListReadErrors unreadable = profile_target_texts(*connection, targets, Settings::TOKEN_DEFINITION, &report);
    Result<ListLevels> levels = ListLevels::read(*connection);
    if (!levels.ok()) {
        err << prefix() << levels.error() << '\n';
        return ExitFailure;
    }
    const EasierWordFinder finder(database.value(), std::move(levels).value(), known);
    const Result<QList<EasierType>> types = compute_easier_words(
        *connection, targets, Settings::IGNORE_CASE, finder, parser.isSet(QStringLiteral("keep-names")));
    if (!types.ok()) {
        err << prefix() << types.error() << '\n';
        return ExitFailure;
    }
    out << tsvText(easier_words_rows(types.value(), most));
    return unreadable.isEmpty() && !session.listUnreadable() ? ExitOk : ExitFailure;
}

} // namespace tallymere
