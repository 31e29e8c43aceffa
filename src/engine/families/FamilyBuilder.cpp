/*
 * Builds word families level by level: build merges a list's rows of one headword, familyOf
 * collects a headword's variants with the forms the inflector and exception lists generate, and
 * build then gives each form to one family across all levels. A generated form stays only if the
 * base-form rules lead it back to its headword or the source gives that word class; the counts
 * record each outcome. Words reach the database as UTF-8 keys with '_' for spaces. Progress is
 * told before each merged headword and once at the end, and a false answer ends the run with no
 * result.
 */
#include "families/FamilyBuilder.h"

#include "easier/BaseForms.h"
#include "text/UnicodeLowerCase.h"

#include <QHash>

#include <algorithm>

namespace tallymere
{

namespace
{

QByteArray key(const QString &word)
{
    // Spaces become '_', so "ice cream" is looked up as "ice_cream".
    QString text = word;
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text.toUtf8();
}

QString headwordOf(const QString &cell)
{
    // The first non-empty variant, trimmed and lower-cased: " /Am" gives "am"; a cell of no such
    // variant gives an empty string, which build skips.
    for (const QString &variant : cell.split(QLatin1Char('/'))) {
        if (const QString word = UnicodeLowerCase::lower(variant.trimmed()); !word.isEmpty())
            return word;
    }
    return QString();
}

// A single word of letters, hyphens inside it allowed: "a.m.", "24/7" or
// "CD-ROM" take no endings.
bool isInflectable(const QString &word)
{
    // A leading or trailing hyphen also fails, as in "-ish".
    if (word.isEmpty() || !word.front().isLetter() || !word.back().isLetter())
        return false;
    return std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter() || c == QLatin1Char('-'); });
}

void appendOnce(QStringList &forms, const QString &form)
{
    // Keeps the first position of a form and never adds an empty one.
    if (!form.isEmpty() && !forms.contains(form))
        forms.append(form);
}

} // namespace

