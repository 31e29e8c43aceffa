#include "core/NaturalSort.h"

#include "core/CodePointOrder.h"

#include <algorithm>

namespace tallymere
{

namespace
{
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Compares two digit runs by their whole-number value (any length).
int compareNumbers(QStringView a, QStringView b)
{
    auto stripZeros = [](QStringView v) {
        qsizetype i = 0;
        while (i < v.size() && v.at(i) == QLatin1Char('0'))
            ++i;
        return v.mid(i);
    };
    a = stripZeros(a);
    b = stripZeros(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// The runs of a text: text, digits, text, digits ..., starting with a text run.
QList<QStringView> runsOf(const QString &text)
{
    QList<QStringView> runs;
    const QStringView view(text);
    qsizetype start = 0;
    bool digits = false;
    for (qsizetype i = 0; i <= view.size(); ++i) {
        if (i == view.size() || isDigit(view.at(i)) != digits) {
            runs.append(view.mid(start, i - start));
            start = i;
            digits = !digits;
        }
    }
    // A text that ends in a text run keeps it; a trailing empty text run is dropped.
    if (runs.size() > 1 && runs.last().isEmpty())
        runs.removeLast();
    return runs;
}
} // namespace

bool naturalLess(const QString &a, const QString &b)
{
    const QList<QStringView> runsA = runsOf(a);
    const QList<QStringView> runsB = runsOf(b);
    const qsizetype common = std::min(runsA.size(), runsB.size());
    for (qsizetype i = 0; i < common; ++i) {
        int order;
        if (i % 2 == 1)
            order = compareNumbers(runsA.at(i), runsB.at(i));
        else
            order = compareCodePoints(runsA.at(i).toString().toLower(), runsB.at(i).toString().toLower());
        if (order != 0)
            return order < 0;
    }
    return runsA.size() < runsB.size();
}

QStringList natural_sort(const QStringList &values)
{
    QStringList sorted = values;
    std::stable_sort(sorted.begin(), sorted.end(), naturalLess);
    return sorted;
}

} // namespace tallymere
