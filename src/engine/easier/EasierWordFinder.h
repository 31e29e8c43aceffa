#pragma once

#include "core/Result.h"
#include "easier/BaseForms.h"
#include "easier/WordNetDatabase.h"
#include "profiling/ListLevels.h"

#include <QList>
#include <QString>

#include <memory>

namespace tallymere
{

// A word that could replace another, with its level among the loaded lists.
struct EasierCandidate {
    QString word; // the lemma with spaces between the words of a collocation
    qint64 level = 0; // the highest level of its words
    bool moreGeneral = false; // a lemma of a direct hypernym, not a synonym
    WordNetPos pos = WordNetPos::Noun;
    Inflection inflection = Inflection::None; // detached from the word it replaces
    // The candidate in that inflection, in lower case: the base form itself,
    // with formKnown false, when no form is known.
    QString form;
    bool formKnown = true;
};

// The simpler words of one word form.
struct EasierWord {
    QString baseForm; // the first base form the database holds; empty when it holds none
    QList<EasierCandidate> candidates;
};

// Finds, for a word form, the words within the known levels that could replace
// it: the other lemmas of the synsets of its base forms (parts of speech with
// more tagged senses first, synsets in the index's order of sense frequency,
// and within a synset lemmas with more tagged senses first), then the lemmas of
// each synset's direct hypernyms, marked as more general. A candidate is kept
// when every word of it has a level below knownLevels, as the profile gives it
// (the family's level, through the master list), and it is more than a single
// letter; each candidate comes once, in the inflection of the word it
// replaces as the Inflector makes it. A sense in a usage domain of
// disparagement, ethnic slur, obscenity or vulgarism is left out, and so is a
// lemma marked so within a sense.
class EasierWordFinder
{
public:
    // The most synsets and index entries one word may read, and the most bytes
    // of their lines: far above what any word of the real database needs.
    static constexpr qsizetype kMaxStepsPerWord = 4096;
    static constexpr qsizetype kMaxBytesPerWord = qsizetype(16) << 20;

    EasierWordFinder(std::shared_ptr<const WordNetDatabase> database, ListLevels levels, int knownLevels);

    // Fails with the database's message when a file it needs is damaged, and
    // when the word would cost more than the bounds above.
    Result<EasierWord> find(const QString &word) const;

    // The level of a word or collocation: the highest level of its words, none
    // when a word of it is in no list or outside the known levels.
    std::optional<qint64> knownLevel(const QString &words) const;

    int knownLevels() const { return m_knownLevels; }
    const ListLevels &levels() const { return m_levels; }

private:
    std::shared_ptr<const WordNetDatabase> m_database;
    Inflector m_inflector;
    ListLevels m_levels;
    int m_knownLevels = 0;
};

} // namespace tallymere
