#include "easier/WordReplacement.h"

namespace tallymere
{

namespace WordReplacement
{

namespace
{

bool isVowel(QChar c)
{
    return QStringView(u"aeiou").contains(c.toLower());
}

bool endsWithConsonantY(const QString &word)
{
    return word.size() >= 2 && word.endsWith(QLatin1Char('y')) && !isVowel(word.at(word.size() - 2));
}

QString inflectWord(const QString &word, Inflection inflection)
{
    if (word.isEmpty())
        return word;
    const QString stem = word.first(word.size() - 1);
    switch (inflection) {
    case Inflection::None:
        return word;
    case Inflection::S:
        if (endsWithConsonantY(word))
            return stem + QStringLiteral("ies");
        for (const char *sibilant : { "s", "x", "z", "ch", "sh" }) {
            if (word.endsWith(QLatin1String(sibilant)))
                return word + QStringLiteral("es");
        }
        return word + QLatin1Char('s');
    case Inflection::Ed:
        if (endsWithConsonantY(word))
            return stem + QStringLiteral("ied");
        if (word.endsWith(QLatin1Char('e')))
            return word + QLatin1Char('d');
        return word + QStringLiteral("ed");
    case Inflection::Ing:
        if (word.endsWith(QStringLiteral("ie")))
            return word.first(word.size() - 2) + QStringLiteral("ying");
        if (word.size() > 2 && word.endsWith(QLatin1Char('e')) && !word.endsWith(QStringLiteral("ee"))
            && !word.endsWith(QStringLiteral("ye")) && !word.endsWith(QStringLiteral("oe")))
            return stem + QStringLiteral("ing");
        return word + QStringLiteral("ing");
    case Inflection::Er:
    case Inflection::Est: {
        const QString ending = inflection == Inflection::Er ? QStringLiteral("er") : QStringLiteral("est");
        if (endsWithConsonantY(word))
            return stem + QLatin1Char('i') + ending;
        if (word.endsWith(QLatin1Char('e')))
            return stem + ending;
        return word + ending;
    }
    }
    return word;
}

} // namespace

QString inflect(const QString &lemma, Inflection inflection, WordNetPos pos)
{
    if (inflection == Inflection::None)
        return lemma;
    const qsizetype first = lemma.indexOf(QLatin1Char(' '));
    if (first < 0)
        return inflectWord(lemma, inflection);
    if (pos == WordNetPos::Verb)
        return inflectWord(lemma.first(first), inflection) + lemma.sliced(first);
    const qsizetype last = lemma.lastIndexOf(QLatin1Char(' '));
    return lemma.first(last + 1) + inflectWord(lemma.sliced(last + 1), inflection);
}

QString replacement(const QString &original, const EasierCandidate &candidate)
{
    QString text = inflect(candidate.word, candidate.inflection, candidate.pos);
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
    if (allCapitals && letters > 1)
        return text.toUpper();
    return text.first(1).toUpper() + text.sliced(1);
}

} // namespace WordReplacement

} // namespace tallymere
