/*
 * Declares, reads and applies the list options shared by the subcommands; the Sets flags pick
 * which option groups a command declares and reads. The expected order is read from the parser,
 * then loadSettingsFile to fill the groups the command line left out, then tokenDefinitionError
 * and levelLists to check and order, and last applyToSettings, which copies the result into the
 * Settings globals. m_given, filled by read, is what lets a command-line group win over the
 * settings file; the token definition uses its optional instead.
 */
#include "ListOptions.h"

#include "config/InBuiltLists.h"
#include "config/Settings.h"
#include "core/CodePointOrder.h"
#include "core/PathOrder.h"
#include "settings/LoadSettings.h"
#include "text/Tokenizer.h"

namespace tallymere
{

namespace
{
// Option names shared by declared and read, so both stay in step.
const QString kList = QStringLiteral("list");
const QString kInBuilt = QStringLiteral("in-built");
const QString kIgnoreList = QStringLiteral("ignore-list");
const QString kIgnoreWord = QStringLiteral("ignore-word");
const QString kMasterList = QStringLiteral("master-list");
const QString kCaseSensitive = QStringLiteral("case-sensitive");
const QString kTokenDefinition = QStringLiteral("token-definition");
const QString kStore = QStringLiteral("store");
const QString kBreakLock = QStringLiteral("break-lock");
const QString kSettings = QStringLiteral("settings");
} // namespace

QList<CliOption> ListOptions::declared(Sets sets)
{
    QList<CliOption> options;
    // Each group is declared only when its flag is in sets; All (0x7f) holds every flag.
    if (sets & Lists) {
        options.append({ kList, QStringLiteral("FILE"),
            QStringLiteral("A level list (repeatable). Only .txt and .TXT files are\n"
                           "taken; duplicates are dropped and the lists are put in\n"
                           "natural order, which gives their levels 0, 1, 2 ...\n"
                           "Without --list the built-in default lists are used.") });
        options.append({ kInBuilt, QStringLiteral("NAME"),
            QStringLiteral("The lists of a built-in set, by its folder name or as\n"
                           "cefr, gsl or ngsl (see --resource-folder), after any\n"
                           "--list.") });
    }
    if (sets & Ignore) {
        options.append({ kIgnoreList, QStringLiteral("FILE"),
            QStringLiteral("The ignore list file (.txt, .pdf or .docx), one entry\n"
                           "per line. Default: none. One that cannot be read is\n"
                           "reported and ends the run with status 1.") });
        options.append({ kIgnoreWord, QStringLiteral("WORD"), QStringLiteral("An extra ignore word (repeatable).") });
    }
    if (sets & Master)
        options.append(
            { kMasterList, QStringLiteral("FILE"), QStringLiteral("The master family list. Default: none.") });
    if (sets & Case) {
        options.append({ kCaseSensitive, QString(),
            QStringLiteral("Keep letter case in the lists as loaded (by default\n"
                           "they are lower-cased) and in a text's word forms.\n"
                           "Words are still matched lower-cased and the\n"
                           "statistics count lower-cased types: Polish and\n"
                           "polish are one type, at the level of the later\n"
                           "list that holds either.") });
    }
    if (sets & TokenDefinition) {
        options.append({ kTokenDefinition, QStringLiteral("REGEX"),
            QStringLiteral("The regular expression of a token. Default: [\\p{L}]+") });
    }
    if (sets & Store) {
        options.append({ kStore, QStringLiteral("FILE"),
            QStringLiteral("Keep the store at FILE (rebuilt) for inspection; by\n"
                           "default a temporary store is used and removed. The\n"
                           "store is locked for the run (FILE.lock, and the file\n"
                           "itself, whatever its name): a second run on it is\n"
                           "refused. A file that is not a store of this program is\n"
                           "refused and left as it is. A store left by a run that\n"
                           "did not end is reported when it is opened again.") });
        options.append({ kBreakLock, QString(),
            QStringLiteral("Take the store over when its lock names a process of\n"
                           "another computer (left by a crash there, say). A store\n"
                           "in use on this computer is still refused.") });
    }
    if (sets & SettingsFile) {
        options.append({ kSettings, QStringLiteral("FILE"),
            QStringLiteral("A settings file exported by the window (.tlysettings):\n"
                           "its level lists, ignore list and extra ignore words,\n"
                           "master list, case setting and token definition are\n"
                           "used; each option above that is given overrides the\n"
                           "file's value (--ignore-list and --ignore-word together\n"
                           "replace the file's ignore list and extra words).") });
    }
    return options;
}

ListOptions ListOptions::read(const QCommandLineParser &parser, Sets sets)
{
    ListOptions options;
    if (sets & Lists) {
        // Every --list value is kept as given, duplicates and all; levelLists orders and filters
        // them later.
        options.lists = parser.values(kList);
        // A built-in set's lists come after the --list files.
        if (parser.isSet(kInBuilt)) {
            const Result<QStringList> set = InBuiltLists::levelLists(parser.value(kInBuilt));
            // A set that cannot be found adds no lists and leaves its message in inBuiltError for
            // the caller to report; reading goes on.
            options.lists += set.ok() ? set.value() : QStringList();
            options.inBuiltError = set.ok() ? QString() : QStringLiteral("--in-built: ") + set.error();
        }
    }
    if (sets & Ignore) {
        options.ignoreList = parser.value(kIgnoreList);
        options.ignoreWords = parser.values(kIgnoreWord);
    }
    if ((sets & Master))
        options.masterList = parser.value(kMasterList);
    if (sets & Case)
        options.caseSensitive = parser.isSet(kCaseSensitive);
    // tokenDefinition stays empty unless the option is given, so an empty optional means the
    // settings file or the global default decides.
    if ((sets & TokenDefinition) && parser.isSet(kTokenDefinition))
        options.tokenDefinition = parser.value(kTokenDefinition);
    if (sets & Store) {
        options.store = parser.value(kStore);
        options.breakLock = parser.isSet(kBreakLock);
    }
    if (sets & SettingsFile)
        options.settingsFile = parser.value(kSettings);
    // m_given records which groups appeared on the command line; --ignore-word alone marks all of
    // Ignore, so the file's ignore list is then not taken either.
    if ((sets & Lists) && (parser.isSet(kList) || parser.isSet(kInBuilt)))
        options.m_given |= Lists;
    if ((sets & Ignore) && (parser.isSet(kIgnoreList) || parser.isSet(kIgnoreWord)))
        options.m_given |= Ignore;
    if ((sets & Master) && parser.isSet(kMasterList))
        options.m_given |= Master;
    if ((sets & Case) && parser.isSet(kCaseSensitive))
        options.m_given |= Case;
    return options;
}

QString ListOptions::loadSettingsFile()
{
    if (settingsFile.isEmpty())
        return {};
    // Taken in as the window imports a settings file: over the defaults.
    if (const Status loaded = LoadSettings::load(settingsFile); !loaded.ok())
        return loaded.error();
    if (!(m_given & Lists)) {
        lists = Settings::LEVEL_LISTS;
        listsFromSettings = true;
    }
    if (!(m_given & Ignore)) {
        ignoreList = Settings::IGNORE_LIST_PATH;
        // The extra words are a set in Settings; they are copied out and sorted by code point so
        // their order is fixed, e.g. b, B, a become B, a, b.
        ignoreWords = QStringList(Settings::IGNORE_LIST_EXTRAS.cbegin(), Settings::IGNORE_LIST_EXTRAS.cend());
        std::sort(ignoreWords.begin(), ignoreWords.end(), codePointLess);
    }
    if (!(m_given & Master))
        masterList = Settings::MASTER_LIST;
    // The setting stores whether case is ignored and the option whether it is kept, so the value
    // is inverted.
    if (!(m_given & Case))
        caseSensitive = !Settings::IGNORE_CASE;
    if (!tokenDefinition) {
        tokenDefinition = Settings::TOKEN_DEFINITION;
        tokenDefinitionFromSettings = true;
    }
    // The globals go back to the defaults; the values taken live only in this object until
    // applyToSettings writes them.
    Settings::reset_to_defaults();
    return {};
}

QStringList ListOptions::levelLists() const
{
    // Only an empty list that did not come from a settings file falls back to the built-in
    // defaults.
    if (lists.isEmpty() && !listsFromSettings)
        return Settings::defaultLevelLists();
    return orderLevelListPaths(lists);
}

QStringList ListOptions::droppedLists() const
{
    const QStringList kept = levelLists();
    QStringList dropped;
    // Compared path by path with the ordered result, so a path kept at least once is never
    // reported and each dropped path appears once; with no --list nothing is dropped.
    for (const QString &path : lists) {
        if (!kept.contains(path) && !dropped.contains(path))
            dropped.append(path);
    }
    return dropped;
}

QString ListOptions::tokenDefinitionError() const
{
    if (!tokenDefinition)
        return {};
    // A tokenizer is built only to test the expression and is then discarded.
    const Result<Tokenizer> tokenizer = Tokenizer::create(*tokenDefinition);
    if (tokenizer.ok())
        return {};
    // The prefix names where the expression came from, so the message points at the option or at
    // the settings file.
    return (tokenDefinitionFromSettings ? QStringLiteral("--settings: token definition: ")
                                        : QStringLiteral("--token-definition: "))
        + tokenizer.error();
}

void ListOptions::applyToSettings() const
{
    // The ordered, filtered lists are stored, not the raw --list values.
    Settings::LEVEL_LISTS = levelLists();
    Settings::MASTER_LIST = masterList;
    Settings::IGNORE_LIST_PATH = ignoreList;
    Settings::IGNORE_LIST_EXTRAS = WordSet(ignoreWords.cbegin(), ignoreWords.cend());
    Settings::IGNORE_CASE = !caseSensitive;
    // Without a token definition the global keeps whatever it already holds.
    if (tokenDefinition)
        Settings::TOKEN_DEFINITION = *tokenDefinition;
}

} // namespace tallymere