QString FamilyList::text() const
{
    QString text;
    // [["go", "went"]] gives "go\twent\n".
    for (const QStringList &family : families)
        text += family.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

FamilyBuilder::FamilyBuilder(std::shared_ptr<const WordNetDatabase> database)
    : m_database(std::move(database))
    , m_inflector(m_database)
{
}

std::optional<WordNetPos> FamilyBuilder::wordClassOf(const QString &pos)
{
    const QString name = pos.trimmed();
    // Trimmed and case-insensitive: " Verb " is a verb; an empty or unknown name gives none.
    const auto is = [&name](const char *word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("noun"))
        return WordNetPos::Noun;
    if (is("verb") || is("be-verb") || is("do-verb") || is("have-verb"))
        return WordNetPos::Verb;
    if (is("adjective"))
        return WordNetPos::Adjective;
    if (is("adverb"))
        return WordNetPos::Adverb;
    return std::nullopt;
}

bool FamilyBuilder::isFormOfAnother(const QString &word, WordNetPos pos) const
{
    const QByteArray wordKey = key(word);
    const auto other = [&wordKey](const QByteArray &lemma) { return lemma != wordKey; };
    // The exception list naming any base other than the word itself settles it.
    const QList<QByteArray> listed = m_database->exceptions(pos, wordKey);
    if (std::any_of(listed.cbegin(), listed.cend(), other))
        return true;
    // A lemma of the index is its own base unless the exception list said otherwise.
    if (m_database->hasLemma(pos, wordKey))
        return false;
    const QList<BaseForm> bases = base_forms(*m_database, wordKey);
    return std::any_of(
        bases.cbegin(), bases.cend(), [&](const BaseForm &base) { return base.pos == pos && other(base.lemma); });
}

QList<WordNetPos> FamilyBuilder::wordClasses(const QString &word) const
{
    QList<WordNetPos> listed, used;
    for (int p = 0; p < kWordNetPosCount; ++p) {
        const auto pos = static_cast<WordNetPos>(p);
        WordNetIndexEntry entry;
        const Result<bool> found = m_database->findIndex(pos, key(word), entry);
        // A damaged index line counts as not found here.
        if (!found.ok() || !found.value())
            continue;
        listed.append(pos);
        if (entry.taggedSenses > 0)
            used.append(pos);
    }
    // A word indexed as noun and verb but tagged only as a verb gets Verb alone.
    return used.isEmpty() ? listed : used;
}

QStringList FamilyBuilder::familyOf(const HeadwordEntry &entry, FamilyCounts &counts) const
{
    QStringList family;
    for (const QString &variant : entry.cell.split(QLatin1Char('/')))
        appendOnce(family, UnicodeLowerCase::lower(variant.trimmed()));
    for (const QString &form : entry.forms)
        appendOnce(family, UnicodeLowerCase::lower(form));
    QList<WordNetPos> sourceClasses;
    bool classGiven = false;
    // classGiven becomes true on any non-empty part, even an unknown one; the word then has no
    // classes and gets no forms.
    for (const QString &pos : entry.pos.split(QLatin1Char(','))) {
        classGiven = classGiven || !pos.trimmed().isEmpty();
        if (const std::optional<WordNetPos> known = wordClassOf(pos); known && !sourceClasses.contains(*known))
            sourceClasses.append(*known);
    }
    // Counted before the loop, so only the variants and the source's forms are inflected, never
    // the forms appended during it.
    const qsizetype variants = family.size();
    for (qsizetype v = 0; v < variants; ++v) {
        const QString word = family.at(v);
        if (!isInflectable(word))
            continue;
        const QByteArray wordKey = key(word);
        // A word of a class that takes no endings ("determiner", "modal auxiliary") keeps its line alone.
        const QList<WordNetPos> classes = classGiven ? sourceClasses : wordClasses(word);
        for (const WordNetPos pos : classes) {
            if (isFormOfAnother(word, pos))
                continue;
            QStringList generated;
            for (const QByteArray &irregular : m_database->exceptionForms(pos, wordKey))
                appendOnce(generated, QString::fromUtf8(irregular));
            // The degrees of "good" or "far" are its irregular ones alone ("wellest" is no word).
            const bool degrees = pos == WordNetPos::Adjective || pos == WordNetPos::Adverb;
            // For adjectives and adverbs, regular forms are added only when there is no irregular
            // one.
            if (!degrees || generated.isEmpty()) {
                for (const QString &form : m_inflector.forms(word, pos))
                    appendOnce(generated, form);
            }
            for (const QString &form : std::as_const(generated)) {
                // Collocations ("more careful", "gave up") are no word forms of a list.
                if (form.contains(QLatin1Char(' ')) || form.contains(QLatin1Char('_')) || family.contains(form))
                    continue;
                // Only forms new to the family are counted.
                ++counts.generated;
                bool leadsBack = false;
                // Leads back when a base form of this class is the headword's own key.
                for (const BaseForm &base : base_forms(*m_database, key(form)))
                    leadsBack = leadsBack || (base.pos == pos && base.lemma == wordKey);
                if (leadsBack) {
                    ++counts.kept;
                } else if (sourceClasses.contains(pos) && !m_database->hasLemma(pos, wordKey)) {
                    ++counts.keptBySource;
                } else {
                    ++counts.dropped;
                    continue;
                }
                appendOnce(family, form);
            }
        }
    }
    return family;
}

FamilyLists FamilyBuilder::build(const QList<HeadwordList> &lists) const
{
    // An empty progress never stops the run, so the optional always holds a value here.
    return *build(lists, {});
}

std::optional<FamilyLists> FamilyBuilder::build(const QList<HeadwordList> &lists, const FamilyProgress &progress) const
{
    qsizetype total = 0;
    for (const HeadwordList &source : lists)
        total += source.entries.size();
    qsizetype done = 0;
    FamilyLists result;
    struct Place {
        qsizetype list;
        qsizetype family;
    };
    // A headword given out again at its own level is re-pointed to the later family by insert.
    QHash<QString, Place> owner; // every form given out, with the family that holds it
    for (qsizetype l = 0; l < lists.size(); ++l) {
        const HeadwordList &source = lists.at(l);
        result.lists.append({ source.name, {} });
        // The rows of one headword, merged in the place of the first.
        QList<HeadwordEntry> entries;
        QHash<QString, qsizetype> row;
        for (const HeadwordEntry &entry : source.entries) {
            const QString headword = headwordOf(entry.cell);
            if (headword.isEmpty())
                continue;
            const auto known = row.constFind(headword);
            if (known == row.constEnd()) {
                row.insert(headword, entries.size());
                entries.append(entry);
                continue;
            }
            HeadwordEntry &merged = entries[*known];
            // Rows "run" (noun) and "run" (verb) become cell "run/run" and pos "noun,verb";
            // appendOnce later collapses the repeated variant.
            merged.cell += QLatin1Char('/') + entry.cell;
            merged.forms += entry.forms;
            merged.pos += QLatin1Char(',') + entry.pos;
        }
        // The rows merged into another count as done with it.
        done += source.entries.size() - entries.size();
        for (const HeadwordEntry &entry : std::as_const(entries)) {
            if (progress && !progress(done++, total))
                return std::nullopt;
            const QStringList family = familyOf(entry, result.counts);
            if (family.isEmpty())
                continue;
            const QString &headword = family.first();
            // The same word at a lower level takes the forms it lacks; a form
            // of another word there leaves this family at its own level
            // without the forms that level holds.
            const auto held = owner.constFind(headword);
            // Only a lower family headed by the same word takes this one's forms; the headword as
            // a mere form of a lower family does not.
            const bool lowerWord = held != owner.constEnd() && held->list < l
                && result.lists[held->list].families[held->family].first() == headword;
            // A new family takes the next index at this level and is appended before it is filled.
            Place target { l, result.lists[l].families.size() };
            if (lowerWord)
                target = *held;
            else
                result.lists[l].families.append(QStringList());
            QStringList *into = &result.lists[target.list].families[target.family];
            for (const QString &form : family) {
                const auto claimed = owner.constFind(form);
                if (claimed != owner.constEnd()) {
                    if (claimed->list < l) {
                        // A lower-level form is skipped and counted, except the headword that is
                        // joining its own lower family.
                        if (!lowerWord || form != headword)
                            ++result.counts.claimedLower;
                        continue;
                    }
                    // Within a level the first family keeps a form, but every headword keeps its line.
                    if (form != headword)
                        continue;
                }
                owner.insert(form, target);
                into->append(form);
            }
            // Only the family appended above can be empty, since a lower family already holds its
            // headword.
            if (into->isEmpty())
                result.lists[l].families.removeLast();
        }
    }
    // A final report of total of total; false here also drops the result.
    if (progress && !progress(total, total))
        return std::nullopt;
    return result;
}

} // namespace tallymere
