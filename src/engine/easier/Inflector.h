#pragma once

#include "easier/WordNetDatabase.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tallymere
{

// The inflection of a word form: what its base-form rules detached from it,
// or what its line of an exception list makes of it.
enum class Inflection {
    None,
    Plural, // nouns
    ThirdPerson, // verbs: third person singular present
    Past,
    PastParticiple,
    PresentParticiple, // verbs: the -ing form
    Comparative, // adjectives and adverbs
    Superlative,
};

// A form made by the inflector; when no form is known it is the base form
// itself, with known false.
struct InflectedForm {
    QString text;
    bool known = true;
};

// Inflects English words of the lexical database: the irregular forms come
// from its exception lists read backwards (bought, went, policemen), the
// others from the spelling rules (-s/-es/-ies, -ed/-d/-ied, -ing with a
// dropped e, -er/-est), and none is invented: where the rules would have to
// double a consonant ("hit", "stop") only the exception list knows the form.
class Inflector
{
public:
    explicit Inflector(std::shared_ptr<const WordNetDatabase> database);

    // The inflections a part of speech takes.
    static QList<Inflection> inflectionsOf(WordNetPos pos);
    // What a line of the part of speech's exception list makes of its form:
    // nouns plurals; verbs -ing forms, third persons ("has"), past participles
    // ("given", "gone", "begun") or pasts; adjectives and adverbs superlatives
    // (ending in -st) or comparatives.
    static Inflection inflectionOfException(WordNetPos pos, QByteArrayView form);

    // The form of a lower-case word in the inflection; empty when none is known.
    QString form(const QString &word, WordNetPos pos, Inflection inflection) const;
    // The known forms of a lower-case word in every inflection of the part of
    // speech, each once, for a word family.
    QStringList forms(const QString &word, WordNetPos pos) const;
    // A lemma (lower case, a space between the words of a collocation)
    // inflected as a whole when the exception list has it ("joined forces"),
    // else at its head: the first word of a verb ("gave up"), the last of any
    // other ("computer mice"). Without a known form, the lemma with known false.
    InflectedForm inflect(const QString &lemma, WordNetPos pos, Inflection inflection) const;

    // The text written with the letter case of original: all capitals when
    // original is (and longer than one letter), a capital first letter when
    // original has one, else as it stands.
    static QString withCaseOf(const QString &original, const QString &text);

private:
    std::optional<QString> irregular(const QString &word, WordNetPos pos, Inflection inflection) const;
    QString regular(const QString &word, WordNetPos pos, Inflection inflection) const;

    std::shared_ptr<const WordNetDatabase> m_database;
};

} // namespace tallymere
