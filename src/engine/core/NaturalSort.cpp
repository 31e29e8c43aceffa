#include "core/NaturalSort.h"

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The runs of a text: text, digits, text, digits ... starting with a text run
// (empty when the text begins with a digit). Text runs are lower-cased; digit
// runs lose their leading zeros so that they compare by value at any length.
QStringList runsOf(const QString &text)
{
    QStringList runs;
    qsizetype i = 0;
    bool digits = false;
    while (i < text.size() || runs.isEmpty()) {
        qsizetype j = i;
        while (j < text.size() && isAsciiDigit(text.at(j)) == digits)
            ++j;
        QString run = text.mid(i, j - i);
        if (digits) {
            qsizetype zeros = 0;
            while (zeros < run.size() - 1 && run.at(zeros) == u'0')
                ++zeros;
            run.remove(0, zeros);
        } else {
            run = run.toLower();
        }
        runs << run;
        digits = !digits;
        i = j;
        if (i >= text.size())
            break;
    }
    return runs;
}

int compareNumbers(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareKeys(const QStringList &a, const QStringList &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        // Odd positions hold digit runs in both keys.
        const int order = (i % 2 == 1) ? compareNumbers(a.at(i), b.at(i)) : a.at(i).compare(b.at(i));
        if (order != 0)
            return order;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

bool natural_less(const QString &a, const QString &b) { return compareKeys(runsOf(a), runsOf(b)) < 0; }

QStringList natural_sort(const QStringList &values)
{
    struct Keyed
    {
        QStringList key;
        QString value;
    };
    QList<Keyed> keyed;
    keyed.reserve(values.size());
    for (const QString &value : values)
        keyed.append({runsOf(value), value});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return compareKeys(a.key, b.key) < 0; });
    QStringList sorted;
    sorted.reserve(values.size());
    for (const Keyed &k : keyed)
        sorted << k.value;
    return sorted;
}
