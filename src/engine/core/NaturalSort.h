#pragma once

#include <QStringList>

namespace tallymere
{

// Natural order: each text is cut into alternating runs of text and of ASCII
// digits; digit runs compare by their whole-number value, text runs lower-cased
// by code point; a key that is a prefix of another sorts first. The sort is
// stable, so texts with equal keys keep their input order.
QStringList natural_sort(const QStringList &values);

// True when a sorts before b in natural order.
bool naturalLess(const QString &a, const QString &b);

} // namespace tallymere
