/*
 * Finds the base forms of a word form in each part of speech, keeping only lemmas the database's
 * index holds. For each part of speech it tries, in this order, the form itself, the bases from
 * the exception list, and then each suffix rule of that part of speech: the rule cuts the suffix
 * and puts the rule's ending in its place. The first match of a lemma within one part of speech is
 * kept, so the earlier sources win.
 */
#include "easier/BaseForms.h"

#include <span>

namespace tallymere
{

namespace
{

// One rule for undoing a regular inflection: cut the suffix from the form, append the ending, and
// record the inflection this implies. For example, "ies" to "y" turns "ponies" into "pony".
struct Detachment {
    const char *suffix;
    const char *ending;
    Inflection inflection;
};

constexpr Detachment kNounRules[] = {
    { "s", "", Inflection::Plural },
    { "ses", "s", Inflection::Plural },
    { "xes", "x", Inflection::Plural },
    { "zes", "z", Inflection::Plural },
    { "ches", "ch", Inflection::Plural },
    { "shes", "sh", Inflection::Plural },
    { "men", "man", Inflection::Plural },
    { "ies", "y", Inflection::Plural },
};
// Several rules share a suffix and leave different stems, and only the stems the index holds
// survive. For example, "hoped" gives both "hope" (ending "e") and "hop" (no ending).
constexpr Detachment kVerbRules[] = {
    { "s", "", Inflection::ThirdPerson },
    { "ies", "y", Inflection::ThirdPerson },
    { "es", "e", Inflection::ThirdPerson },
    { "es", "", Inflection::ThirdPerson },
    { "ed", "e", Inflection::Past },
    { "ed", "", Inflection::Past },
    { "ing", "e", Inflection::PresentParticiple },
    { "ing", "", Inflection::PresentParticiple },
};
constexpr Detachment kAdjectiveRules[] = {
    { "er", "", Inflection::Comparative },
    { "est", "", Inflection::Superlative },
    { "er", "e", Inflection::Comparative },
    { "est", "e", Inflection::Superlative },
};

// Adverbs have no rules, so for them only the form itself and the exception bases are tried.
std::span<const Detachment> rulesOf(WordNetPos pos)
{
    switch (pos) {
    case WordNetPos::Noun:
        return kNounRules;
    case WordNetPos::Verb:
        return kVerbRules;
    case WordNetPos::Adjective:
        return kAdjectiveRules;
    case WordNetPos::Adverb:
        break;
    }
    return {};
}

} // namespace

QList<BaseForm> base_forms(const WordNetDatabase &database, QByteArrayView form)
{
    QList<BaseForm> found;
    if (form.isEmpty())
        return found;
    for (int p = 0; p < kWordNetPosCount; ++p) {
        const auto pos = static_cast<WordNetPos>(p);
        // Marks where this part of speech's results begin, so a lemma is checked for duplicates
        // only within its own part of speech. The same lemma may still appear once under each part
        // of speech.
        const qsizetype first = found.size();
        const auto add = [&](const QByteArray &lemma, Inflection inflection) {
            for (qsizetype i = first; i < found.size(); ++i) {
                if (found.at(i).lemma == lemma)
                    return;
            }
            if (database.hasLemma(pos, lemma))
                found.append({ pos, lemma, inflection });
        };
        // The form itself goes first, with no inflection, so it wins over any rule that rebuilds
        // the same lemma.
        add(form.toByteArray(), Inflection::None);
        for (const QByteArray &base : database.exceptions(pos, form))
            add(base, base == form ? Inflection::None : Inflector::inflectionOfException(pos, form));
        // A noun ending in -ss is no plural, and a word of two letters has no suffix to detach.
        if (form.size() <= 2 || (pos == WordNetPos::Noun && form.endsWith("ss")))
            continue;
        // Rules are tried in table order, so when two rules give the same lemma, the inflection of
        // the earlier rule is the one kept.
        for (const Detachment &rule : rulesOf(pos)) {
            const QByteArrayView suffix(rule.suffix);
            // Requiring a longer form than the suffix leaves a non-empty stem. For example, the
            // noun "boxes" gives "boxe" under "s" and "box" under "xes", and only the lemmas the
            // index holds are added.
            if (form.size() > suffix.size() && form.endsWith(suffix))
                add(form.first(form.size() - suffix.size()).toByteArray() + rule.ending, rule.inflection);
        }
    }
    return found;
}

} // namespace tallymere
