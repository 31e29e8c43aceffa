/*
 * Makes English inflected forms of lexical-database lemmas in two steps. irregular reads the part
 * of speech's exception list backwards, keeping the forms whose kind, as inflectionOfException
 * classifies it, is the one asked for. regular applies spelling rules only when the list gives
 * nothing at all. form joins the two and rejects inflections the part of speech does not take;
 * forms collects a word's distinct forms, and inflect applies form to a collocation's head word.
 * Throughout, an empty string means no form is known, and the rules return it rather than double a
 * consonant.
 */
#include "easier/Inflector.h"

namespace tallymere
{

namespace
{

bool isVowel(QChar c)
{
    // Only lower-case a, e, i, o, u count; y is handled by each caller, and a capital letter
    // counts as a consonant, so the rules expect lower-case words.
    return QStringView(u"aeiou").contains(c);
}

bool isConsonant(QChar c)
{
    return c.isLetter() && !isVowel(c);
}

bool endsWithConsonantY(const QString &word)
{
    // "carry" matches, "play" does not, since its y follows a vowel.
    return word.size() >= 2 && word.endsWith(QLatin1Char('y')) && isConsonant(word.at(word.size() - 2));
}

bool endsWithSibilant(const QString &word)
{
    for (const char *ending : { "s", "x", "z", "ch", "sh" }) {
        if (word.endsWith(QLatin1String(ending)))
            return true;
    }
    return false;
}

// The syllables of a word, counted as its groups of vowels (y included), a
// silent final e ("large") not counted.
int syllables(const QString &word)
{
    int groups = 0;
    bool inVowels = false;
    for (const QChar c : word) {
        const bool vowel = isVowel(c) || c == QLatin1Char('y');
        if (vowel && !inVowels)
            ++groups;
        inVowels = vowel;
    }
    // "large" has groups a and e, 2, and loses the e after g, giving 1; "table" keeps 2 because of
    // its "le"; "free" is one group and is never reduced.
    if (groups > 1 && word.endsWith(QLatin1Char('e')) && !word.endsWith(QStringLiteral("le"))
        && !isVowel(word.at(word.size() - 2)))
        --groups;
    return groups;
}

// A word of one syllable that ends in a consonant after a single vowel
// ("stop", "big", "quit"): its suffixes double that consonant.
bool doublesItsConsonant(const QString &word)
{
    // "stop": one syllable, p after the single vowel o after the consonant t, so it doubles;
    // "rain" does not, since i follows the vowel a.
    if (word.size() < 2 || syllables(word) != 1)
        return false;
    const QChar last = word.back();
    // A final w, x or y is never doubled ("fix", "play").
    if (!isConsonant(last) || QStringView(u"wxy").contains(last))
        return false;
    const QChar vowel = word.at(word.size() - 2);
    if (!isVowel(vowel))
        return false;
    if (word.size() == 2)
        return true;
    const QChar before = word.at(word.size() - 3);
    // "quit" counts because its u belongs to qu: one vowel group i, t after it, u with q before.
    return isConsonant(before)
        || (before == QLatin1Char('u') && word.size() >= 4 && word.at(word.size() - 4) == QLatin1Char('q'));
}

bool looksLikePastParticiple(QByteArrayView form)
{
    // A heuristic on the exception form's ending: "given", "gone", "begun" are participles, while
    // "went" or "bought" fall through to pasts.
    for (const char *ending : { "en", "wn", "ne", "un", "ain", "orn" }) {
        if (form.endsWith(ending))
            return true;
    }
    return false;
}

QByteArray key(const QString &word)
{
    // The database keys collocations with underscores, so "give up" is looked up as "give_up";
    // spaced reverses this for the forms it returns.
    QString text = word;
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text.toUtf8();
}

QString spaced(const QByteArray &form)
{
    QString text = QString::fromUtf8(form);
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

} // namespace

Inflector::Inflector(std::shared_ptr<const WordNetDatabase> database)
    : m_database(std::move(database))
{
}

QList<Inflection> Inflector::inflectionsOf(WordNetPos pos)
{
    switch (pos) {
    case WordNetPos::Noun:
        return { Inflection::Plural };
    case WordNetPos::Verb:
        return { Inflection::ThirdPerson, Inflection::Past, Inflection::PastParticiple, Inflection::PresentParticiple };
    case WordNetPos::Adjective:
    case WordNetPos::Adverb:
        // Adjectives and adverbs fall through to the comparative and the superlative after the
        // switch.
        break;
    }
    return { Inflection::Comparative, Inflection::Superlative };
}

Inflection Inflector::inflectionOfException(WordNetPos pos, QByteArrayView form)
{
    switch (pos) {
    case WordNetPos::Noun:
        return Inflection::Plural;
    case WordNetPos::Verb:
        if (form.endsWith("ing"))
            return Inflection::PresentParticiple;
        // "has", "is", "caddies"; "was" is a past.
        if (form.endsWith('s') && !form.endsWith("ss") && form != "was")
            return Inflection::ThirdPerson;
        // Any other verb form is a past participle or a past, judged by its ending alone.
        return looksLikePastParticiple(form) ? Inflection::PastParticiple : Inflection::Past;
    case WordNetPos::Adjective:
    case WordNetPos::Adverb:
        break;
    }
    // "best" is a superlative, "better" a comparative.
    return form.endsWith("st") ? Inflection::Superlative : Inflection::Comparative;
}

// The form the exception list gives; a past serves as the past participle
// where the list has no other ("bought", "stopped"), unless it is a vowel
// away from the base form ("ran", "came": the participles "run", "come" are
// listed nowhere). None when the list gives no form of the inflection; empty
// when it gives more than one that could serve ("am", "are", "was", "were")
// or only a past that may not serve.
std::optional<QString> Inflector::irregular(const QString &word, WordNetPos pos, Inflection inflection) const
{
    const QByteArray base = key(word);
    QList<QByteArray> fitting, pasts;
    for (const QByteArray &form : m_database->exceptionForms(pos, base)) {
        const Inflection kind = inflectionOfException(pos, form);
        if (kind == inflection)
            fitting.append(form);
        else if (inflection == Inflection::PastParticiple && kind == Inflection::Past)
            pasts.append(form);
    }
    // Exactly one fitting form is the answer; several return an empty string, which form treats as
    // known-but-ambiguous and so never tries the rules.
    if (fitting.size() == 1)
        return spaced(fitting.first());
    if (fitting.size() > 1)
        return QString();
    if (pasts.isEmpty())
        return std::nullopt;
    if (pasts.size() > 1)
        return QString();
    // A past used as participle must not be a one-letter change of a base of the same length:
    // "ran" against "run" differs only at index 1, so the result is empty, while "bought" against
    // "buy" differs in length and is returned.
    const QByteArray &past = pasts.first();
    qsizetype differences = 0;
    for (qsizetype i = 0; i < past.size() && past.size() == base.size(); ++i)
        differences += past.at(i) != base.at(i) ? 1 : 0;
    if (past.size() == base.size() && differences == 1)
        return QString();
    return spaced(past);
}

QString Inflector::regular(const QString &word, WordNetPos pos, Inflection inflection) const
{
    // A collocation is never inflected here; inflect passes only its head word.
    if (word.isEmpty() || word.contains(QLatin1Char(' ')))
        return QString();
    const QString stem = word.first(word.size() - 1);
    switch (inflection) {
    case Inflection::None:
        return word;
    case Inflection::Plural: {
        // A noun ending in an s after a consonant or e is a plural already
        // ("papers" beside "paper") or the same in both numbers ("news",
        // "species"): only the first is known.
        if (word.endsWith(QLatin1Char('s')) && word.size() >= 3 && !word.endsWith(QStringLiteral("ss"))
            && !QStringView(u"aiouy").contains(word.at(word.size() - 2))) {
            // "papers" has the noun lemma "paper" under its stem, so it is its own plural; a
            // 3-letter word or one without such a stem yields an empty string.
            if (word.size() >= 4 && m_database->hasLemma(WordNetPos::Noun, key(stem)))
                return word;
            return QString();
        }
        // A compound of "man" ("policeman") takes "men"; a word that merely
        // ends so may not ("human", "talisman"), and "woman" is listed nowhere.
        if (word.endsWith(QStringLiteral("man"))) {
            const QByteArray first = key(word.first(word.size() - 3));
            // The size test keeps words of fewer than 6 letters ("human") from the lookup, so they
            // get no plural; "policeman" gives "policemen" when "police" is a lemma of any part of
            // speech.
            for (int p = 0; p < kWordNetPosCount && word.size() >= 6; ++p) {
                if (m_database->hasLemma(static_cast<WordNetPos>(p), first))
                    return word.first(word.size() - 3) + QStringLiteral("men");
            }
            return QString();
        }
        // "city" gives "cities", "box" gives "boxes", "day" gives "days".
        if (endsWithConsonantY(word))
            return stem + QStringLiteral("ies");
        if (endsWithSibilant(word))
            return word + QStringLiteral("es");
        return word + QLatin1Char('s');
    }
    case Inflection::ThirdPerson:
        if (endsWithConsonantY(word))
            return stem + QStringLiteral("ies");
        // "go" gives "goes", "pass" gives "passes", "carry" gives "carries".
        if (endsWithSibilant(word)
            || (word.endsWith(QLatin1Char('o')) && word.size() >= 2 && isConsonant(word.at(word.size() - 2))))
            return word + QStringLiteral("es");
        return word + QLatin1Char('s');
    case Inflection::Past:
    case Inflection::PastParticiple:
        // "stop" would need "stopped", which the rules do not make, so only the exception list can
        // supply it; "hope" gives "hoped", "carry" gives "carried".
        if (doublesItsConsonant(word))
            return QString();
        if (word.endsWith(QLatin1Char('e')))
            return word + QLatin1Char('d');
        if (endsWithConsonantY(word))
            return stem + QStringLiteral("ied");
        return word + QStringLiteral("ed");
    case Inflection::PresentParticiple:
        if (doublesItsConsonant(word))
            return QString();
        // "lie" gives "lying", "make" gives "making"; "see", "dye", "hoe" and the 2-letter "be"
        // keep their e ("seeing", "being").
        if (word.endsWith(QStringLiteral("ie")))
            return word.first(word.size() - 2) + QStringLiteral("ying");
        if (word.size() > 2 && word.endsWith(QLatin1Char('e')) && !word.endsWith(QStringLiteral("ee"))
            && !word.endsWith(QStringLiteral("ye")) && !word.endsWith(QStringLiteral("oe")))
            return stem + QStringLiteral("ing");
        return word + QStringLiteral("ing");
    case Inflection::Comparative:
    case Inflection::Superlative: {
        const bool comparative = inflection == Inflection::Comparative;
        const QString ending = comparative ? QStringLiteral("er") : QStringLiteral("est");
        const int count = syllables(word);
        const bool adverbInLy = pos == WordNetPos::Adverb && word.endsWith(QStringLiteral("ly"));
        // Only one-syllable words and two-syllable ones in a consonant plus y take -er and -est:
        // "large" gives "larger", "happy" gives "happier". An adverb in -ly, or any other word,
        // gets "more" or "most" ("more careful").
        if (!adverbInLy && (count == 1 || (count == 2 && endsWithConsonantY(word)))) {
            if (doublesItsConsonant(word))
                return QString();
            if (endsWithConsonantY(word))
                return stem + QLatin1Char('i') + ending;
            if (word.endsWith(QLatin1Char('e')))
                return stem + ending;
            return word + ending;
        }
        return (comparative ? QStringLiteral("more ") : QStringLiteral("most ")) + word;
    }
    }
    // Reached only for an inflection no case names.
    return QString();
}

QString Inflector::form(const QString &word, WordNetPos pos, Inflection inflection) const
{
    if (inflection == Inflection::None)
        return word;
    if (!inflectionsOf(pos).contains(inflection))
        return QString();
    // An empty result from the exception list is returned as it is, so the spelling rules never
    // override an ambiguous listing.
    if (const std::optional<QString> listed = irregular(word, pos, inflection))
        return *listed;
    return regular(word, pos, inflection);
}

QStringList Inflector::forms(const QString &word, WordNetPos pos) const
{
    QStringList found;
    for (const Inflection inflection : inflectionsOf(pos)) {
        const QString text = form(word, pos, inflection);
        // The past and the past participle often coincide ("hoped"), and a form equal to the word
        // itself adds nothing, so each appears once.
        if (!text.isEmpty() && text != word && !found.contains(text))
            found.append(text);
    }
    return found;
}

InflectedForm Inflector::inflect(const QString &lemma, WordNetPos pos, Inflection inflection) const
{
    if (inflection == Inflection::None)
        return { lemma, true };
    // An empty whole-lemma result is not final here; the head word is tried next, and for a single
    // word that lookup gives empty again, so the lemma comes back with known false.
    if (const std::optional<QString> whole = irregular(lemma, pos, inflection); whole && !whole->isEmpty())
        return { *whole, true };
    const qsizetype first = lemma.indexOf(QLatin1Char(' '));
    QString text;
    if (first < 0) {
        text = form(lemma, pos, inflection);
    } else if (pos == WordNetPos::Verb) {
        if (const QString head = form(lemma.first(first), pos, inflection); !head.isEmpty())
            text = head + lemma.sliced(first);
    } else {
        const qsizetype last = lemma.lastIndexOf(QLatin1Char(' '));
        if (const QString head = form(lemma.sliced(last + 1), pos, inflection); !head.isEmpty())
            text = lemma.first(last + 1) + head;
    }
    if (text.isEmpty())
        return { lemma, false };
    return { text, true };
}

QString Inflector::withCaseOf(const QString &original, const QString &text)
{
    if (original.isEmpty() || text.isEmpty() || !original.at(0).isUpper())
        return text;
    qsizetype letters = 0;
    bool allCapitals = true;
    for (const QChar c : original) {
        if (!c.isLetter())
            continue;
        ++letters;
        allCapitals = allCapitals && c.isUpper();
    }
    // Non-letters are skipped, so "U.S." has 2 letters, both capitals, and gives all capitals; "I"
    // has one letter and gives only a capital first letter.
    if (allCapitals && letters > 1)
        return text.toUpper();
    return text.first(1).toUpper() + text.sliced(1);
}

} // namespace tallymere
