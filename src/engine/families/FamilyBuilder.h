#pragma once

#include "easier/Inflector.h"
#include "easier/WordNetDatabase.h"
#include "families/HeadwordList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tallymere
{

// What making the families found: the regular and irregular forms generated
// for the headwords, those kept and those dropped as invented, and the kept
// forms a lower level had already claimed.
struct FamilyCounts {
    qsizetype generated = 0;
    qsizetype kept = 0; // leading back to their headword
    qsizetype keptBySource = 0; // in a word class the source gives and the database lacks
    qsizetype dropped = 0;
    qsizetype claimedLower = 0;

    bool operator==(const FamilyCounts &other) const = default;
};

// The families of one level: one line each, the headword first.
struct FamilyList {
    QString name;
    QList<QStringList> families;

    // The list file's text: each family's forms joined by tabs, a line feed after each.
    QString text() const;
};

struct FamilyLists {
    QList<FamilyList> lists;
    FamilyCounts counts;
};

// Told the headwords done of all there are as the run goes; returning false
// stops it.
using FamilyProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Turns headword lists into word family lists, the forms coming from the
// engine's inflector and the lexical database's exception lists.
//
// A headword's family is its cell's variants ("a.m./A.M./am/AM" is one
// family, headed by the first), lower-cased, and the forms of each single-word
// variant in every word class of the database: the regular inflections and the
// irregular forms the exception lists give it. A generated form is kept only
// where it leads back to its headword in that word class through the
// database's base-form rules (the exception lists, then the detachable
// suffixes, to a lemma the index holds), or where the source gives the
// headword that word class; anything else would be a form nobody writes
// ("childs", "goodder"), and is dropped.
//
// Levels are read in order, lowest first. A form a lower level holds stays
// there only; a headword a lower level already holds brings its remaining
// forms to the family that holds it there, so that a word is never split over
// two levels. Within a level, the rows of one headword are one family, and a
// form two families claim goes to the first, except that every headword keeps
// its own line.
class FamilyBuilder
{
public:
    explicit FamilyBuilder(std::shared_ptr<const WordNetDatabase> database);

    FamilyLists build(const QList<HeadwordList> &lists) const;
    // The same, telling the progress; nothing when the progress stops it.
    std::optional<FamilyLists> build(const QList<HeadwordList> &lists, const FamilyProgress &progress) const;

    // The forms of one headword in list order, the headword first.
    QStringList familyOf(const HeadwordEntry &entry, FamilyCounts &counts) const;

    // The database's word class of a source's word class ("noun", "verb" and
    // "be-verb", "do-verb", "have-verb", "adjective", "adverb"); none for the
    // classes that take no endings ("determiner", "modal auxiliary").
    static std::optional<WordNetPos> wordClassOf(const QString &pos);

private:
    // Whether the word is an inflected form of another word in the class
    // ("was", "better", "does"): such a headword keeps its line but takes no
    // endings there.
    bool isFormOfAnother(const QString &word, WordNetPos pos) const;
    // The word classes a word the source gives no class is inflected in: those
    // the database holds it in with a sense seen in its tagged texts ("be" and
    // "go" are no nouns of everyday English), or else all it holds it in.
    QList<WordNetPos> wordClasses(const QString &word) const;

    std::shared_ptr<const WordNetDatabase> m_database;
    Inflector m_inflector;
};

} // namespace tallymere
