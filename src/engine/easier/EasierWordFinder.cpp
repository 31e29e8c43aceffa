/*
 * Finds easier words to write instead of a word, for the word's senses and for the more general
 * senses above them. It takes the word's base forms and their index entries, reads the synset of
 * each sense, and offers the lemmas within the known word-list levels, inflected the way the word
 * was. After all direct senses it reads their hypernyms, whose lemmas are marked as more general.
 * Within one call to find, the read-synset cache, the set of keys already offered, the set of
 * visited synsets and the step and byte budget are all shared by every pass. Senses that are
 * offensive in themselves, and lemmas that are offensive, are left out.
 */
#include "easier/EasierWordFinder.h"

#include "text/UnicodeLowerCase.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace tallymere
{

namespace
{

// One base form's index entry, together with the inflection that led from the searched word to it;
// every candidate drawn from this entry is given that same inflection.
struct SenseSource {
    WordNetIndexEntry entry;
    Inflection inflection = Inflection::None;
};

// The usage domains whose senses are never offered.
bool isOffensiveDomain(const QByteArray &lemma)
{
    // The domain lemma is lowered first, so a differently cased name still matches.
    const QByteArray lower = lemma.toLower();
    return lower == "disparagement" || lower == "ethnic_slur" || lower == "obscenity" || lower == "vulgarism";
}

// Database lemmas join the words of a collocation with "_"; the text shown to the user uses spaces
// instead.
QString spaced(const QByteArray &lemma)
{
    QString text = QString::fromUtf8(lemma);
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

} // namespace

EasierWordFinder::EasierWordFinder(std::shared_ptr<const WordNetDatabase> database, ListLevels levels, int knownLevels)
    : m_database(database)
    , m_inflector(std::move(database))
    , m_levels(std::move(levels))
    , m_knownLevels(knownLevels)
{
}

// Splits on spaces and hyphens and requires every piece to have a level in [0, m_knownLevels); the
// result is the highest of these levels. For example, "ice-cream" with levels 1 and 2 and three
// known levels gives 2; if "cream" had level 3, the result would be nullopt. Empty pieces are
// skipped, and a text made only of separators gives nullopt.
std::optional<qint64> EasierWordFinder::knownLevel(const QString &words) const
{
    std::optional<qint64> highest;
    qsizetype begin = 0;
    const auto separator = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('-'); };
    // The loop runs up to words.size() inclusive, so the last piece is also checked.
    for (qsizetype at = 0; at <= words.size(); ++at) {
        if (at < words.size() && !separator(words.at(at)))
            continue;
        if (at > begin) {
            const std::optional<qint64> level = m_levels.level(QStringView(words).sliced(begin, at - begin));
            if (!level || *level < 0 || *level >= m_knownLevels)
                return std::nullopt;
            highest = std::max(highest.value_or(0), *level);
        }
        begin = at + 1;
    }
    return highest;
}

Result<EasierWord> EasierWordFinder::find(const QString &word) const
{
    EasierWord result;
    QString lower = UnicodeLowerCase::lower(word);
    // Underscores match the way the database writes collocations.
    lower.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QList<BaseForm> bases = base_forms(*m_database, lower.toUtf8());
    // A word with no base form gives an empty result, which is not an error.
    if (bases.isEmpty())
        return result;
    // The shown base form is the first one found: that of the earliest part of speech in enum
    // order, and the form itself when it is indexed.
    result.baseForm = spaced(bases.first().lemma);

    // The work a word may cost is bounded, however the database is made: each
    // synset is read once, and the reading stops with a message past the budget.
    qsizetype steps = 0, bytes = 0;
    const auto overBudget = [&] {
        return Result<EasierWord>::failure(
            QStringLiteral("The WordNet data in '%1' is damaged: the word '%2' leads to too many senses.")
                .arg(m_database->folder(), word));
    };
    // Each synset read and each index lookup costs one step; a synset also costs the size of its
    // line in bytes. The function gives false once either total goes past its limit.
    const auto spend = [&](qsizetype cost) {
        ++steps;
        bytes += cost;
        return steps <= kMaxStepsPerWord && bytes <= kMaxBytesPerWord;
    };
    std::map<std::pair<int, qint64>, WordNetSynset> read; // its entries stay where they are
    QString fault;
    // Synsets are cached by part of speech and offset, so a synset reached along several paths is
    // read and charged only once.
    const auto synsetAt = [&](WordNetPos pos, qint64 offset) -> const WordNetSynset * {
        const std::pair<int, qint64> key { int(pos), offset };
        if (const auto known = read.find(key); known != read.end())
            return &known->second;
        const Result<WordNetSynset> synset = m_database->synset(pos, offset);
        // A read error is kept in fault. A budget stop leaves fault empty, and failed() uses this
        // difference to choose between the damage message and the read error.
        if (!synset.ok()) {
            fault = synset.error();
            return nullptr;
        }
        if (!spend(synset->lineBytes))
            return nullptr;
        return &read.emplace(key, synset.value()).first->second;
    };
    const auto failed = [&] { return fault.isEmpty() ? overBudget() : Result<EasierWord>::failure(fault); };
    // The numbers of the synset's lemmas in a usage domain of disparagement, slur,
    // obscenity or vulgarism; 0 stands for all of them.
    const auto offensive = [&](const WordNetSynset &synset, QSet<int> &words) {
        // For each usage domain, reads the domain's synset. If any of its lemmas names an
        // offensive domain, the domain's word number goes into words. The function gives false
        // only when a domain synset cannot be read or the budget runs out.
        for (const WordNetSynset::Domain &domain : synset.usageDomains) {
            const WordNetSynset *target = synsetAt(domain.pos, domain.offset);
            if (!target)
                return false;
            for (const QByteArray &lemma : target->lemmas) {
                if (isOffensiveDomain(lemma)) {
                    words.insert(domain.word);
                    break;
                }
            }
        }
        return true;
    };

    QList<SenseSource> sources;
    // The word itself and each of its indexed base lemmas are marked as taken, so none of them is
    // offered as its own replacement.
    QSet<QString> taken { UnicodeLowerCase::lower(word) };
    for (const BaseForm &base : bases) {
        SenseSource source;
        const Result<bool> found = m_database->findIndex(base.pos, base.lemma, source.entry);
        if (!found.ok())
            return Result<EasierWord>::failure(found.error());
        // An index lookup costs one step and no bytes.
        if (!spend(0))
            return overBudget();
        if (!found.value())
            continue;
        source.inflection = base.inflection;
        sources.append(source);
        taken.insert(UnicodeLowerCase::lower(spaced(base.lemma)));
    }
    // The stable sort puts base forms with more tagged senses first; ties keep the order
    // base_forms gave.
    std::stable_sort(sources.begin(), sources.end(),
        [](const SenseSource &a, const SenseSource &b) { return a.entry.taggedSenses > b.entry.taggedSenses; });

    // The lemmas of a synset within the known levels, those with more tagged
    // senses first. The levels are looked up first: most lemmas fail there,
    // before their index entries are searched.
    const auto addLemmas = [&](const WordNetSynset &synset, const SenseSource &source, bool moreGeneral,
                               const QSet<int> &left) -> Status {
        struct Ranked {
            QString text;
            QString key;
            qint64 level;
            int tagged;
        };
        QList<Ranked> ranked;
        for (qsizetype i = 0; i < synset.lemmas.size(); ++i) {
            const QByteArray &lemma = synset.lemmas.at(i);
            const QString text = spaced(lemma);
            const QString key = UnicodeLowerCase::lower(text);
            // A single letter is an abbreviation ("K" for a thousand), no word to write instead.
            if (text.size() < 2 || taken.contains(key) || left.contains(int(i + 1)))
                continue;
            const std::optional<qint64> level = knownLevel(text);
            if (!level)
                continue;
            WordNetIndexEntry entry;
            const Result<bool> found = m_database->findIndex(synset.pos, lemma.toLower(), entry);
            if (!found.ok())
                return Status::failure(found.error());
            if (!spend(0))
                return Status::failure(overBudget().error());
            // A lemma missing from the index ranks with no tagged senses.
            ranked.append({ text, key, *level, found.value() ? entry.taggedSenses : 0 });
        }
        std::stable_sort(
            ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) { return a.tagged > b.tagged; });
        for (const Ranked &candidate : std::as_const(ranked)) {
            // Checked again because two lemmas of one synset can lower to the same key, or an
            // earlier candidate may already have taken the key.
            if (taken.contains(candidate.key))
                continue;
            taken.insert(candidate.key);
            // The candidate receives the searched word's inflection; form.known records whether
            // the inflector knew the resulting form.
            const InflectedForm form
                = m_inflector.inflect(UnicodeLowerCase::lower(candidate.text), synset.pos, source.inflection);
            result.candidates.append(
                { candidate.text, candidate.level, moreGeneral, synset.pos, source.inflection, form.text, form.known });
        }
        return {};
    };

    // Only direct senses that gave words are kept here; their hypernyms are read in the second
    // pass.
    QList<QPair<WordNetSynset, qsizetype>> synsets; // with the index of their source
    // This set is shared by both passes, so a hypernym that is also a direct sense, or one shared
    // by two senses, is handled only once.
    QSet<QPair<int, qint64>> visited;
    for (qsizetype s = 0; s < sources.size(); ++s) {
        const SenseSource &source = sources.at(s);
        for (const qint64 offset : std::as_const(source.entry.synsetOffsets)) {
            if (visited.contains({ int(source.entry.pos), offset }))
                continue;
            visited.insert({ int(source.entry.pos), offset });
            const WordNetSynset *synset = synsetAt(source.entry.pos, offset);
            if (!synset)
                return failed();
            // A sense in which the word itself is offensive gives no words at all.
            QSet<int> left;
            if (!offensive(*synset, left))
                return failed();
            // The whole sense is dropped when the usage domain covers all its lemmas (0) or covers
            // the lemma that matches the source entry's own lemma.
            bool own = left.contains(0);
            for (qsizetype i = 0; i < synset->lemmas.size() && !own; ++i)
                own = left.contains(int(i + 1)) && synset->lemmas.at(i).toLower() == source.entry.lemma;
            if (own)
                continue;
            if (const Status added = addLemmas(*synset, source, false, left); !added.ok())
                return Result<EasierWord>::failure(added.error());
            synsets.append({ *synset, s });
        }
    }
    // This pass runs only after every direct sense is done, so all more general candidates come
    // after all direct ones.
    for (const auto &[synset, s] : std::as_const(synsets)) {
        for (const WordNetSynset::Pointer &pointer : synset.hypernyms) {
            if (visited.contains({ int(pointer.pos), pointer.offset }))
                continue;
            visited.insert({ int(pointer.pos), pointer.offset });
            const WordNetSynset *general = synsetAt(pointer.pos, pointer.offset);
            if (!general)
                return failed();
            QSet<int> left;
            if (!offensive(*general, left))
                return failed();
            // A hypernym whose lemmas are all offensive is skipped entirely; otherwise only its
            // offensive lemmas are left out, through left.
            if (left.contains(0))
                continue;
            if (const Status added = addLemmas(*general, sources.at(s), true, left); !added.ok())
                return Result<EasierWord>::failure(added.error());
        }
    }
    // Candidates are in the order they were found: direct senses by source and sense, then
    // hypernyms.
    return result;
}

} // namespace tallymere
