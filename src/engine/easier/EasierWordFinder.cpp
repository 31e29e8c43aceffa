#include "easier/EasierWordFinder.h"

#include "text/UnicodeLowerCase.h"

#include <QSet>

#include <algorithm>

namespace tallymere
{

namespace
{

struct SenseSource {
    WordNetIndexEntry entry;
    Inflection inflection = Inflection::None;
};

QString spaced(const QByteArray &lemma)
{
    QString text = QString::fromUtf8(lemma);
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

} // namespace

EasierWordFinder::EasierWordFinder(std::shared_ptr<const WordNetDatabase> database, ListLevels levels, int knownLevels)
    : m_database(std::move(database))
    , m_levels(std::move(levels))
    , m_knownLevels(knownLevels)
{
}

std::optional<qint64> EasierWordFinder::knownLevel(const QString &words) const
{
    std::optional<qint64> highest;
    qsizetype begin = 0;
    const auto separator = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('-'); };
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
    lower.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QList<BaseForm> bases = base_forms(*m_database, lower.toUtf8());
    if (bases.isEmpty())
        return result;
    result.baseForm = spaced(bases.first().lemma);

    QList<SenseSource> sources;
    QSet<QString> taken { UnicodeLowerCase::lower(word) };
    for (const BaseForm &base : bases) {
        SenseSource source;
        const Result<bool> found = m_database->findIndex(base.pos, base.lemma, source.entry);
        if (!found.ok())
            return Result<EasierWord>::failure(found.error());
        if (!found.value())
            continue;
        source.inflection = base.inflection;
        sources.append(source);
        taken.insert(UnicodeLowerCase::lower(spaced(base.lemma)));
    }
    std::stable_sort(sources.begin(), sources.end(),
        [](const SenseSource &a, const SenseSource &b) { return a.entry.taggedSenses > b.entry.taggedSenses; });

    // The lemmas of a synset, those with more tagged senses first.
    // The lemmas of a synset within the known levels, those with more tagged
    // senses first. The levels are looked up first: most lemmas fail there,
    // before their index entries are searched.
    const auto addLemmas = [&](const WordNetSynset &synset, const SenseSource &source, bool moreGeneral) -> Status {
        struct Ranked {
            QString text;
            QString key;
            qint64 level;
            int tagged;
        };
        QList<Ranked> ranked;
        for (const QByteArray &lemma : synset.lemmas) {
            const QString text = spaced(lemma);
            const QString key = UnicodeLowerCase::lower(text);
            // A single letter is an abbreviation ("K" for a thousand), no word to write instead.
            if (text.size() < 2 || taken.contains(key))
                continue;
            const std::optional<qint64> level = knownLevel(text);
            if (!level)
                continue;
            WordNetIndexEntry entry;
            const Result<bool> found = m_database->findIndex(synset.pos, lemma.toLower(), entry);
            if (!found.ok())
                return Status::failure(found.error());
            ranked.append({ text, key, *level, found.value() ? entry.taggedSenses : 0 });
        }
        std::stable_sort(
            ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) { return a.tagged > b.tagged; });
        for (const Ranked &candidate : std::as_const(ranked)) {
            if (taken.contains(candidate.key))
                continue;
            taken.insert(candidate.key);
            result.candidates.append({ candidate.text, candidate.level, moreGeneral, synset.pos, source.inflection });
        }
        return {};
    };

    QList<QPair<WordNetSynset, qsizetype>> synsets; // with the index of their source
    for (qsizetype s = 0; s < sources.size(); ++s) {
        for (const qint64 offset : std::as_const(sources.at(s).entry.synsetOffsets)) {
            const Result<WordNetSynset> synset = m_database->synset(sources.at(s).entry.pos, offset);
            if (!synset.ok())
                return Result<EasierWord>::failure(synset.error());
            if (const Status added = addLemmas(synset.value(), sources.at(s), false); !added.ok())
                return Result<EasierWord>::failure(added.error());
            synsets.append({ synset.value(), s });
        }
    }
    for (const auto &[synset, s] : std::as_const(synsets)) {
        for (const WordNetSynset::Pointer &pointer : synset.hypernyms) {
            const Result<WordNetSynset> general = m_database->synset(pointer.pos, pointer.offset);
            if (!general.ok())
                return Result<EasierWord>::failure(general.error());
            if (const Status added = addLemmas(general.value(), sources.at(s), true); !added.ok())
                return Result<EasierWord>::failure(added.error());
        }
    }
    return result;
}

} // namespace tallymere
