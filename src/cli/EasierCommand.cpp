/*
 * Runs the easier subcommand: the task checks the counts --known and --max, opens the WordNet
 * database in prepare and, in work, profiles the target texts in the store, reads the list levels
 * and computes the easier words, writing them as a tab-separated table to out. Every failure is
 * reported after the session prefix. Unreadable texts or level lists do not stop the table; they
 * only turn the exit status into 1.
 */
#include "EasierCommand.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "ListOptions.h"
#include "WordNetOption.h"

#include "config/Settings.h"
#include "easier/EasierWords.h"
#include "easier/WordNetDatabase.h"
#include "formats/TableFormats.h"
#include "statistics/StatsUpdate.h"
#include "text/KnownLevels.h"

namespace tallymere
{

namespace
{

class EasierTask final : public SessionTask
{
public:
    using SessionTask::SessionTask;

    // Each absent count takes its default: KnownLevels::kDefault for --known, kMostSimplerWords
    // for --max.
    QString optionFault() override
    {
        if (!count(QStringLiteral("known"), KnownLevels::kDefault, m_known))
            return QStringLiteral("--known takes a number of lists from 0");
        if (!count(QStringLiteral("max"), kMostSimplerWords, m_most))
            return QStringLiteral("--max takes a number of words from 0");
        return {};
    }

    int prepare(CliSession &session) override
    {
        // The database is opened once here and kept in m_database for work.
        auto database = WordNetDatabase::open(WordNetOption::folder(parser()));
        if (!database.ok()) {
            session.err() << session.prefix() << database.error() << '\n';
            return ExitFailure;
        }
        m_database = std::move(database).value();
        return ExitOk;
    }

    int work(CliSession &session, StoreConnection &store, QTextStream &out) override
    {
        QTextStream &err = session.err();
        // The progress of the profiling is not shown: only the texts that cannot be read.
        CliProgress report(err, session.prefix(), false);
        // The unreadable texts are kept only to decide the exit status; the work goes on without
        // them.
        const ListReadErrors unreadable
            = profile_target_texts(store, session.targets(), Settings::TOKEN_DEFINITION, &report);
        Result<ListLevels> levels = ListLevels::read(store);
        if (!levels.ok()) {
            err << session.prefix() << levels.error() << '\n';
            return ExitFailure;
        }
        // m_known sets how many lists, from the first, count as known.
        const EasierWordFinder finder(m_database, std::move(levels).value(), m_known);
        // --keep-names keeps the types taken for names, which are otherwise left out.
        const Result<QList<EasierType>> types = compute_easier_words(
            store, session.targets(), Settings::IGNORE_CASE, finder, parser().isSet(QStringLiteral("keep-names")));
        if (!types.ok()) {
            err << session.prefix() << types.error() << '\n';
            return ExitFailure;
        }
        // m_most caps the simpler words listed for each type.
        out << tsvText(easier_words_rows(types.value(), m_most));
        // The table has been written either way; an unreadable text or list still makes the status
        // 1.
        return unreadable.isEmpty() && !session.listUnreadable() ? ExitOk : ExitFailure;
    }

private:
    // The option's count, fallback when it is not given; false when it is no count from 0.
    bool count(const QString &option, int fallback, int &value) const
    {
        // An absent option gives the fallback and is always accepted.
        if (!parser().isSet(option)) {
            value = fallback;
            return true;
        }
        bool ok = false;
        // "--max 3" gives 3 and true; "-1" parses but fails the lower bound; "x" fails toInt and
        // leaves 0 with false.
        value = parser().value(option).toInt(&ok);
        return ok && value >= 0;
    }

    int m_known = 0;
    int m_most = 0;
    std::shared_ptr<const WordNetDatabase> m_database;
};

} // namespace

CliHelp EasierCommand::help() const
{
    return {
        .summary = QStringLiteral("List simpler words for the words above the known lists."),
        .synopsis = { QStringLiteral("[--list FILE]... [--in-built NAME] [--ignore-list FILE]"),
            QStringLiteral("[--ignore-word WORD]... [--master-list FILE] [--case-sensitive]"),
            QStringLiteral("[--token-definition REGEX]"),
            QStringLiteral("[--store FILE] [--settings FILE] [--known N] [--max K]"),
            QStringLiteral("[--wordnet FOLDER] [--keep-names] TEXT...") },
        .description
        = QStringLiteral("Profiles the target texts (the TEXT paths ending in .txt, .docx or .pdf, duplicates\n"
                         "merged, in natural order) and writes a tab-separated table to standard output: a\n"
                         "header, then each type above lists 1 to N (in a later list or in no list; ignored\n"
                         "words are known) by descending frequency, its frequency, its base form in WordNet\n"
                         "and up to K simpler words as \"word (level)\": the other words of its senses, by\n"
                         "sense frequency, then those of the more general senses, each kept when all its\n"
                         "words lie in lists 1 to N. Names (types capitalised wherever they occur within\n"
                         "a sentence) are left out, and so are the senses WordNet marks as disparaging,\n"
                         "ethnic slurs, obscene or vulgar."),
        .exitStatus = QStringLiteral("0 on success, 1 when WordNet, a text or a level list could not be\n"
                                     "read, 2 on a usage error."),
    };
}

QList<CliOption> EasierCommand::options() const
{
    // The shared list options come first, so --help lists them before the command's own.
    return ListOptions::declared()
        + QList<CliOption> {
              { QStringLiteral("known"), QStringLiteral("N"),
                  QStringLiteral("Lists 1 to N are known (default %1; 0: none).").arg(KnownLevels::kDefault) },
              { QStringLiteral("max"), QStringLiteral("K"),
                  QStringLiteral("At most K simpler words for a type (default %1).").arg(kMostSimplerWords) },
              WordNetOption::declared(),
              { QStringLiteral("keep-names"), QString(),
                  QStringLiteral("Keep the names, with the simpler words of their senses.") },
          };
}

std::unique_ptr<SessionTask> EasierCommand::task(const QCommandLineParser &parser) const
{
    return std::make_unique<EasierTask>(parser);
}

} // namespace tallymere
